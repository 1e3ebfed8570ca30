#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vx
{

/** Pictures that move over a still face, composed by the editor itself: the face's pixels under an
    area, then each premultiplied layer blended over them inside its limit, then one opaque patch
    drawn into the context. The renderer copies the patch instead of blending every layer through
    the clip region, and the layers' fully transparent pixels cost nothing. Blending is JUCE's own,
    so the pixels are those the renderer would have drawn. Every rectangle is in physical pixels.
*/
class LayerCompositor
{
public:
    static constexpr int maxLayers = 8;

    /** Forgets the layers. */
    void clearLayers();

    /** A premultiplied ARGB image (or an opaque RGB one) with its top-left pixel at origin, drawn
        only inside limit, over the layers added before it; false for other formats or when the
        compositor is full.
    */
    bool addLayer (const juce::Image& image, juce::Point<int> origin, juce::Rectangle<int> limit);

    int getNumLayers() const noexcept { return numLayers; }

    /** The face under area (clipped to the face) with the layers over it; null when that is empty.
        The face's top-left pixel lies at faceOrigin. The image is the compositor's own and changes
        at the next call.
    */
    juce::Image compose (const juce::Image& face, juce::Point<int> faceOrigin, juce::Rectangle<int> area);
    juce::Image compose (const juce::Image& face, juce::Rectangle<int> area) { return compose (face, {}, area); }

    /** Composes area and draws it at area divided by the context's physical pixel scale. */
    void draw (juce::Graphics& g, const juce::Image& face, juce::Point<int> faceOrigin, juce::Rectangle<int> area);

private:
    struct Layer
    {
        juce::Image image;
        juce::Point<int> origin;
        juce::Rectangle<int> limit;
    };

    std::array<Layer, maxLayers> layers;
    int numLayers = 0;
    juce::Image patch;
};

} // namespace vx
