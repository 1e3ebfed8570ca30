/*
 * Draws the translucent rounded outline that marks keyboard focus, inset from a control's bounds
 * so the whole stroke stays inside them.
 */
#include "editor/FocusRing.h"

const juce::Colour focusRing { 0xfff2e6c8 };

namespace
{
constexpr float ringInset = 1.5f;
constexpr float ringCorner = 4.0f;
constexpr float ringThickness = 2.0f;
constexpr float ringAlpha = 0.85f;
} // namespace

void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> localBounds)
{
    g.setColour (focusRing.withAlpha (ringAlpha));
    g.drawRoundedRectangle (localBounds.reduced (ringInset), ringCorner, ringThickness);
}
