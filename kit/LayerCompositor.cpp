/*
 * Builds one opaque RGB patch by copying the face's pixels under an area, then blending or copying
 * each stored layer over it in the order they were added, and draws that patch at physical pixel
 * scale. Layers sit in a fixed array of eight that clearLayers resets; the patch is reused across
 * calls and only ever grows.
 */
#include "kit/LayerCompositor.h"

#include <cstring>

namespace vx
{

namespace
{
template <class Dest, class Source>
void copyPixels (const juce::Image::BitmapData& source, juce::Image::BitmapData& dest)
{
    for (int y = 0; y < dest.height; ++y)
    {
        const auto* s = source.getLinePointer (y);
        auto* d = dest.getLinePointer (y);

        for (int x = 0; x < dest.width; ++x, s += source.pixelStride, d += dest.pixelStride)
            reinterpret_cast<Dest*> (d)->set (*reinterpret_cast<const Source*> (s));
    }
}

void copyFace (const juce::Image::BitmapData& face, juce::Image::BitmapData& dest)
{
    // When the face has the patch's format and stride, whole rows of width times stride bytes are
    // copied.
    if (face.pixelFormat == dest.pixelFormat && face.pixelStride == dest.pixelStride)
    {
        const auto rowBytes = (size_t) (dest.width * dest.pixelStride);
        for (int y = 0; y < dest.height; ++y)
            std::memcpy (dest.getLinePointer (y), face.getLinePointer (y), rowBytes);
    }
    else if (face.pixelFormat == juce::Image::ARGB)
    {
        // An ARGB face keeps only its colour channels in the opaque patch.
        copyPixels<juce::PixelRGB, juce::PixelARGB> (face, dest);
    }
    else
    {
        copyPixels<juce::PixelRGB, juce::PixelRGB> (face, dest);
    }
}

// Skipping fully transparent pixels changes nothing: premultiplied, they add nothing.
void blendLayer (const juce::Image::BitmapData& layer, juce::Image::BitmapData& dest)
{
    for (int y = 0; y < dest.height; ++y)
    {
        const auto* s = layer.getLinePointer (y);
        auto* d = dest.getLinePointer (y);

        for (int x = 0; x < dest.width; ++x, s += layer.pixelStride, d += dest.pixelStride)
        {
            const auto& source = *reinterpret_cast<const juce::PixelARGB*> (s);
            if (source.getAlpha() != 0)
                reinterpret_cast<juce::PixelRGB*> (d)->blend (source);
        }
    }
}
} // namespace

void LayerCompositor::clearLayers()
{
    for (auto& layer : layers)
        layer = {};
    numLayers = 0;
}

bool LayerCompositor::addLayer (const juce::Image& image, juce::Point<int> origin, juce::Rectangle<int> limit)
{
    const auto format = image.getFormat();
    // A full compositor or a format other than ARGB or RGB refuses the layer and leaves the stack
    // as it was.
    if (numLayers >= maxLayers || (format != juce::Image::ARGB && format != juce::Image::RGB))
        return false;

    layers[(size_t) numLayers++] = { image, origin, limit };
    return true;
}

juce::Image LayerCompositor::compose (const juce::Image& face, juce::Point<int> faceOrigin, juce::Rectangle<int> area)
{
    // A 400 by 300 face at (100, 50) with area (0, 0, 200, 200) leaves (100, 50, 100, 150).
    area = area.getIntersection (face.getBounds() + faceOrigin);
    if (area.isEmpty())
        return {};

    // Each side grows to the larger of old and needed, e.g. 100 by 150 then 200 by 80 gives 200 by
    // 150; the uncleared pixels inside the area are overwritten by the face copy.
    if (patch.getWidth() < area.getWidth() || patch.getHeight() < area.getHeight())
        patch = juce::Image (juce::Image::RGB, juce::jmax (patch.getWidth(), area.getWidth()),
                             juce::jmax (patch.getHeight(), area.getHeight()), false);

    {
        // Area coordinates minus the face's origin give the face-local pixels to read; the braces
        // close this view before the layers open theirs on the patch.
        const juce::Image::BitmapData source (face, area.getX() - faceOrigin.getX(), area.getY() - faceOrigin.getY(),
                                              area.getWidth(), area.getHeight());
        juce::Image::BitmapData dest (patch, 0, 0, area.getWidth(), area.getHeight(), juce::Image::BitmapData::writeOnly);
        copyFace (source, dest);
    }

    for (int i = 0; i < numLayers; ++i)
    {
        const auto& layer = layers[(size_t) i];
        const auto placed = layer.image.getBounds() + layer.origin;
        // Each layer touches only where area, its limit and its own placed bounds overlap.
        const auto region = area.getIntersection (layer.limit).getIntersection (placed);
        if (region.isEmpty())
            continue;

        const juce::Image::BitmapData source (layer.image, region.getX() - placed.getX(), region.getY() - placed.getY(),
                                              region.getWidth(), region.getHeight());
        juce::Image::BitmapData dest (patch, region.getX() - area.getX(), region.getY() - area.getY(),
                                      region.getWidth(), region.getHeight(), juce::Image::BitmapData::readWrite);
        // An RGB layer is opaque, so it replaces the pixels under it rather than blending.
        if (layer.image.getFormat() == juce::Image::ARGB)
            blendLayer (source, dest);
        else
            copyPixels<juce::PixelRGB, juce::PixelRGB> (source, dest);
    }

    return patch.getClippedImage ({ 0, 0, area.getWidth(), area.getHeight() });
}

void LayerCompositor::draw (juce::Graphics& g, const juce::Image& face, juce::Point<int> faceOrigin,
                            juce::Rectangle<int> area)
{
    const auto composed = compose (face, faceOrigin, area);
    if (composed.isNull())
        return;

    // Whole physical pixels: the renderer copies the patch.
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto origin = area.getIntersection (face.getBounds() + faceOrigin).getPosition();
    // Translating by the physical origin and then scaling by 1 / scale maps it to logical units,
    // e.g. scale 2 puts (100, 50) at (50, 25).
    g.drawImageTransformed (composed, juce::AffineTransform::translation ((float) origin.getX(), (float) origin.getY())
                                          .scaled (1.0f / physical));
}

} // namespace vx
