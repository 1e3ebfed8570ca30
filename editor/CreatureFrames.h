#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** The creatures' pictures, each turn and pulse of the motion resampled once and then placed on
    whole physical pixels on every tick: a tick then costs a copy, not a resampling of the art.
    Turns and pulses are told apart to a thousandth of a pixel per pixel, so a frame sits within a
    pixel of where the exact transform would draw it.
*/
class CreatureFrames
{
public:
    /** A resampled picture (premultiplied ARGB) and the physical pixel of its top-left corner. */
    struct Placement
    {
        juce::Image image;
        juce::Point<int> origin;
    };

    /** The frame of the image through the transform (image pixels to physical pixels); false when
        the image is null or the transform shrinks it to nothing.
    */
    bool place (const juce::Image& image, const juce::AffineTransform& imageToPixels, Placement& out);

    /** Drops every frame, as when the editor's size changes. */
    void clear();

    int size() const noexcept { return (int) frames.size(); }

private:
    struct Frame
    {
        const void* source = nullptr;
        std::array<int, 4> shape {};
        juce::Rectangle<int> area;
        juce::Image image;
    };

    const Frame& frameFor (const juce::Image& image, const std::array<int, 4>& shape);

    std::vector<Frame> frames;
};
