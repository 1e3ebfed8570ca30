#include "kit/ScaledLayerCache.h"

#include "kit/ArtLayer.h"

#include <algorithm>

namespace vx
{

bool ScaledLayerCache::draw (juce::Graphics& g, ArtLayer& layer, juce::Rectangle<float> dest, float pixelScale)
{
    if (! (dest.getWidth() > 0.0f && dest.getHeight() > 0.0f))
        return false;

    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = juce::roundToInt (dest.getWidth() * physical);
    const auto height = juce::roundToInt (dest.getHeight() * physical);

    if (width <= 0 || height <= 0)
        return false;

    const auto& image = imageFor (layer, pixelScale, width, height);

    if (image.isNull())
        return false;

    g.drawImage (image, dest, juce::RectanglePlacement::stretchToFit);
    return true;
}

const juce::Image& ScaledLayerCache::imageFor (ArtLayer& layer, float pixelScale, int width, int height)
{
    auto entry = std::find_if (entries.begin(), entries.end(), [&layer] (const Entry& e) { return e.layer == &layer; });

    if (entry == entries.end())
        entry = entries.insert (entries.end(), Entry { &layer, 0, {} });

    const auto scale = layer.chooseScale (pixelScale);

    if (entry->sourceScale == scale && entry->image.isValid()
        && entry->image.getWidth() == width && entry->image.getHeight() == height)
        return entry->image;

    const auto& source = layer.imageAt (scale);
    entry->sourceScale = scale;
    entry->image = source.isValid() ? source.rescaled (width, height, juce::Graphics::highResamplingQuality) : juce::Image();
    return entry->image;
}

void ScaledLayerCache::clear()
{
    entries.clear();
}

} // namespace vx
