#if ZORBEL_LIBPNG_DECODER

#include "kit/LibpngDecoder.h"

#include "kit/PngDecoder.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
    std::vector<std::pair<int, int>> requestedSizes;

    // Stands for memory running out, and notes what was asked for.
    juce::Image refuseAllocation (juce::Image::PixelFormat, int width, int height)
    {
        requestedSizes.emplace_back (width, height);
        return {};
    }

    juce::Image decodeRefusingAllocation (const juce::MemoryBlock& bytes)
    {
        requestedSizes.clear();
        return vx::LibpngDecoder::decode (bytes.getData(), bytes.getSize(), refuseAllocation);
    }
} // namespace

TEST (LibpngDecoder, AFailedAllocationGivesANullImage)
{
    const auto png = pngBytes (solidImage (6, 5, juce::Colours::orange));

    EXPECT_TRUE (decodeRefusingAllocation (png).isNull());
    EXPECT_EQ (requestedSizes, (std::vector<std::pair<int, int>> { { 6, 5 } }));

    EXPECT_EQ (vx::LibpngDecoder::decode (png.getData(), png.getSize()).getBounds(), juce::Rectangle<int> (6, 5));
}

TEST (LibpngDecoder, SizesPastTheLimitsAreRefusedBeforeAllocating)
{
    constexpr auto maxSide = vx::PngDecoder::maxSide;
    constexpr auto rowsAtPixelLimit = vx::PngDecoder::maxPixels / maxSide;
    const auto oneRow = pngBytes (solidImage ((int) maxSide, 1, juce::Colours::orange));

    struct Case { const char* name; juce::uint32 width, height; bool allowed; };
    const Case cases[] {
        { "16384 x 16384", 16384, 16384, false },
        { "a side past the limit", maxSide + 1, 1, false },
        { "more pixels than the limit", maxSide, rowsAtPixelLimit + 1, false },
        { "the pixel limit", maxSide, rowsAtPixelLimit, true },
        { "the side limit", 1, maxSide, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (decodeRefusingAllocation (withHeaderSides (oneRow, c.width, c.height)).isNull());

        if (c.allowed)
            EXPECT_EQ (requestedSizes, (std::vector<std::pair<int, int>> { { (int) c.width, (int) c.height } }));
        else
            EXPECT_TRUE (requestedSizes.empty());
    }
}

#endif
