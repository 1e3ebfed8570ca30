/*
 * Draws art layers from copies resampled to their exact place in physical pixels, kept one entry
 * per layer in a vector that is searched in order. draw turns the destination into physical
 * pixels, gets the copy from imageFor, and draws it moved to its whole-pixel origin and scaled
 * back down by the device scale. imageFor makes a copy again only when the layer's chosen scale or
 * the target rectangle has changed, so a steady layout resamples each layer once. clear drops
 * every copy.
 */
#include "kit/ScaledLayerCache.h"

#include "kit/ArtLayer.h"

#include <algorithm>

namespace vx
{

bool ScaledLayerCache::draw (juce::Graphics& g, ArtLayer& layer, juce::Rectangle<float> dest, float pixelScale)
{
    // The test is written negated so that NaN sizes are rejected too, since every comparison with
    // NaN is false.
    if (! (dest.getWidth() > 0.0f && dest.getHeight() > 0.0f))
        return false;

    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto target = dest * physical;
    const auto& image = imageFor (layer, pixelScale, target);

    if (image.isNull())
        return false;

    // Whole physical pixels apart: the renderer copies instead of resampling.
    const auto area = target.getSmallestIntegerContainer();
    g.drawImageTransformed (image, juce::AffineTransform::translation ((float) area.getX(), (float) area.getY())
                                       .scaled (1.0f / physical));
    return true;
}

const juce::Image& ScaledLayerCache::imageFor (ArtLayer& layer, float pixelScale, juce::Rectangle<float> target)
{
    auto entry = std::find_if (entries.begin(), entries.end(), [&layer] (const Entry& e) { return e.layer == &layer; });

    if (entry == entries.end())
        entry = entries.insert (entries.end(), Entry { &layer, 0, {}, {} });

    const auto scale = layer.chooseScale (pixelScale);

    // A copy is reused only when scale and target both match exactly, so any fractional move of
    // the target makes a new one.
    if (entry->sourceScale == scale && entry->target == target && entry->image.isValid())
        return entry->image;

    entry->sourceScale = scale;
    entry->target = target;
    // The old image is cleared before the checks below, so a layer without an image gives a null
    // image rather than a stale one.
    entry->image = {};

    const auto& source = layer.imageAt (scale);
    const auto area = target.getSmallestIntegerContainer();

    if (source.isNull() || area.isEmpty())
        return entry->image;

    // An opaque layer on whole pixels stays opaque, so that drawing it is a plain copy.
    const auto opaque = ! source.hasAlphaChannel() && area.toFloat() == target;
    entry->image = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (entry->image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The source is drawn offset by the container's origin. For example, a target at x 10.5 inside
    // a container starting at x 10 lands at 0.5 in the copy.
    g.drawImage (source, target - area.getPosition().toFloat(), juce::RectanglePlacement::stretchToFit);
    return entry->image;
}

void ScaledLayerCache::clear()
{
    entries.clear();
}

} // namespace vx
