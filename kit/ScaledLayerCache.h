#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vx
{

class ArtLayer;

/** Art layers resampled once to the size they are drawn at, so that repainting part of the face
    copies pixels instead of resampling the full-size image on every paint. One per editor: editors
    of different sizes share the layers but each keeps its own copies.
*/
class ScaledLayerCache
{
public:
    /** Draws the layer stretched over dest from its copy at dest's size in physical pixels; false
        when dest is empty or the layer has no image for this pixel scale.
    */
    bool draw (juce::Graphics& g, ArtLayer& layer, juce::Rectangle<float> dest, float pixelScale);

    /** The layer's image for this pixel scale resampled to width x height, made when missing or
        when the size or the chosen image changed; null when the layer has no image.
    */
    const juce::Image& imageFor (ArtLayer& layer, float pixelScale, int width, int height);

    /** Drops every copy. */
    void clear();

    int size() const noexcept { return (int) entries.size(); }

private:
    struct Entry
    {
        const ArtLayer* layer = nullptr;
        int sourceScale = 0;
        juce::Image image;
    };

    std::vector<Entry> entries;
};

} // namespace vx
