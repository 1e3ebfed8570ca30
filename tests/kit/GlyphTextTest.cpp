/*
 * Tests vx::drawGlyphText against a generated sheet in which every cell is a distinct solid hue,
 * so sampling one pixel shows which cell was drawn there. GlyphArt builds a table holding the
 * sheet, and optionally the common manifest, then an ArtStore over it and an ArtSet. Canvas is a
 * white 100x40 image with its Graphics. Members are destroyed in reverse order, so the table
 * outlives the store made from its source.
 */
#include "kit/GlyphText.h"

#include "kit/ArtStore.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

namespace
{
    // Without common_json, the sheet is split into this many cells.
    constexpr int defaultOrderLength = 14;   // "0123456789.-+ "
    // This is the length of the glyph order in commonManifestJson.
    constexpr int commonOrderLength = 41;
    constexpr int cellWidth = 4, cellHeight = 8;

    // Glyph area 16 high: every cell is drawn 8 wide.
    const juce::Rectangle<float> area { 0.0f, 10.0f, 100.0f, 16.0f };
    // The 4x8 cells are scaled by 2 to fill the 16-high area, so each advances 8.
    constexpr float advance = 8.0f;
    // The area spans y 10 to 26; 18 is its middle.
    constexpr int middleY = 18;

    struct GlyphArt
    {
        explicit GlyphArt (int cells, bool withCommonManifest = false, int widthOfCells = cellWidth)
        {
            table.addImage ("glyphs_png", glyphSheet (cells, widthOfCells, cellHeight));

            if (withCommonManifest)
                table.addText ("common_json", commonManifestJson);

            // source() is taken after every resource is added, since it lists only those present
            // at the call.
            store = std::make_unique<vx::ArtStore> (table.source());
            art = store->makeArtSet();
        }

        FakeArtSource table;
        std::unique_ptr<vx::ArtStore> store;
        vx::ArtSet art;
    };

    struct Canvas
    {
        // g is declared after image, so it is built on an image that already exists. The white
        // fill makes untouched pixels compare equal to white.
        Canvas() : image (juce::Image::ARGB, 100, 40, true), g (image)    { g.fillAll (juce::Colours::white); }

        juce::Colour at (int x, int y) const    { return image.getPixelAt (x, y); }

        bool isBlank() const
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (at (x, y) != juce::Colours::white)
                        return false;

            return true;
        }

        bool hasColour (juce::Colour colour) const
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (coloursClose (at (x, y), colour, 40))
                        return true;

            return false;
        }

        juce::Image image;
        juce::Graphics g;
    };

    float draw (Canvas& canvas, const vx::ArtSet& art, const juce::String& text,
                juce::Rectangle<float> where = area,
                juce::Justification justification = juce::Justification::centred)
    {
        // The return value is the width the text took.
        return vx::drawGlyphText (canvas.g, art, text, where, justification, 1.0f, juce::Colours::black);
    }
} // namespace

TEST (GlyphText, DrawsOneScaledCellPerCharacter)
{
    GlyphArt glyphs { defaultOrderLength };
    Canvas canvas;

    // Three characters at 8 each give 24.
    EXPECT_FLOAT_EQ (draw (canvas, glyphs.art, "5.0"), 3 * advance);

    // 24 wide, centred in 100: cells start at 38, 46 and 54.
    EXPECT_TRUE (coloursClose (canvas.at (42, middleY), glyphColour (5, defaultOrderLength)));
    EXPECT_TRUE (coloursClose (canvas.at (50, middleY), glyphColour (10, defaultOrderLength)));
    EXPECT_TRUE (coloursClose (canvas.at (58, middleY), glyphColour (0, defaultOrderLength)));
    // x 35 lies left of the first cell at 38, and x 64 lies past the last cell's end at 62.
    EXPECT_EQ (canvas.at (35, middleY), juce::Colours::white);
    EXPECT_EQ (canvas.at (64, middleY), juce::Colours::white);

    // The cells fill the area's full height.
    EXPECT_TRUE (coloursClose (canvas.at (42, 11), glyphColour (5, defaultOrderLength)));
    // y 8 is above the area's top at 10.
    EXPECT_EQ (canvas.at (42, 8), juce::Colours::white);
}

TEST (GlyphText, UnknownCharactersLeaveBlankCells)
{
    GlyphArt glyphs { defaultOrderLength };
    Canvas canvas;

    // '?' is not in the order; its cell still advances but is left blank.
    EXPECT_FLOAT_EQ (draw (canvas, glyphs.art, "5?0"), 3 * advance);
    EXPECT_TRUE (coloursClose (canvas.at (42, middleY), glyphColour (5, defaultOrderLength)));
    EXPECT_EQ (canvas.at (50, middleY), juce::Colours::white);
    EXPECT_TRUE (coloursClose (canvas.at (58, middleY), glyphColour (0, defaultOrderLength)));
}

TEST (GlyphText, FindsLowerCaseThroughUpperCase)
{
    GlyphArt glyphs { commonOrderLength, true };
    Canvas canvas;

    // Lower-case letters are found through their upper-case cells.
    EXPECT_FLOAT_EQ (draw (canvas, glyphs.art, "ab"), 2 * advance);

    // "A" and "B" follow the 15 characters "0123456789.-+% " in the common order.
    EXPECT_TRUE (coloursClose (canvas.at (46, middleY), glyphColour (15, commonOrderLength)));
    EXPECT_TRUE (coloursClose (canvas.at (54, middleY), glyphColour (16, commonOrderLength)));
}

TEST (GlyphText, JustifiesHorizontallyAndOverhangsEvenly)
{
    GlyphArt glyphs { defaultOrderLength };

    Canvas left;
    draw (left, glyphs.art, "5", area, juce::Justification::centredLeft);
    // Left-justified, the cell spans x 0 to 8.
    EXPECT_TRUE (coloursClose (left.at (4, middleY), glyphColour (5, defaultOrderLength)));

    Canvas right;
    draw (right, glyphs.art, "5", area, juce::Justification::right);
    // Right-justified, the cell spans x 92 to 100, so x 90 stays white.
    EXPECT_TRUE (coloursClose (right.at (96, middleY), glyphColour (5, defaultOrderLength)));
    EXPECT_EQ (right.at (90, middleY), juce::Colours::white);

    // 24 wide in a 10-wide area at x 40: from 33 to 57.
    Canvas narrow;
    // The overhang is (24 - 10) / 2 = 7 on each side.
    EXPECT_FLOAT_EQ (draw (narrow, glyphs.art, "5.0", { 40.0f, 10.0f, 10.0f, 16.0f }), 3 * advance);
    EXPECT_TRUE (coloursClose (narrow.at (35, middleY), glyphColour (5, defaultOrderLength)));
    EXPECT_TRUE (coloursClose (narrow.at (54, middleY), glyphColour (0, defaultOrderLength)));
    EXPECT_EQ (narrow.at (31, middleY), juce::Colours::white);
    EXPECT_EQ (narrow.at (58, middleY), juce::Colours::white);
}

TEST (GlyphText, FallsBackToThePlainFont)
{
    Canvas empty;
    GlyphArt glyphs { defaultOrderLength };
    // Empty text draws nothing and reports the area's full width.
    EXPECT_FLOAT_EQ (draw (empty, glyphs.art, ""), area.getWidth());
    EXPECT_TRUE (empty.isBlank());

    // 13 pixels for 14 characters: the cells would be 0 wide.
    GlyphArt narrowSheet { 13, false, 1 };
    Canvas narrow;
    // With no usable cells, the text is drawn in black with the plain font, and the area's width
    // is reported.
    EXPECT_FLOAT_EQ (draw (narrow, narrowSheet.art, "88"), area.getWidth());
    EXPECT_TRUE (narrow.hasColour (juce::Colours::black));

    Canvas noArt;
    // An empty ArtSet has no sheet, so only the plain black text appears and none of the glyph
    // hues.
    EXPECT_FLOAT_EQ (draw (noArt, vx::ArtSet {}, "88"), area.getWidth());
    EXPECT_TRUE (noArt.hasColour (juce::Colours::black));
    EXPECT_FALSE (noArt.hasColour (glyphColour (8, defaultOrderLength)));
}
