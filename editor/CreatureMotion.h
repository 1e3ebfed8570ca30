#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The creatures' paths as functions of time, in design pixels, and the rectangle arithmetic of
    their repaints. Each transform maps a creature's layout rectangle to where it is shown at time
    t (seconds); both are the identity at t = 0.
*/
namespace CreatureMotion
{
/** Vertical offsets of the rattail's successive crossings, design pixels, taken in turn. */
extern const std::array<float, 4> rattailLanes;

/** A slow pulse about a point near the bell's top and a wandering drift. False for an empty rectangle. */
bool jellyfishTransform (juce::Rectangle<float> layout, double t, juce::AffineTransform& out);

/** Right-to-left crossings, one lane each, with a pause off screen between them. False while off
    screen or for an empty rectangle.
*/
bool rattailTransform (juce::Rectangle<float> layout, double t, juce::AffineTransform& out);

/** The parts of area outside hole, as up to four bands (top, bottom, left, right); returns how many
    were written. An area that the hole misses or only touches is written whole.
*/
int subtractRectangle (juce::Rectangle<int> area, juce::Rectangle<int> hole, std::array<juce::Rectangle<int>, 4>& out);

/** The smallest integer rectangle containing r, each edge held within the int range. */
juce::Rectangle<int> smallestContainer (juce::Rectangle<float> r);
} // namespace CreatureMotion
