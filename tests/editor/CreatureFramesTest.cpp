/*
 * Checks CreatureFrames, which turns a source image and an affine transform into a Placement
 * holding an image and an integer origin, against drawing the same transform directly with
 * juce::Graphics. drawn() renders either way onto a transparent 200 x 200 canvas. covered()
 * reduces the result to the box of pixels with alpha of at least 0x80, so the two paths are
 * compared edge by edge within one pixel. The second test checks how frames are reused: size()
 * counts stored frames, moving the same scaled shape adds none, and clear() empties them.
 */
#include "editor/CreatureFrames.h"

#include <gtest/gtest.h>

namespace
{
// A 40 x 20 opaque red block.
juce::Image block()
{
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (image);
    // The constructor's last argument clears the image to transparent, and this fill then makes
    // every pixel opaque, so covered() of the untransformed block is exactly 40 x 20.
    g.fillAll (juce::Colours::red);
    return image;
}

// The smallest rectangle holding every pixel at least half covered.
juce::Rectangle<int> covered (const juce::Image& image)
{
    // An all-transparent image leaves the box empty, which the first test rejects through
    // ASSERT_FALSE on the exact result.
    juce::Rectangle<int> box;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() >= 0x80)
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
    return box;
}

// With null frames this draws the exact transform as the reference. Otherwise it draws the placed
// image at its integer origin with no further transform, and leaves the canvas blank when place()
// fails.
juce::Image drawn (CreatureFrames* frames, const juce::Image& source, const juce::AffineTransform& transform)
{
    juce::Image canvas (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (canvas);
    CreatureFrames::Placement frame;
    if (frames != nullptr)
    {
        if (frames->place (source, transform, frame))
            g.drawImageAt (frame.image, frame.origin.getX(), frame.origin.getY());
    }
    else
        g.drawImageTransformed (source, transform, false);
    return canvas;
}
} // namespace

TEST (CreatureFrames, DrawsWithinAPixelOfTheExactTransform)
{
    const auto source = block();
    CreatureFrames frames;

    // A pure fractional shift, a non-uniform scale with a fractional shift, and a small rotation
    // about (20, 10) followed by a scale and a shift, so the origin has to carry sub-pixel
    // offsets.
    const juce::AffineTransform cases[] = {
        juce::AffineTransform::translation (30.3f, 40.6f),
        juce::AffineTransform::scale (1.5f, 1.4f).translated (50.5f, 60.25f),
        juce::AffineTransform::rotation (0.03f, 20.0f, 10.0f).scaled (0.75f).translated (70.7f, 20.2f),
    };

    for (const auto& transform : cases)
    {
        const auto exact = covered (drawn (nullptr, source, transform));
        const auto framed = covered (drawn (&frames, source, transform));
        ASSERT_FALSE (exact.isEmpty());
        // Each edge is checked on its own, so a box one pixel wider on both sides still passes.
        EXPECT_LE (std::abs (framed.getX() - exact.getX()), 1);
        EXPECT_LE (std::abs (framed.getY() - exact.getY()), 1);
        EXPECT_LE (std::abs (framed.getRight() - exact.getRight()), 1);
        EXPECT_LE (std::abs (framed.getBottom() - exact.getBottom()), 1);
    }
}

TEST (CreatureFrames, AShapeIsResampledOnceWhereverItMoves)
{
    const auto source = block();
    CreatureFrames frames;

    const auto first = drawn (&frames, source, juce::AffineTransform::scale (1.5f).translated (10.0f, 10.0f));
    const auto moved = drawn (&frames, source, juce::AffineTransform::scale (1.5f).translated (60.0f, 90.0f));
    EXPECT_EQ (frames.size(), 1);
    // Both shifts are whole pixels and differ by (50, 80), so the reused frame must cover exactly
    // the same pixels moved by that amount.
    EXPECT_EQ (covered (moved), covered (first).translated (50, 80));

    // Scale 1.6 differs from the stored 1.5, so a second frame is made.
    drawn (&frames, source, juce::AffineTransform::scale (1.6f).translated (10.0f, 10.0f));
    EXPECT_EQ (frames.size(), 2);

    frames.clear();
    EXPECT_EQ (frames.size(), 0);

    CreatureFrames::Placement frame;
    // An empty source with the identity transform has nothing to place, so place() reports false.
    EXPECT_FALSE (frames.place ({}, {}, frame));
}
