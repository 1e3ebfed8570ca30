#include "kit/PngDecoder.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // Seeded noise, so the compressed stream is about as long as the pixels and any cut lands in it.
    juce::Image noiseImage (int width, int height, bool withAlpha)
    {
        juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
        juce::Random random (width * 7919 + height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha (
                                            withAlpha ? (juce::uint8) random.nextInt (256) : (juce::uint8) 255));

        return image;
    }

    juce::Image decode (const juce::MemoryBlock& bytes)    { return vx::PngDecoder::decode (bytes.getData(), bytes.getSize()); }

    size_t firstDataOffset (const juce::MemoryBlock& bytes)
    {
        // The chunk's four-byte length and four-byte type come before its data.
        constexpr char type[] = "IDAT";
        constexpr size_t typeLength = sizeof (type) - 1;
        const auto* begin = static_cast<const char*> (bytes.getData());
        const auto* end = begin + bytes.getSize();
        const auto* found = std::search (begin, end, type, type + typeLength);
        return found == end ? 0 : (size_t) (found - begin) + typeLength;
    }

    juce::MemoryBlock cut (const juce::MemoryBlock& bytes, size_t keep)    { return { bytes.getData(), juce::jmin (keep, bytes.getSize()) }; }

    juce::MemoryBlock flipped (juce::MemoryBlock bytes, size_t offset)
    {
        static_cast<juce::uint8*> (bytes.getData())[offset] ^= 0xff;
        return bytes;
    }

    void expectSamePixels (const juce::Image& decoded, const juce::Image& expected)
    {
        ASSERT_TRUE (decoded.isValid());
        ASSERT_EQ (decoded.getBounds(), expected.getBounds());

        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                ASSERT_EQ (decoded.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
} // namespace

TEST (PngDecoder, DecodesAsJuceDoes)
{
    for (const auto withAlpha : { true, false })
    {
        SCOPED_TRACE (withAlpha ? "with alpha" : "opaque");
        const auto png = pngBytes (noiseImage (64, 48, withAlpha));
        const auto decoded = decode (png);

        expectSamePixels (decoded, juce::ImageFileFormat::loadFrom (png.getData(), png.getSize()));
        EXPECT_EQ (decoded.hasAlphaChannel(), withAlpha);
    }
}

TEST (PngDecoder, DamagedDataGivesANullImage)
{
    const auto small = pngBytes (noiseImage (64, 64, true));
    const auto large = pngBytes (noiseImage (1024, 768, true));
    const char notPng[] = "not a png at all";
    ASSERT_GT (firstDataOffset (small), 0u);

    struct Case { const char* name; juce::MemoryBlock bytes; };
    const Case cases[] {
        { "one data byte flipped", flipped (small, firstDataOffset (small) + 10) },
        { "tail cut", cut (small, small.getSize() - 100) },
        { "cut to 40 bytes", cut (small, 40) },
        { "signature only", cut (small, 8) },
        { "large one cut in half", cut (large, large.getSize() / 2) },
        { "large one without its end", cut (large, large.getSize() - 12) },
        { "no png", { notPng, sizeof (notPng) } },
        { "empty", {} },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (decode (c.bytes).isNull()) << c.name;

    EXPECT_TRUE (vx::PngDecoder::decode (nullptr, 100).isNull());
}

TEST (PngDecoder, AnySingleFlippedByteGivesANullImageOrTheFullSize)
{
    const auto png = pngBytes (noiseImage (16, 16, true));

    for (size_t offset = 0; offset < png.getSize(); ++offset)
    {
        const auto decoded = decode (flipped (png, offset));
        EXPECT_TRUE (decoded.isNull() || decoded.getBounds() == juce::Rectangle<int> (16, 16)) << offset;
    }
}

TEST (PngDecoder, RejectsSizesBeyondTheLimit)
{
    // A valid header and stream whose width is past the limit: one row of maxSide + 1 pixels.
    const auto wide = pngBytes (juce::Image (juce::Image::RGB, (int) vx::PngDecoder::maxSide + 1, 1, true));
    EXPECT_TRUE (decode (wide).isNull());

    const auto atLimit = pngBytes (juce::Image (juce::Image::RGB, (int) vx::PngDecoder::maxSide, 1, true));
    EXPECT_EQ (decode (atLimit).getWidth(), (int) vx::PngDecoder::maxSide);
}
