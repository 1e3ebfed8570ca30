#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <utility>

namespace vx
{

/** One art layer: the embedded PNGs of one base name at 1x, 2x and 3x, decoded lazily and
    retained until purged.
*/
class ArtLayer
{
public:
    struct Entry
    {
        const void* data = nullptr;
        int size = 0;
        juce::Image image;
    };

    static constexpr int maxSupportedScale = 3;

    /** Indexed by scale; index 0 is never filled. */
    std::array<Entry, maxSupportedScale + 1> entries;
    int maxScale = 0;

    void setEntry (int scale, const void* data, int size);

    /** The entry index imageForScale() uses for this pixel scale, 0 when the layer has none. */
    int chooseScale (float pixelScale) const;

    const juce::Image& imageAt (int scale);
    const juce::Image& imageForScale (float pixelScale);

    /** A fresh decode of an entry, not stored; with adoptImage() a caller can decode elsewhere. */
    juce::Image decodeEntry (int scale) const;
    void adoptImage (int scale, const juce::Image& image);

    bool draw (juce::Graphics& g, juce::Rectangle<float> dest, float pixelScale,
               juce::RectanglePlacement placement);
    bool drawFrame (juce::Graphics& g, juce::Rectangle<float> dest, float pixelScale,
                    int frameIndex, int frameCount);
    bool drawRotated (juce::Graphics& g, juce::Rectangle<float> dest, float pixelScale, float radians);

    /** Width and height in design pixels, from the largest image; (0, 0) without one. */
    std::pair<int, int> logicalSize();

    /** Drops every decoded image and returns the pixel bytes released (width x height x 4 each). */
    juce::int64 purge();
};

} // namespace vx
