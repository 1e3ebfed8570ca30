/*
 * Checks that vx::drawFootnote paints only when the plug-in wrapper type is Standalone, and then
 * only within a band at the bottom of the area. drawnArea sets the wrapper type through a scoped
 * LoadedAs, draws into a transparent 400x200 image and returns the bounding box of every
 * non-transparent pixel.
 */
#include "kit/Footnote.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// Pretends the library was loaded by the given wrapper, as the plug-in clients announce it.
struct LoadedAs
{
    explicit LoadedAs (juce::AudioProcessor::WrapperType type) { juce::PluginHostType::jucePlugInClientCurrentWrapperType = type; }
    // Resetting to Undefined keeps this wrapper type from leaking into later tests.
    ~LoadedAs() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined; }
};

juce::Rectangle<int> drawnArea (juce::AudioProcessor::WrapperType type)
{
    LoadedAs loadedAs (type);
    juce::Image image (juce::Image::ARGB, 400, 200, true);
    {
        // The Graphics is scoped so that drawing ends before the pixels are read.
        juce::Graphics g (image);
        vx::drawFootnote (g, image.getBounds(), juce::Colours::white);
    }

    juce::Rectangle<int> drawn;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                drawn = drawn.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : drawn.getUnion ({ x, y, 1, 1 });

    return drawn;
}

TEST (Footnote, ShowsOnlyInStandaloneAtBottomOfArea)
{
    EXPECT_TRUE (drawnArea (juce::AudioProcessor::wrapperType_AAX).isEmpty());
    EXPECT_TRUE (drawnArea (juce::AudioProcessor::wrapperType_VST3).isEmpty());

    const auto drawn = drawnArea (juce::AudioProcessor::wrapperType_Standalone);
    ASSERT_FALSE (drawn.isEmpty());
    // The expected band runs from y 164 to 194, kept 16 pixels in from either side.
    EXPECT_GE (drawn.getY(), 200 - 6 - 30);
    EXPECT_LE (drawn.getBottom(), 200 - 6);
    EXPECT_GE (drawn.getX(), 16);
    EXPECT_LE (drawn.getRight(), 400 - 16);
}

} // namespace
