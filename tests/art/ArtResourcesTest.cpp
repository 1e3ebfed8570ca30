/*
 * Checks the art embedded as binary resources: the resource table's names and order; each PNG's
 * size and pixel format; that every 2x or 3x picture is an exact multiple of its 1x picture; the
 * layout manifest against the 1x sizes; the shared kit manifests; that every picture decodes; and
 * that pieces drawn over the panel match the panel pixels around them. PNG headers are read by
 * hand from the signature and the IHDR chunk, while image decoding and JSON parsing go through
 * JUCE.
 */
#include <BinaryData.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace
{
// none marks the JSON resources, which are not pictures; rgb and rgba correspond to PNG colour
// types 2 and 6.
enum class Pixels
{
    none,
    rgb,
    rgba
};

// For JSON entries the width and height are 0 and are never checked, because every picture test
// skips Pixels::none.
struct Expected
{
    const char* name;
    int width;
    int height;
    Pixels pixels;
};

// The editor walks the table in this order: the product's folder, then the kit's, each alphabetical.
constexpr std::array<Expected, 26> expectedTable { {
    { "art_json", 0, 0, Pixels::none },
    { "footswitchDown1x_png", 130, 138, Pixels::rgba },
    { "footswitchDown2x_png", 260, 276, Pixels::rgba },
    { "jellyfish1x_png", 200, 185, Pixels::rgba },
    { "jellyfish2x_png", 400, 370, Pixels::rgba },
    { "knob1x_png", 184, 184, Pixels::rgba },
    { "knob2x_png", 368, 368, Pixels::rgba },
    { "lamp1x_png", 126, 126, Pixels::rgba },
    { "lamp2x_png", 252, 252, Pixels::rgba },
    { "panel1x_png", 960, 854, Pixels::rgb },
    { "panel2x_png", 1920, 1708, Pixels::rgb },
    { "pedal1x_png", 560, 720, Pixels::rgba },
    { "pedal2x_png", 1120, 1440, Pixels::rgba },
    { "rattail1x_png", 192, 51, Pixels::rgba },
    { "rattail2x_png", 384, 102, Pixels::rgba },
    { "toggleDown1x_png", 76, 132, Pixels::rgb },
    { "toggleDown2x_png", 152, 264, Pixels::rgb },
    { "toggleFull1x_png", 76, 132, Pixels::rgb },
    { "toggleFull2x_png", 152, 264, Pixels::rgb },
    { "toggleUp1x_png", 76, 132, Pixels::rgb },
    { "toggleUp2x_png", 152, 264, Pixels::rgb },
    { "charset_json", 0, 0, Pixels::none },
    { "common_json", 0, 0, Pixels::none },
    { "logo1x_png", 44, 44, Pixels::rgba },
    { "logo2x_png", 88, 88, Pixels::rgba },
    { "logo3x_png", 132, 132, Pixels::rgba },
} };

// valid stays false unless the signature and the IHDR chunk both check out; colourType starts at
// -1 so an unread header cannot match 2 or 6.
struct PngHeader
{
    bool valid = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colourType = -1;
};

// PNG stores its integers most significant byte first; for example, the bytes 00 00 03 C0 read as
// 960.
uint32_t readBigEndian (const unsigned char* bytes)
{
    return (uint32_t (bytes[0]) << 24) | (uint32_t (bytes[1]) << 16) | (uint32_t (bytes[2]) << 8) | uint32_t (bytes[3]);
}

// The signature, then the IHDR chunk, which a PNG must start with.
PngHeader readPngHeader (const char* data, int size)
{
    static constexpr unsigned char signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // 8 signature bytes, then the chunk's 4-byte length and 4-byte type, then 13 bytes of IHDR
    // data, 29 in all. So the width sits at offset 16, the height at 20, the bit depth at 24 and
    // the colour type at 25.
    constexpr int headerBytes = 8 + 8 + 13;

    PngHeader header;
    if (data == nullptr || size < headerBytes)
        return header;

    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    if (std::memcmp (bytes, signature, sizeof (signature)) != 0)
        return header;
    if (readBigEndian (bytes + 8) != 13 || std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return header;

    header.valid = true;
    header.width = readBigEndian (bytes + 16);
    header.height = readBigEndian (bytes + 20);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    return header;
}

// The index is not range-checked; callers stay below namedResourceListSize.
std::string resourceAt (int index)
{
    return BinaryData::namedResourceList[index];
}

// An unknown name returns an empty Image, which the tests see as invalid rather than crashing.
juce::Image decodeResource (const std::string& name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (name.c_str(), size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageFileFormat::loadFrom (data, size_t (size));
}

// The explicit size bounds the text to the resource's bytes. A missing resource returns a void
// var, so the isObject checks fail cleanly.
juce::var parseResource (const char* name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (name, size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::JSON::parse (juce::String::fromUTF8 (data, size));
}
} // namespace

TEST (ArtResources, TableHoldsTheTwentySixNamesInOrder)
{
    // The sizes must agree first; otherwise the loop could index past the end of expectedTable.
    ASSERT_EQ (BinaryData::namedResourceListSize, int (expectedTable.size()));
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        EXPECT_EQ (resourceAt (i), expectedTable[size_t (i)].name) << "at index " << i;
}

// Every picture must be 8 bits per channel, with colour type 2 (RGB) or 6 (RGB with alpha) as the
// table says.
TEST (ArtResources, EveryPngHasItsSizeAndPixelFormat)
{
    for (const auto& expected : expectedTable)
    {
        if (expected.pixels == Pixels::none)
            continue;

        SCOPED_TRACE (expected.name);
        int size = 0;
        const char* data = BinaryData::getNamedResource (expected.name, size);
        ASSERT_NE (data, nullptr);

        const auto header = readPngHeader (data, size);
        ASSERT_TRUE (header.valid);
        EXPECT_EQ (header.width, uint32_t (expected.width));
        EXPECT_EQ (header.height, uint32_t (expected.height));
        EXPECT_EQ (header.bitDepth, 8);
        EXPECT_EQ (header.colourType, expected.pixels == Pixels::rgb ? 2 : 6);
    }
}

// The name is split from its end. For "knob2x_png", the digit at size - 6 is the scale 2, size - 5
// must be 'x', and the layer is "knob". Every layer needs both 1x and 2x; a 3x such as the logo's
// 132 must equal 44 × 3.
TEST (ArtResources, EveryScaleIsAWholeMultipleOfTheOneX)
{
    struct Size
    {
        uint32_t width, height;
    };
    std::map<std::string, std::map<int, Size>> layers;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto name = resourceAt (i);
        // Skips the JSON resources and any name too short to hold a digit, "x" and "_png".
        if (name.size() < 7 || name.compare (name.size() - 4, 4, "_png") != 0)
            continue;

        const auto scale = name[name.size() - 6] - '0';
        ASSERT_EQ (name[name.size() - 5], 'x') << name;
        ASSERT_TRUE (scale >= 1 && scale <= 3) << name;

        int size = 0;
        const char* data = BinaryData::getNamedResource (name.c_str(), size);
        const auto header = readPngHeader (data, size);
        ASSERT_TRUE (header.valid) << name;
        layers[name.substr (0, name.size() - 6)][scale] = { header.width, header.height };
    }

    for (const auto& [layer, scales] : layers)
    {
        SCOPED_TRACE (layer);
        ASSERT_EQ (scales.count (1), 1u);
        ASSERT_EQ (scales.count (2), 1u);
        const auto one = scales.at (1);
        for (const auto& [scale, size] : scales)
        {
            EXPECT_EQ (size.width, one.width * uint32_t (scale)) << scale << "x";
            EXPECT_EQ (size.height, one.height * uint32_t (scale)) << scale << "x";
        }
    }
}

TEST (ArtResources, ManifestLaysOutEveryLayerAtItsOneXSize)
{
    const auto manifest = parseResource ("art_json");
    ASSERT_TRUE (manifest.isObject());

    // The design size equals the 1x panel, so the layout coordinates are in 1x pixels.
    EXPECT_EQ (int (manifest["design"]["width"]), 960);
    EXPECT_EQ (int (manifest["design"]["height"]), 854);

    struct Rect
    {
        const char* key;
        double x, y, w, h;
    };
    static constexpr std::array<Rect, 16> expectedLayout { {
        { "pedal", 200, 53, 560, 720 },
        { "knob", 557.02, 110.84, 184.0, 184.0 },
        { "lamp", 334, 473, 126, 126 },
        { "footswitchDown", 338, 579, 130, 138 },
        { "footswitch", 338, 579, 130, 138 },
        { "modeSwitch", 550, 379, 168, 140 },
        { "toggleUp", 638, 383, 76, 132 },
        { "toggleFull", 638, 383, 76, 132 },
        { "toggleDown", 638, 383, 76, 132 },
        { "wordUp", 600, 388, 42, 34 },
        { "wordFull", 573, 423, 69, 33 },
        { "wordDown", 554, 457, 88, 46 },
        { "pedalOpaque", 223, 66, 515, 693 },
        { "jellyfish", 10, 13, 200, 185 },
        { "rattail", 789, 202, 192, 51 },
        { "logo", 910, 804, 44, 44 },
    } };

    auto* layout = manifest["layout"].getDynamicObject();
    ASSERT_NE (layout, nullptr);
    const auto& entries = layout->getProperties();
    ASSERT_EQ (entries.size(), int (expectedLayout.size()));

    // The layout's properties are compared in their stored order, so reordering the manifest fails
    // even when every rectangle is right. footswitch shares footswitchDown's rectangle, and the
    // three toggles share one rectangle.
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto& expected = expectedLayout[size_t (i)];
        SCOPED_TRACE (expected.key);
        EXPECT_EQ (entries.getName (i).toString(), juce::String (expected.key));

        const auto& rect = entries.getValueAt (i);
        ASSERT_TRUE (rect.isArray());
        ASSERT_EQ (rect.size(), 4);
        EXPECT_DOUBLE_EQ (double (rect[0]), expected.x);
        EXPECT_DOUBLE_EQ (double (rect[1]), expected.y);
        EXPECT_DOUBLE_EQ (double (rect[2]), expected.w);
        EXPECT_DOUBLE_EQ (double (rect[3]), expected.h);
    }

    // Each layer's 1x picture fills its rectangle exactly (the logo's lives in the kit's folder).
    for (const auto& expected : expectedTable)
    {
        const std::string name = expected.name;
        if (expected.pixels == Pixels::none || name.compare (name.size() - 6, 6, "1x_png") != 0)
            continue;

        // Stripping "1x_png" turns a name like "jellyfish1x_png" into the layout key "jellyfish".
        // The panel has no layout entry and is held to the design size instead.
        const auto key = juce::Identifier (name.substr (0, name.size() - 6));
        if (key == juce::Identifier ("panel"))
        {
            EXPECT_EQ (expected.width, 960);
            EXPECT_EQ (expected.height, 854);
            continue;
        }

        SCOPED_TRACE (name);
        const auto& rect = layout->getProperty (key);
        ASSERT_TRUE (rect.isArray());
        EXPECT_DOUBLE_EQ (double (rect[2]), expected.width);
        EXPECT_DOUBLE_EQ (double (rect[3]), expected.height);
    }
}

// The glyph order has 10 digits, 4 punctuation marks, a space and 26 letters, 41 characters in
// all, matching the sheet's 41 frames; the sheet's chars must equal that order exactly.
TEST (ArtResources, SharedManifestsCarryTheKitDefaults)
{
    const auto common = parseResource ("common_json");
    ASSERT_TRUE (common.isObject());
    EXPECT_EQ (int (common["frames"]["toggle"]), 2);
    EXPECT_EQ (int (common["frames"]["button"]), 2);
    EXPECT_EQ (int (common["frames"]["lamp"]), 3);
    EXPECT_EQ (int (common["frames"]["selector"]), 3);
    EXPECT_EQ (common["glyphs"]["order"].toString(), "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ (int (common["knob"]["startDegrees"]), -150);
    EXPECT_EQ (int (common["knob"]["endDegrees"]), 150);

    const auto charset = parseResource ("charset_json");
    ASSERT_TRUE (charset.isObject());
    const auto& pieces = charset["sheet"]["pieces"];
    ASSERT_TRUE (pieces.isArray());
    ASSERT_EQ (pieces.size(), 1);
    const auto& glyphs = pieces[0];
    EXPECT_EQ (glyphs["name"].toString(), "glyphs");
    EXPECT_DOUBLE_EQ (double (glyphs["aspect"]), 0.62);
    EXPECT_EQ (int (glyphs["mm"]), 18);
    EXPECT_EQ (int (glyphs["frames"]), 41);
    EXPECT_EQ (glyphs["chars"].toString(), common["glyphs"]["order"].toString());
}

// The header checks read only the bytes; this proves each PNG fully decodes through JUCE at the
// same size.
TEST (ArtResources, EmbeddedPicturesDecode)
{
    for (const auto& expected : expectedTable)
    {
        if (expected.pixels == Pixels::none)
            continue;

        SCOPED_TRACE (expected.name);
        const auto image = decodeResource (expected.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), expected.width);
        EXPECT_EQ (image.getHeight(), expected.height);
    }
}

namespace
{
// Counts the pixels of a piece (placed at design position x, y) that differ from the panel under it,
// over the piece's outer ring of the given width, or over all of it when ringWidth is 0.
int pixelsDifferingFromPanel (const juce::Image& panel, const juce::Image& piece, int scale, int x, int y, int ringWidth)
{
    const juce::Image::BitmapData panelPixels (panel, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData piecePixels (piece, juce::Image::BitmapData::readOnly);
    // The ring is everything outside this inset rectangle. When ringWidth is 0 the short-circuit
    // skips the rectangle test, so every pixel is compared.
    const juce::Rectangle<int> inner { ringWidth, ringWidth, piece.getWidth() - 2 * ringWidth, piece.getHeight() - 2 * ringWidth };

    int differing = 0;
    for (int py = 0; py < piece.getHeight(); ++py)
        for (int px = 0; px < piece.getWidth(); ++px)
            if (ringWidth == 0 || ! inner.contains (px, py))
                if (piecePixels.getPixelColour (px, py) != panelPixels.getPixelColour (x * scale + px, y * scale + py))
                    ++differing;
    return differing;
}

// Counts pixels with any alpha in the outer ring of the given width, to check that a piece's
// content fades out before its edges.
int visiblePixelsOnRing (const juce::Image& piece, int ringWidth)
{
    const juce::Image::BitmapData pixels (piece, juce::Image::BitmapData::readOnly);
    const juce::Rectangle<int> inner { ringWidth, ringWidth, piece.getWidth() - 2 * ringWidth, piece.getHeight() - 2 * ringWidth };

    int visible = 0;
    for (int py = 0; py < piece.getHeight(); ++py)
        for (int px = 0; px < piece.getWidth(); ++px)
            if (! inner.contains (px, py) && pixels.getPixelColour (px, py).getAlpha() != 0)
                ++visible;
    return visible;
}
} // namespace

// Pieces drawn over the panel must continue it seamlessly: a re-rendered panel with stale pieces shows here.
TEST (ArtResources, PiecesMatchThePanelAroundThem)
{
    // The rings scale with the picture: toggles are compared over a 2-pixel ring at 1x and a
    // 4-pixel ring at 2x, at the toggle's layout position 638, 383.
    for (const int scale : { 1, 2 })
    {
        SCOPED_TRACE (std::to_string (scale) + "x");
        const auto suffix = std::to_string (scale) + "x_png";
        const auto panel = decodeResource ("panel" + suffix);
        ASSERT_TRUE (panel.isValid());

        for (const auto* frame : { "toggleUp", "toggleFull", "toggleDown" })
        {
            const auto image = decodeResource (frame + suffix);
            ASSERT_TRUE (image.isValid()) << frame;
            EXPECT_EQ (pixelsDifferingFromPanel (panel, image, scale, 638, 383, 2 * scale), 0) << frame;
        }

        // Inside its opaque rectangle the pedal is the panel itself, so redrawing it over a creature hides it exactly.
        const auto pedal = decodeResource ("pedal" + suffix);
        ASSERT_TRUE (pedal.isValid());
        // The opaque rectangle at 223, 66 lies 23, 13 inside the pedal's origin at 200, 53. The
        // crop is taken at that offset times the scale, with size 515 × 693 times the scale.
        const auto opaque = pedal.getClippedImage ({ (223 - 200) * scale, (66 - 53) * scale, 515 * scale, 693 * scale });
        EXPECT_EQ (pixelsDifferingFromPanel (panel, opaque, scale, 223, 66, 0), 0);

        // The lamp's glow and the pressed switch fade out before their rectangles' edges.
        EXPECT_EQ (visiblePixelsOnRing (decodeResource ("lamp" + suffix), scale), 0);
        // A ring of one pixel per scale step, 1 at 1x and 2 at 2x, must be fully transparent.
        EXPECT_EQ (visiblePixelsOnRing (decodeResource ("footswitchDown" + suffix), scale), 0);
    }
}
