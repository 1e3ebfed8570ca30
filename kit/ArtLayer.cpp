/*
 * Keeps the embedded PNG bytes of one layer at up to three scales, decodes each entry only when
 * first asked for it, and holds the decoded image until purge() drops it. setEntry() fills the
 * slots and raises maxScale. Every draw call goes through imageForScale(): chooseScale() picks a
 * slot and imageAt() decodes it. Each draw call returns false when it painted nothing.
 * decodeEntry() and adoptImage() let a caller decode outside the layer and store the result only
 * if the slot is still empty.
 */
#include "kit/ArtLayer.h"

#include "kit/PngDecoder.h"

#include <cmath>

namespace vx
{

namespace
{
    // Returned by reference for invalid or missing scales, so the null image must outlive every
    // call; a function-local static does that.
    const juce::Image& nullImage()
    {
        static const juce::Image image;
        return image;
    }

    // Slot 0 is never filled, so only 1 to 3 count as scales.
    bool isValidScale (int scale)    { return scale >= 1 && scale <= ArtLayer::maxSupportedScale; }

    // Written as a negated positive test so that a NaN width or height also counts as empty.
    bool isEmptyArea (juce::Rectangle<float> r)    { return ! (r.getWidth() > 0.0f && r.getHeight() > 0.0f); }

    constexpr int bytesPerPixel = 4;
} // namespace

// Rejected input changes nothing. maxScale only grows, so it always names the largest slot that
// was ever filled.
void ArtLayer::setEntry (int scale, const void* data, int size)
{
    if (! isValidScale (scale) || data == nullptr || size <= 0)
        return;

    auto& entry = entries[(size_t) scale];
    entry.data = data;
    entry.size = size;
    maxScale = juce::jmax (maxScale, scale);
}

int ArtLayer::chooseScale (float pixelScale) const
{
    // maxScale 0 means no entry was ever accepted.
    if (maxScale == 0)
        return 0;

    // Keeps a scale a hair above a whole number (1.0005) on the smaller image.
    constexpr float wholeScaleTolerance = 0.001f;
    // For example, 1.5 gives ceil(1.499) = 2, 2.0005 gives ceil(1.9995) = 2, and 2.01 gives 3.
    const auto wanted = std::ceil (pixelScale - wholeScaleTolerance);

    // Clamped before the conversion so huge or NaN scales stay defined.
    const int want = wanted >= 3.0f ? 3 : (wanted >= 2.0f ? 2 : 1);

    // Larger images are tried first, so the art is shrunk rather than blown up. With only 1x and
    // 3x present, a wanted 2 gives 3; the downward loop is used only when nothing larger exists.
    for (int scale = want; scale <= maxSupportedScale; ++scale)
        if (entries[(size_t) scale].data != nullptr)
            return scale;

    for (int scale = want - 1; scale >= 1; --scale)
        if (entries[(size_t) scale].data != nullptr)
            return scale;

    return 0;
}

const juce::Image& ArtLayer::imageAt (int scale)
{
    if (! isValidScale (scale))
        return nullImage();

    auto& entry = entries[(size_t) scale];

    // Decoding happens on first use. A decode that yields a null image leaves the slot null, so it
    // is tried again on the next call.
    if (entry.image.isNull() && entry.data != nullptr)
        entry.image = PngDecoder::decode (entry.data, (size_t) entry.size);

    return entry.image;
}

const juce::Image& ArtLayer::imageForScale (float pixelScale)
{
    const auto scale = chooseScale (pixelScale);
    return scale == 0 ? nullImage() : imageAt (scale);
}

// Reads only the stored pointer and size and never touches entry.image, so the layer's cached
// state is unchanged.
juce::Image ArtLayer::decodeEntry (int scale) const
{
    if (! isValidScale (scale) || entries[(size_t) scale].data == nullptr)
        return {};

    const auto& entry = entries[(size_t) scale];
    return PngDecoder::decode (entry.data, (size_t) entry.size);
}

void ArtLayer::adoptImage (int scale, const juce::Image& image)
{
    if (! isValidScale (scale) || ! image.isValid())
        return;

    auto& entry = entries[(size_t) scale];

    // An image already in the slot wins, so a later adopt never replaces what imageAt() or an
    // earlier adopt stored.
    if (entry.image.isNull())
        entry.image = image;
}

bool ArtLayer::draw (juce::Graphics& g, juce::Rectangle<float> dest, float pixelScale,
                     juce::RectanglePlacement placement)
{
    if (isEmptyArea (dest))
        return false;

    const auto& image = imageForScale (pixelScale);

    if (image.isNull())
        return false;

    g.drawImage (image, dest, placement);
    return true;
}

bool ArtLayer::drawFrame (juce::Graphics& g, juce::Rectangle<float> dest, float pixelScale,
                          int frameIndex, int frameCount)
{
    if (isEmptyArea (dest) || frameCount < 1)
        return false;

    const auto& image = imageForScale (pixelScale);

    if (image.isNull())
        return false;

    // Frames sit side by side across the image. Integer division means a 302-pixel strip of 4
    // frames gives 75-pixel frames, and its last 2 columns are never drawn.
    const auto frameWidth = image.getWidth() / frameCount;

    // More frames than pixel columns leaves nothing to cut.
    if (frameWidth == 0)
        return false;

    // An out-of-range index is clamped: index 9 of 4 frames draws frame 3, and -1 draws frame 0.
    const auto index = juce::jlimit (0, frameCount - 1, frameIndex);
    const auto frame = image.getClippedImage ({ index * frameWidth, 0, frameWidth, image.getHeight() });
    g.drawImage (frame, dest, juce::RectanglePlacement::stretchToFit);
    return true;
}

bool ArtLayer::drawRotated (juce::Graphics& g, juce::Rectangle<float> dest, float pixelScale, float radians)
{
    if (isEmptyArea (dest))
        return false;

    const auto& image = imageForScale (pixelScale);

    if (image.isNull() || image.getWidth() == 0)
        return false;

    // The scale k comes from the width only, so the drawn height follows the image's own aspect,
    // not dest's height. The steps centre the image on the origin, scale it, turn it about its
    // centre, then move it to dest's centre.
    const auto w = (float) image.getWidth();
    const auto h = (float) image.getHeight();
    const auto k = dest.getWidth() / w;
    const auto transform = juce::AffineTransform::translation (-w / 2.0f, -h / 2.0f)
                               .scaled (k, k)
                               .rotated (radians)
                               .translated (dest.getX() + dest.getWidth() / 2.0f,
                                            dest.getY() + dest.getHeight() / 2.0f);

    // The saved state restores the caller's resampling quality after the draw.
    const juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (image, transform);
    return true;
}

std::pair<int, int> ArtLayer::logicalSize()
{
    if (maxScale == 0)
        return { 0, 0 };

    // This may decode the largest image just to measure it.
    const auto& image = imageAt (maxScale);

    if (image.isNull())
        return { 0, 0 };

    // For example, a 3x image of 300 x 150 gives 100 x 50.
    return { image.getWidth() / maxScale, image.getHeight() / maxScale };
}

juce::int64 ArtLayer::purge()
{
    juce::int64 released = 0;

    for (auto& entry : entries)
    {
        // Only valid images are counted, at 4 bytes per pixel. Every slot is cleared whatever it
        // held.
        if (entry.image.isValid())
            released += (juce::int64) entry.image.getWidth() * entry.image.getHeight() * bytesPerPixel;

        entry.image = {};
    }

    return released;
}

} // namespace vx
