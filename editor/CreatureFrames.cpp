/*
 * Keeps resampled copies of creature images, keyed by the image's pixel data and by the
 * transform's linear part rounded to 1/1024 steps, so that place only adds a rounded translation
 * to a stored frame. frameFor searches the stored frames, and on a miss draws a new ARGB frame
 * sized to the transformed bounds; once 256 frames are held it drops them all. place gives false
 * for a null image or for a shape whose frame came out empty.
 */
#include "editor/CreatureFrames.h"

#include <algorithm>
#include <cmath>

namespace
{
// Steps of the transform's linear part: 1/1024 moves the far edge of a 400-pixel image by less
// than half a pixel.
constexpr float shapeSteps = 1024.0f;

// A cycle of the motion holds a few dozen shapes; far more means the frames are stale.
constexpr size_t maximumFrames = 256;

// The frame is drawn through this rounded shape with no translation, so every transform that
// rounds to the same four steps shares one picture.
juce::AffineTransform linearPart (const std::array<int, 4>& shape)
{
    return { (float) shape[0] / shapeSteps, (float) shape[1] / shapeSteps, 0.0f,
             (float) shape[2] / shapeSteps, (float) shape[3] / shapeSteps, 0.0f };
}
} // namespace

bool CreatureFrames::place (const juce::Image& image, const juce::AffineTransform& imageToPixels, Placement& out)
{
    if (image.isNull())
        return false;

    // Example: mat00 = 1.2504 gives 1280.4, rounded to 1280, which is drawn as exactly 1.25.
    const std::array<int, 4> shape { juce::roundToInt (imageToPixels.mat00 * shapeSteps), juce::roundToInt (imageToPixels.mat01 * shapeSteps),
                                     juce::roundToInt (imageToPixels.mat10 * shapeSteps), juce::roundToInt (imageToPixels.mat11 * shapeSteps) };
    const auto& frame = frameFor (image, shape);

    if (frame.image.isNull())
        return false;

    out.image = frame.image;
    // The exact translation is rounded to whole pixels and then offset by the frame's corner,
    // which can be negative when the shape rotates or flips the image.
    out.origin = { juce::roundToInt (imageToPixels.mat02) + frame.area.getX(),
                   juce::roundToInt (imageToPixels.mat12) + frame.area.getY() };
    return true;
}

const CreatureFrames::Frame& CreatureFrames::frameFor (const juce::Image& image, const std::array<int, 4>& shape)
{
    const auto* source = image.getPixelData();
    // The key is the pixel data pointer, so images sharing one pixel buffer share their frames;
    // the search is linear over at most 256 entries.
    const auto found = std::find_if (frames.begin(), frames.end(),
                                     [source, &shape] (const Frame& f) { return f.source == source && f.shape == shape; });
    if (found != frames.end())
        return *found;

    // Everything is dropped at once, not one entry. The returned reference points into the vector
    // and lasts only until the next push_back, so place copies the image out straight away.
    if (frames.size() >= maximumFrames)
        frames.clear();

    const auto linear = linearPart (shape);
    Frame frame { source, shape, image.getBounds().toFloat().transformedBy (linear).getSmallestIntegerContainer(), {} };

    // An empty area is still stored, with a null image, so the same shape is not measured again
    // and place returns false for it.
    if (! frame.area.isEmpty())
    {
        frame.image = juce::Image (juce::Image::ARGB, frame.area.getWidth(), frame.area.getHeight(), true);
        juce::Graphics g (frame.image);
        // Shifting by the area's corner puts the transformed picture at the frame's (0, 0); false
        // draws the image's own colours rather than filling its alpha with the brush.
        g.drawImageTransformed (image, linear.translated ((float) -frame.area.getX(), (float) -frame.area.getY()), false);
    }

    frames.push_back (std::move (frame));
    return frames.back();
}

void CreatureFrames::clear()
{
    frames.clear();
}
