#include "kit/ScaledLayerCache.h"

#include "kit/ArtLayer.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

namespace
{
// A layer whose 1x image is 40 x 20 and its 2x image 80 x 40: left half red, right half blue.
struct HalvesLayer
{
    HalvesLayer()
    {
        for (const int scale : { 1, 2 })
        {
            juce::Image image (juce::Image::ARGB, 40 * scale, 20 * scale, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::red);
            g.setColour (juce::Colours::blue);
            g.fillRect (20 * scale, 0, 20 * scale, 20 * scale);
            pngs[(size_t) scale] = pngBytes (image);
            layer.setEntry (scale, pngs[(size_t) scale].getData(), (int) pngs[(size_t) scale].getSize());
        }
    }

    std::array<juce::MemoryBlock, 3> pngs;
    vx::ArtLayer layer;
};

juce::Image canvas()
{
    juce::Image image (juce::Image::ARGB, 200, 100, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    return image;
}
} // namespace

TEST (ScaledLayerCache, DrawsTheLayerStretchedOverTheDestination)
{
    HalvesLayer art;
    vx::ScaledLayerCache cache;
    auto image = canvas();
    {
        juce::Graphics g (image);
        ASSERT_TRUE (cache.draw (g, art.layer, { 10.0f, 10.0f, 60.0f, 30.0f }, 1.5f));
    }

    EXPECT_EQ (image.getPixelAt (9, 20), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (12, 20), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (36, 35), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (42, 20), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (65, 35), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (70, 20), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (40, 40), juce::Colours::white);
}

TEST (ScaledLayerCache, KeepsOneCopyPerLayerUntilThePlaceOrImageChanges)
{
    HalvesLayer art;
    vx::ScaledLayerCache cache;

    const auto first = cache.imageFor (art.layer, 1.5f, { 0.0f, 0.0f, 60.0f, 30.0f });
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 60);

    // The same place and scale give the same pixels without resampling again.
    EXPECT_EQ (cache.imageFor (art.layer, 1.5f, { 0.0f, 0.0f, 60.0f, 30.0f }).getPixelData(), first.getPixelData());
    EXPECT_EQ (cache.size(), 1);

    // Half a pixel down: the copy grows by a row that holds the layer's edge, half covered.
    const auto& shifted = cache.imageFor (art.layer, 1.5f, { 0.0f, 10.5f, 60.0f, 30.0f });
    EXPECT_EQ (shifted.getHeight(), 31);
    EXPECT_EQ (shifted.getPixelAt (10, 15), juce::Colours::red);
    EXPECT_GT (shifted.getPixelAt (10, 0).getAlpha(), 0);
    EXPECT_LT (shifted.getPixelAt (10, 0).getAlpha(), 0xff);

    // A scale that chooses the other image makes a new copy in the same slot.
    EXPECT_NE (cache.imageFor (art.layer, 1.0f, { 0.0f, 0.0f, 60.0f, 30.0f }).getPixelData(), first.getPixelData());
    EXPECT_EQ (cache.size(), 1);

    cache.clear();
    EXPECT_EQ (cache.size(), 0);
}

TEST (ScaledLayerCache, NothingToDrawDrawsNothing)
{
    vx::ArtLayer empty;
    HalvesLayer art;
    vx::ScaledLayerCache cache;
    auto image = canvas();
    juce::Graphics g (image);

    EXPECT_FALSE (cache.draw (g, empty, { 0.0f, 0.0f, 50.0f, 50.0f }, 1.0f));
    EXPECT_FALSE (cache.draw (g, art.layer, { 0.0f, 0.0f, 0.0f, 50.0f }, 1.0f));
    EXPECT_TRUE (cache.imageFor (empty, 1.0f, { 0.0f, 0.0f, 10.0f, 10.0f }).isNull());
}
