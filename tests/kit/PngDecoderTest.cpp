/*
 * Tests vx::PngDecoder against JUCE's own PNG loader. Streams written by JUCE and hand-written
 * forms must decode to the same pixels and alpha flag as that loader. Damaged or oversized streams
 * must give a null image. Images exactly at maxSide and maxPixels must still decode. Streams come
 * from pngBytes, and chunk edits from withChunkAt, withHeaderSides and pngChunk; the local helpers
 * cut a stream short, flip one byte or find the first data chunk. Cases that need the decoder to
 * run into damage are skipped when decodingSurvivesDamage is false.
 */
#include "kit/PngDecoder.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // JUCE's loader on the system libpng returns from libpng's error handler, which lets libpng run
    // on after a fatal error. Built that way, only damage refused before decoding is safe to try.
    constexpr bool decodingSurvivesDamage = ZORBEL_LIBPNG_DECODER || JUCE_INCLUDE_PNGLIB_CODE;

    // Seeded noise, so the compressed stream is about as long as the pixels and any cut lands in it.
    juce::Image noiseImage (int width, int height, bool withAlpha)
    {
        // Every pixel is random, and without alpha each one is forced opaque, so the RGB and ARGB
        // forms differ only in that channel.
        juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
        // Seeded from the size, so each run writes the same bytes and any failure repeats.
        juce::Random random (width * 7919 + height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha (
                                            withAlpha ? (juce::uint8) random.nextInt (256) : (juce::uint8) 255));

        return image;
    }

    // Hands the decoder a raw pointer and length, the form its decode takes.
    juce::Image decode (const juce::MemoryBlock& bytes)    { return vx::PngDecoder::decode (bytes.getData(), bytes.getSize()); }

    size_t firstDataOffset (const juce::MemoryBlock& bytes)
    {
        // The chunk's four-byte length and four-byte type come before its data.
        constexpr char type[] = "IDAT";
        // sizeof counts the terminating null, so the length is 4.
        constexpr size_t typeLength = sizeof (type) - 1;
        const auto* begin = static_cast<const char*> (bytes.getData());
        const auto* end = begin + bytes.getSize();
        const auto* found = std::search (begin, end, type, type + typeLength);
        // Returns the offset just past the type, where the first IDAT chunk's data begins, or 0
        // when no IDAT appears. The damage test rules out 0 before using it.
        return found == end ? 0 : (size_t) (found - begin) + typeLength;
    }

    // keep is clamped to the size, so asking for more than there is copies the whole stream.
    juce::MemoryBlock cut (const juce::MemoryBlock& bytes, size_t keep)    { return { bytes.getData(), juce::jmin (keep, bytes.getSize()) }; }

    juce::MemoryBlock flipped (juce::MemoryBlock bytes, size_t offset)
    {
        // This works on a copy. Xor with 0xff inverts all eight bits, so the byte always changes;
        // offset must be below the size.
        static_cast<juce::uint8*> (bytes.getData())[offset] ^= 0xff;
        return bytes;
    }

    void expectSamePixels (const juce::Image& decoded, const juce::Image& expected)
    {
        // A failed ASSERT returns from this helper only, so one bad pixel stops the comparison
        // instead of flooding the log.
        ASSERT_TRUE (decoded.isValid());
        ASSERT_EQ (decoded.getBounds(), expected.getBounds());

        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                ASSERT_EQ (decoded.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }

    // Forms JUCE's writer doesn't make, each written by hand.
    const unsigned char interlacedRgba[] {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x07, 0x00, 0x00, 0x00, 0x05, 0x08, 0x06, 0x00, 0x00, 0x01, 0xfe, 0x9d, 0xc6, 0x4e, 0x00, 0x00, 0x00,
        0xa2, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x01, 0x97, 0x00, 0x68, 0xff, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00,
        0x94, 0x14, 0x68, 0xb4, 0x00, 0x2c, 0x1c, 0x04, 0xdc, 0xc0, 0x30, 0x6c, 0x7c, 0x00, 0x4a, 0x0a, 0xb4, 0x64,
        0xde, 0x1e, 0x1c, 0x04, 0x00, 0x76, 0x26, 0xb8, 0x2c, 0x0a, 0x3a, 0x20, 0xcc, 0x00, 0x16, 0x8e, 0x02, 0x78,
        0x60, 0x98, 0xb6, 0xc8, 0xaa, 0xa2, 0x6a, 0x18, 0xf4, 0xac, 0x1e, 0x68, 0x00, 0x25, 0x05, 0x5a, 0x3c, 0x6f,
        0x0f, 0x0e, 0x8c, 0xb9, 0x19, 0xc2, 0xdc, 0x00, 0x3b, 0x93, 0x5c, 0xa0, 0x85, 0x9d, 0x10, 0xf0, 0xcf, 0xa7,
        0xc4, 0x40, 0x00, 0x51, 0x21, 0x5e, 0x04, 0x9b, 0x2b, 0x12, 0x54, 0xe5, 0x35, 0xc6, 0xa4, 0x00, 0x0b, 0x47,
        0x01, 0x46, 0x30, 0x4c, 0x5b, 0x6e, 0x55, 0x51, 0xb5, 0x96, 0x7a, 0x56, 0x0f, 0xbe, 0x9f, 0x5b, 0x69, 0xe6,
        0xc4, 0x60, 0xc3, 0x0e, 0xe9, 0x65, 0x1d, 0x36, 0x00, 0x21, 0xd5, 0x03, 0xaa, 0x46, 0xda, 0x5d, 0xd2, 0x6b,
        0xdf, 0xb7, 0xfa, 0x90, 0xe4, 0x11, 0x22, 0xb5, 0xe9, 0x6b, 0x4a, 0xda, 0xee, 0xc5, 0x72, 0xff, 0xf3, 0x1f,
        0x9a, 0x7b, 0xae, 0x3c, 0xa7, 0x23, 0x75, 0x5d, 0x6a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae,
        0x42, 0x60, 0x82
    };
    const unsigned char paletteWithTransparency[] {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x03, 0x00, 0x00, 0x00, 0x83, 0x2a, 0x5e, 0xf4, 0x00, 0x00, 0x00,
        0x0c, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xfa, 0xc8, 0x0a, 0xa0,
        0x1b, 0x04, 0xba, 0x00, 0x00, 0x00, 0x03, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x80, 0x00, 0x7f, 0x6d, 0x68, 0x78,
        0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x64, 0x62, 0x66, 0x00, 0x22,
        0x46, 0x06, 0x10, 0x0b, 0x00, 0x00, 0x8f, 0x00, 0x13, 0x43, 0xc9, 0xc6, 0xcc, 0x00, 0x00, 0x00, 0x00, 0x49,
        0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82
    };
    const unsigned char grey16Bit[] {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x10, 0x00, 0x00, 0x00, 0x00, 0xe8, 0x8f, 0xe5, 0x85, 0x00, 0x00, 0x00,
        0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0xf0, 0x53, 0x98, 0xe3, 0xc0, 0xa0, 0xac, 0x51,
        0xe8, 0xb1, 0x3f, 0x03, 0x00, 0x12, 0x40, 0x03, 0x76, 0x30, 0x3a, 0x0f, 0xcb, 0x00, 0x00, 0x00, 0x00, 0x49,
        0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82
    };
} // namespace

TEST (PngDecoder, DecodesAsJuceDoes)
{
    for (const auto withAlpha : { true, false })
    {
        SCOPED_TRACE (withAlpha ? "with alpha" : "opaque");
        // Noise of 64 x 48 in both ARGB and RGB. JUCE's loader on the same bytes is the reference.
        const auto png = pngBytes (noiseImage (64, 48, withAlpha));
        const auto decoded = decode (png);

        expectSamePixels (decoded, juce::ImageFileFormat::loadFrom (png.getData(), png.getSize()));
        // The decoder must keep an alpha channel only when the stream has one.
        EXPECT_EQ (decoded.hasAlphaChannel(), withAlpha);
    }

    // Each ancillary chunk carries 200 bytes of content. The stream must still decode to the same
    // pixels with all three present.
    constexpr juce::uint32 smallContent = 200;
    auto withSmallAncillaryChunks = pngBytes (noiseImage (24, 16, false));

    for (const auto* type : { "tEXt", "zTXt", "iCCP" })
        withSmallAncillaryChunks = withChunkAt (withSmallAncillaryChunks, afterPngHeader,
                                                pngChunk (type, ancillaryChunkData (type, smallContent)));

    struct Form { const char* name; juce::MemoryBlock bytes; bool hasAlpha; };
    const Form forms[] {
        { "with text, compressed text and a colour profile", withSmallAncillaryChunks, false },
        { "RGBA interlaced", { interlacedRgba, sizeof (interlacedRgba) }, true },
        { "palette with transparency", { paletteWithTransparency, sizeof (paletteWithTransparency) }, true },
        { "16-bit grey", { grey16Bit, sizeof (grey16Bit) }, false },
    };

    // The hand-written forms cover interlacing, palette transparency and 16-bit grey against the
    // same reference. Of these, only the interlaced RGBA and the palette-with-transparency forms
    // are expected to have alpha.
    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.name);
        const auto decoded = decode (form.bytes);

        expectSamePixels (decoded, juce::ImageFileFormat::loadFrom (form.bytes.getData(), form.bytes.getSize()));
        EXPECT_EQ (decoded.hasAlphaChannel(), form.hasAlpha);
    }
}

TEST (PngDecoder, DamagedDataGivesANullImage)
{
    const auto small = pngBytes (noiseImage (64, 64, true));
    const auto large = pngBytes (noiseImage (1024, 768, true));
    const char notPng[] = "not a png at all";
    // The flipped-data case needs a real IDAT offset; 0 would mean the search failed.
    ASSERT_GT (firstDataOffset (small), 0u);

    constexpr auto maxSide = vx::PngDecoder::maxSide;
    constexpr juce::uint32 hugeSide = 16384;
    // A real 16384 x 1 stream, whose header is then rewritten to claim 16384 rows.
    const auto oneHugeRow = pngBytes (juce::Image (juce::Image::ARGB, (int) hugeSide, 1, true));

    // Far more than the data holds: a decoder that believed it would take that much memory first.
    constexpr juce::uint32 claimedLength = 0x70000000;
    // Inserts a chunk whose length field states length while its real content is only 200 bytes.
    const auto claiming = [&small] (const char* type, size_t offset, juce::uint32 length)
    {
        constexpr juce::uint32 contentSize = 200;
        return withChunkAt (small, offset, pngChunk (type, ancillaryChunkData (type, contentSize), length));
    };

    struct Case { const char* name; juce::MemoryBlock bytes; bool refusedBeforeDecoding; };
    // refusedBeforeDecoding marks damage that must be rejected before decoding starts: cuts,
    // header sizes and chunk lengths. Offset 11 is the last byte of the first chunk's length
    // field, right after the 8-byte signature. A 40-byte cut keeps the signature, the 25-byte
    // header chunk and 7 bytes more; a 20-byte cut ends inside the header; dropping the last 12
    // bytes removes the IEND chunk. maxPixels / maxSide + 1 rows of maxSide pixels always exceeds
    // maxPixels.
    const Case cases[] {
        { "one data byte flipped", flipped (small, firstDataOffset (small) + 10), false },
        { "tail cut", cut (small, small.getSize() - 100), true },
        { "cut to 40 bytes", cut (small, 40), true },
        { "signature only", cut (small, 8), true },
        { "header cut short", cut (small, 20), true },
        { "large one cut in half", cut (large, large.getSize() / 2), true },
        { "large one without its end", cut (large, large.getSize() - 12), true },
        { "header asks for 16384 x 16384 with one row of data", withHeaderSides (oneHugeRow, hugeSide, hugeSide), true },
        { "header asks for a side past the limit", withHeaderSides (small, maxSide + 1, 64), true },
        { "header asks for more pixels than the limit",
          withHeaderSides (small, maxSide, vx::PngDecoder::maxPixels / maxSide + 1), true },
        { "header asks for no width", withHeaderSides (small, 0, 64), true },
        { "header length damaged", flipped (small, 11), true },
        { "tEXt chunk claims 1.75 GiB", claiming ("tEXt", afterPngHeader, claimedLength), true },
        { "zTXt chunk claims 1.75 GiB", claiming ("zTXt", afterPngHeader, claimedLength), true },
        { "iCCP chunk claims 1.75 GiB", claiming ("iCCP", afterPngHeader, claimedLength), true },
        { "tEXt chunk after the data claims 1.75 GiB", claiming ("tEXt", beforePngEnd (small), claimedLength), true },
        { "no png", { notPng, sizeof (notPng) }, true },
        { "empty", {}, true },
    };

    for (const auto& c : cases)
    {
        // On builds where libpng runs on after an error, only the cases refused up front are
        // tried.
        if (! decodingSurvivesDamage && ! c.refusedBeforeDecoding)
            continue;

        EXPECT_TRUE (decode (c.bytes).isNull()) << c.name;
    }

    // A null pointer with a nonzero size must also give a null image.
    EXPECT_TRUE (vx::PngDecoder::decode (nullptr, 100).isNull());
}

TEST (PngDecoder, AnySingleFlippedByteGivesANullImageOrTheFullSize)
{
    if (! decodingSurvivesDamage)
        GTEST_SKIP() << "JUCE's loader on the system libpng runs on after libpng's errors";

    const auto png = pngBytes (noiseImage (16, 16, true));

    // Every offset is flipped, signature and checksums included. Any flip may give null, but a
    // decoded image must never have bounds other than 16 x 16.
    for (size_t offset = 0; offset < png.getSize(); ++offset)
    {
        const auto decoded = decode (flipped (png, offset));
        EXPECT_TRUE (decoded.isNull() || decoded.getBounds() == juce::Rectangle<int> (16, 16)) << offset;
    }
}

TEST (PngDecoder, DecodesUpToTheLimits)
{
    constexpr auto maxSide = (int) vx::PngDecoder::maxSide;
    // maxSide wide and one row high: exactly at the side limit, so it must decode.
    const auto atSideLimit = pngBytes (juce::Image (juce::Image::RGB, maxSide, 1, true));
    EXPECT_EQ (decode (atSideLimit).getWidth(), maxSide);

    // maxPixels / maxSide rounds down, so width times height is at most maxPixels while the width
    // stays at maxSide.
    const auto atPixelLimit = pngBytes (juce::Image (juce::Image::RGB, maxSide, (int) vx::PngDecoder::maxPixels / maxSide, true));
    EXPECT_EQ (decode (atPixelLimit).getBounds(), juce::Rectangle<int> (maxSide, (int) vx::PngDecoder::maxPixels / maxSide));

    // Whole, valid streams just past the limits.
    EXPECT_TRUE (decode (pngBytes (juce::Image (juce::Image::RGB, maxSide + 1, 1, true))).isNull());
    // The same check on height shows the side limit applies in both directions.
    EXPECT_TRUE (decode (pngBytes (juce::Image (juce::Image::RGB, 1, maxSide + 1, true))).isNull());
}
