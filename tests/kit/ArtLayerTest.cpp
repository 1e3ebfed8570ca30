/*
 * Tests vx::ArtLayer, which holds PNG data per scale from 1 to 3, picks the entry to use for a
 * pixel scale, and decodes it on first use into a cached image. TestLayer fills a layer from PNGs
 * kept in its own array, each 2 × scale pixels square so that a decoded width reveals the scale.
 * Canvas gives a white image to draw into and read back. The cases cover entry checks, scale
 * choice, decoding and retrying after failure, the three draw calls, adopting images decoded
 * elsewhere, logical size and purging.
 */
#include "kit/ArtLayer.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

namespace
{
    // A layer with PNGs of the given scales; each image is 2 x scale pixels square.
    struct TestLayer
    {
        explicit TestLayer (std::initializer_list<int> scales)
        {
            for (const auto scale : scales)
            {
                // The bytes live in pngs and the layer gets a pointer into them. setEntry keeps
                // that pointer (entries[1].data below), so the array must outlive the layer's use
                // of the data.
                pngs[(size_t) scale] = pngBytes (solidImage (2 * scale, 2 * scale, juce::Colours::red));
                layer.setEntry (scale, pngs[(size_t) scale].getData(), (int) pngs[(size_t) scale].getSize());
            }
        }

        // Counts entries holding a decoded image, which is how the tests see whether decoding has
        // happened.
        int decodedCount() const
        {
            int count = 0;

            for (const auto& entry : layer.entries)
                count += entry.image.isValid() ? 1 : 0;

            return count;
        }

        // Indexed by scale 1 to 3; slot 0 stays empty.
        std::array<juce::MemoryBlock, 4> pngs;
        // Declared after pngs, so the layer is destroyed before the data it points at.
        vx::ArtLayer layer;
    };

    struct Canvas
    {
        // Defaults to 60 by 60 white, so any drawn pixel stands out against the background.
        explicit Canvas (int width = 60, int height = 60, juce::Colour background = juce::Colours::white)
            : image (juce::Image::ARGB, width, height, true), g (image)
        {
            g.fillAll (background);
        }

        juce::Colour at (int x, int y) const    { return image.getPixelAt (x, y); }

        juce::Image image;
        // Declared after image, so the image exists when g is constructed to draw into it.
        juce::Graphics g;
    };

    const auto red = juce::Colours::red;
    // Full-intensity green, which juce::Colours::green is not.
    const auto green = juce::Colour (0xff00ff00);
    const auto blue = juce::Colours::blue;
} // namespace

TEST (ArtLayer, SetEntryIgnoresUnusableData)
{
    // A single zero byte is not a PNG. setEntry rejects only scales outside 1 to 3, a null pointer
    // and a size of zero, and does not inspect the content.
    const char byte = 0;
    vx::ArtLayer layer;
    layer.setEntry (0, &byte, 1);
    layer.setEntry (4, &byte, 1);
    layer.setEntry (2, nullptr, 1);
    layer.setEntry (2, &byte, 0);
    EXPECT_EQ (layer.maxScale, 0);

    layer.setEntry (3, &byte, 1);
    layer.setEntry (1, &byte, 1);
    // maxScale is the highest accepted scale, whatever order the entries were set in.
    EXPECT_EQ (layer.maxScale, 3);
    EXPECT_EQ (layer.entries[1].data, &byte);
    EXPECT_EQ (layer.entries[0].data, nullptr);
}

TEST (ArtLayer, ChoosesImageByPixelScale)
{
    struct Case
    {
        float pixelScale;
        int oneAndTwo, oneTwoAndThree, twoOnly, oneAndThree;
    };

    // Each column is a layer holding different scales. A pixel scale at or below 1, negative ones
    // and 1.0005 included, picks the lowest scale present. Above 1 the smallest scale at or above
    // it is taken: 1.25 picks 2 in {1, 2, 3} but 3 in {1, 3}. Anything past the largest scale
    // clamps to it.
    const Case cases[] = {
        { 0.5f,    1, 1, 2, 1 },
        { 1.0f,    1, 1, 2, 1 },
        { 1.0005f, 1, 1, 2, 1 },
        { 1.25f,   2, 2, 2, 3 },
        { 1.5f,    2, 2, 2, 3 },
        { 2.0f,    2, 2, 2, 3 },
        { 2.5f,    2, 3, 2, 3 },
        { 3.0f,    2, 3, 2, 3 },
        { 4.0f,    2, 3, 2, 3 },
        { 1.0e30f, 2, 3, 2, 3 },
        { -2.0f,   1, 1, 2, 1 },
    };

    TestLayer oneAndTwo { 1, 2 }, oneTwoAndThree { 1, 2, 3 }, twoOnly { 2 }, oneAndThree { 1, 3 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pixelScale);
        EXPECT_EQ (oneAndTwo.layer.chooseScale (c.pixelScale), c.oneAndTwo);
        EXPECT_EQ (oneTwoAndThree.layer.chooseScale (c.pixelScale), c.oneTwoAndThree);
        EXPECT_EQ (twoOnly.layer.chooseScale (c.pixelScale), c.twoOnly);
        EXPECT_EQ (oneAndThree.layer.chooseScale (c.pixelScale), c.oneAndThree);

        // The chosen image is the one decoded: its size tells the scale.
        EXPECT_EQ (oneTwoAndThree.layer.imageForScale (c.pixelScale).getWidth(), 2 * c.oneTwoAndThree);
    }

    // An empty layer chooses scale 0 and yields a null image.
    EXPECT_EQ (vx::ArtLayer().chooseScale (1.0f), 0);
    EXPECT_TRUE (vx::ArtLayer().imageForScale (1.0f).isNull());
}

TEST (ArtLayer, DecodesLazilyOncePerScale)
{
    TestLayer test { 1, 2 };
    EXPECT_EQ (test.decodedCount(), 0);

    const auto& first = test.layer.imageForScale (1.0f);
    // Only the chosen scale 1 is decoded; scale 2 stays untouched.
    EXPECT_EQ (test.decodedCount(), 1);
    EXPECT_TRUE (test.layer.entries[2].image.isNull());

    const auto again = test.layer.imageForScale (1.0f);
    // Matching pixel data shows the second call returned the cached image rather than decoding
    // again.
    EXPECT_EQ (again.getPixelData(), first.getPixelData());
}

TEST (ArtLayer, UndecodableImageIsRetriedAndNotReplacedByAnotherScale)
{
    const char garbage[] = "not a png at all";
    const auto whole = pngBytes (solidImage (64, 64, red));
    // The PNG without its last 40 bytes: the image data stops short and the end chunk is gone.
    const juce::MemoryBlock cutShort (whole.getData(), whole.getSize() - 40);

    struct Case { const char* name; const void* data; int size; };
    const Case cases[] {
        { "no png", garbage, (int) sizeof (garbage) },
        { "cut png", cutShort.getData(), (int) cutShort.getSize() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestLayer test { 1 };
        // The bad data goes into entry 2, beside a valid entry 1.
        test.layer.setEntry (2, c.data, c.size);

        // A failed decode at scale 2 gives null rather than falling back to the valid scale 1, and
        // it does not decode entry 1 either.
        EXPECT_TRUE (test.layer.imageForScale (2.0f).isNull());
        EXPECT_TRUE (test.layer.entries[1].image.isNull());
        // Every reader of the entry reports failure. logicalSize reads the largest scale, so it
        // gives (0, 0).
        EXPECT_TRUE (test.layer.decodeEntry (2).isNull());

        Canvas canvas;
        EXPECT_FALSE (test.layer.draw (canvas.g, { 0, 0, 10, 10 }, 2.0f, juce::RectanglePlacement::stretchToFit));
        EXPECT_FALSE (test.layer.drawFrame (canvas.g, { 0, 0, 10, 10 }, 2.0f, 0, 1));
        EXPECT_EQ (test.layer.logicalSize(), std::make_pair (0, 0));

        // A later request decodes again: a valid image arriving at that entry is picked up.
        const auto png = pngBytes (solidImage (4, 4, red));
        test.layer.setEntry (2, png.getData(), (int) png.getSize());
        // Width 4 is the new image, so the failed result was not cached.
        EXPECT_EQ (test.layer.imageForScale (2.0f).getWidth(), 4);
    }
}

TEST (ArtLayer, DrawIntoEmptyRectangleDecodesNothing)
{
    TestLayer test { 1 };
    Canvas canvas;

    // Each draw call returns false for a zero or negative width or height before decoding
    // anything, and paints nothing.
    EXPECT_FALSE (test.layer.draw (canvas.g, { 5, 5, 0, 10 }, 1.0f, juce::RectanglePlacement::stretchToFit));
    EXPECT_FALSE (test.layer.drawFrame (canvas.g, { 5, 5, 10, 0 }, 1.0f, 0, 1));
    EXPECT_FALSE (test.layer.drawRotated (canvas.g, { 5, 5, -1, 10 }, 1.0f, 0.0f));
    EXPECT_EQ (test.decodedCount(), 0);
    EXPECT_EQ (canvas.at (5, 5), juce::Colours::white);

    // A 10 by 10 stretch from (5, 5) covers (10, 10) but not (20, 20).
    EXPECT_TRUE (test.layer.draw (canvas.g, { 5, 5, 10, 10 }, 1.0f, juce::RectanglePlacement::stretchToFit));
    EXPECT_TRUE (coloursClose (canvas.at (10, 10), red));
    EXPECT_EQ (canvas.at (20, 20), juce::Colours::white);
}

TEST (ArtLayer, DrawFrameClampsIndexAndRejectsUnusableFrames)
{
    const auto strip = pngBytes (stripImage (4, 4, { red, green, blue }));
    vx::ArtLayer layer;
    layer.setEntry (1, strip.getData(), (int) strip.getSize());

    // Indexes below 0 clamp to the first frame, and indexes past the last clamp to the last frame.
    const std::pair<int, juce::Colour> cases[] = { { -1, red }, { 0, red }, { 1, green }, { 2, blue }, { 7, blue } };

    for (const auto& [index, expected] : cases)
    {
        SCOPED_TRACE (index);
        Canvas canvas;
        ASSERT_TRUE (layer.drawFrame (canvas.g, { 0, 0, 30, 30 }, 1.0f, index, 3));

        // The frame is stretched over the whole destination, not the whole strip.
        EXPECT_TRUE (coloursClose (canvas.at (1, 15), expected));
        EXPECT_TRUE (coloursClose (canvas.at (28, 15), expected));
    }

    Canvas canvas;
    // A frame count of zero or below is rejected without drawing.
    EXPECT_FALSE (layer.drawFrame (canvas.g, { 0, 0, 30, 30 }, 1.0f, 0, 0));
    EXPECT_FALSE (layer.drawFrame (canvas.g, { 0, 0, 30, 30 }, 1.0f, 0, -2));
    EXPECT_EQ (canvas.at (15, 15), juce::Colours::white);

    const auto narrow = pngBytes (solidImage (5, 4, red));
    vx::ArtLayer narrowLayer;
    narrowLayer.setEntry (1, narrow.getData(), (int) narrow.getSize());
    // A 5-pixel-wide image can be split into 5 frames but not into 6.
    EXPECT_FALSE (narrowLayer.drawFrame (canvas.g, { 0, 0, 30, 30 }, 1.0f, 0, 6));
    EXPECT_TRUE (narrowLayer.drawFrame (canvas.g, { 0, 0, 30, 30 }, 1.0f, 0, 5));
}

TEST (ArtLayer, DrawRotatedScalesByWidthAndTurnsAboutTheCentre)
{
    // Top half red, bottom half blue.
    juce::Image image (juce::Image::ARGB, 10, 20, true);
    image.clear ({ 0, 0, 10, 10 }, red);
    image.clear ({ 0, 10, 10, 10 }, blue);
    const auto png = pngBytes (image);

    vx::ArtLayer layer;
    layer.setEntry (1, png.getData(), (int) png.getSize());

    Canvas upright;
    // The 10 by 20 image is scaled so its width fills the 20-wide area, giving 20 by 40 centred on
    // (20, 20). It spills 10 pixels above and below the area, while x 5 lies outside its width and
    // stays white.
    ASSERT_TRUE (layer.drawRotated (upright.g, { 10, 10, 20, 20 }, 1.0f, 0.0f));
    EXPECT_TRUE (coloursClose (upright.at (20, 5), red));   // 20 wide means 40 high, centred on y 20
    EXPECT_TRUE (coloursClose (upright.at (20, 35), blue));
    EXPECT_EQ (upright.at (5, 20), juce::Colours::white);

    Canvas turned;
    // Turning by pi about the centre swaps the halves, putting blue on top and red below.
    ASSERT_TRUE (layer.drawRotated (turned.g, { 10, 10, 20, 20 }, 1.0f, juce::MathConstants<float>::pi));
    EXPECT_TRUE (coloursClose (turned.at (20, 5), blue));
    EXPECT_TRUE (coloursClose (turned.at (20, 35), red));
}

TEST (ArtLayer, DecodeEntryAndAdoptImage)
{
    TestLayer test { 1, 2 };

    // decodeEntry returns a decoded image without storing it in the entry.
    const auto decoded = test.layer.decodeEntry (2);
    EXPECT_EQ (decoded.getWidth(), 4);
    EXPECT_TRUE (test.layer.entries[2].image.isNull());
    // Scale 3 has no data here and scale 0 is out of range, so both give null.
    EXPECT_TRUE (test.layer.decodeEntry (3).isNull());
    EXPECT_TRUE (test.layer.decodeEntry (0).isNull());

    // The adopted image is what imageForScale returns next, so no decode happens.
    test.layer.adoptImage (2, decoded);
    EXPECT_EQ (test.layer.imageForScale (2.0f).getPixelData(), decoded.getPixelData());

    // An entry that already holds an image keeps it; invalid images and scales are ignored.
    test.layer.adoptImage (2, solidImage (8, 8, blue));
    test.layer.adoptImage (1, juce::Image());
    test.layer.adoptImage (4, solidImage (8, 8, blue));
    EXPECT_EQ (test.layer.entries[2].image.getPixelData(), decoded.getPixelData());
    EXPECT_TRUE (test.layer.entries[1].image.isNull());
}

TEST (ArtLayer, LogicalSizeComesFromTheLargestImage)
{
    juce::Image image (juce::Image::ARGB, 7, 9, true);
    const auto png = pngBytes (image);
    vx::ArtLayer layer;
    layer.setEntry (3, png.getData(), (int) png.getSize());

    // A 7 by 9 image at scale 3 gives 7 / 3 = 2 and 9 / 3 = 3 by integer division, and reading the
    // size decodes that entry.
    EXPECT_EQ (layer.logicalSize(), std::make_pair (2, 3));
    EXPECT_TRUE (layer.entries[3].image.isValid());
    EXPECT_EQ (vx::ArtLayer().logicalSize(), std::make_pair (0, 0));
}

TEST (ArtLayer, PurgeCountsDecodedPixelsAndLeavesTheLayerDrawable)
{
    TestLayer test { 1, 2, 3 };
    EXPECT_EQ (test.layer.purge(), 0);

    test.layer.imageForScale (1.0f);
    test.layer.imageForScale (3.0f);
    // Scales 1 and 3 hold 2 × 2 and 6 × 6 images at 4 bytes per pixel: (4 + 36) × 4 = 160 bytes
    // freed.
    EXPECT_EQ (test.layer.purge(), (juce::int64) (2 * 2 + 6 * 6) * 4);
    EXPECT_EQ (test.decodedCount(), 0);
    // Purging drops the decoded images but keeps the PNG data, so maxScale is unchanged and a
    // later draw decodes again.
    EXPECT_EQ (test.layer.maxScale, 3);

    Canvas canvas;
    EXPECT_TRUE (test.layer.draw (canvas.g, { 0, 0, 10, 10 }, 1.0f, juce::RectanglePlacement::stretchToFit));
}
