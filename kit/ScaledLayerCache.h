#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vx
{

class ArtLayer;

/** Art layers resampled once to the place they are drawn at, so that repainting part of the face
    copies pixels instead of resampling the full-size image on every paint. One per editor: editors
    of different sizes share the layers but each keeps its own copies.
*/
class ScaledLayerCache
{
public:
    /** Draws the layer stretched over dest from its copy at that place in physical pixels; false
        when dest is empty or the layer has no image for this pixel scale.
    */
    bool draw (juce::Graphics& g, ArtLayer& layer, juce::Rectangle<float> dest, float pixelScale);

    /** The layer's image for this pixel scale resampled over target (physical pixels) in an image
        covering target's smallest enclosing whole-pixel rectangle; made when missing or when the
        target or the chosen image changed. Null when the layer has no image.
    */
    const juce::Image& imageFor (ArtLayer& layer, float pixelScale, juce::Rectangle<float> target);

    /** Drops every copy. */
    void clear();

    int size() const noexcept { return (int) entries.size(); }

private:
    struct Entry
    {
        const ArtLayer* layer = nullptr;
        int sourceScale = 0;
        juce::Rectangle<float> target;
        juce::Image image;
    };

    std::vector<Entry> entries;
};

} // namespace vx
