/*
 * Draws a horizontal meter: a background from the art set or a boxed vector look, a bar filled
 * from the left or out from the centre, and up to four thin vertical marks over it. Setters clamp
 * their input to 0..1 and repaint; the static geometry helpers compute the same rectangles paint
 * uses.
 */
#include "kit/Lane.h"

#include "kit/ArtSet.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"

#include <cmath>

namespace vx
{

namespace
{
    constexpr float insetRatio = 0.22f;
    constexpr float smallestVisibleChange = 0.002f;
    constexpr float markWidth = 2.0f;
    constexpr float cornerSize = 3.0f;

    // NaN would reach the rasteriser as a coordinate; treat it as empty.
    float unitRange (float x)
    {
        return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x);
    }
} // namespace

Lane::Lane (const juce::String& title)
    : colour (Palette::accent)
{
    setTitle (title);
    setInterceptsMouseClicks (true, false);
}

Lane::~Lane() = default;

void Lane::setValue (float newValue, const juce::String& text)
{
    const auto clamped = unitRange (newValue);

    // The comparison is with the stored value, so tiny steps are dropped but a slow drift still
    // lands once it totals 0.002.
    if (std::abs (clamped - value) < smallestVisibleChange && text.isEmpty())
        return;

    value = clamped;

    if (text.isNotEmpty())
        setDescription (getTitle() + ": " + text);

    repaint();
}

void Lane::setMark (int index, float position, juce::Colour markColour, const juce::String& label)
{
    if (! juce::isPositiveAndBelow (index, numMarks))
        return;

    marks[(size_t) index] = { unitRange (position), markColour, label, true };
    repaint();
}

void Lane::clearMarks()
{
    marks.fill ({});
    repaint();
}

juce::Rectangle<float> Lane::innerArea (juce::Rectangle<float> bounds)
{
    const auto inset = insetRatio * bounds.getHeight();

    // For 200 by 20 the inset is 4.4 on each side, giving 191.2 by 11.2; sizes stop at zero when
    // the lane is narrower than two insets.
    return { bounds.getX() + inset,
             bounds.getY() + inset,
             juce::jmax (bounds.getWidth() - 2.0f * inset, 0.0f),
             juce::jmax (bounds.getHeight() - 2.0f * inset, 0.0f) };
}

juce::Rectangle<float> Lane::barArea (juce::Rectangle<float> inner, float value, bool centred)
{
    if (! centred)
        return inner.withWidth (juce::jmax (value * inner.getWidth(), 0.0f));

    const auto centre = inner.getX() + inner.getWidth() / 2.0f;
    const auto offset = (value - 0.5f) * inner.getWidth();

    // Centred, the bar runs from the middle toward the value: on width 100 from x 0, 0.25 covers
    // 25..50, 0.75 covers 50..75 and 0.5 is empty.
    return inner.withX (juce::jmin (centre + offset, centre)).withWidth (std::abs (offset));
}

juce::Rectangle<float> Lane::markArea (juce::Rectangle<float> bounds, juce::Rectangle<float> inner,
                                       float position)
{
    // The mark is centred on its position, so at 0 or 1 it sticks out half its width past the
    // inner area.
    return { inner.getX() + position * inner.getWidth() - markWidth / 2.0f,
             bounds.getY(), markWidth, bounds.getHeight() };
}

void Lane::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    drawBackground (g, bounds);

    const auto inner = innerArea (bounds);

    // The background is already drawn, so an empty inner area skips only the bar and marks.
    if (inner.isEmpty())
        return;

    g.setColour (colour);
    g.fillRect (barArea (inner, value, centred));

    for (const auto& mark : marks)
    {
        if (mark.visible)
        {
            g.setColour (mark.colour);
            g.fillRect (markArea (bounds, inner, mark.position));
        }
    }
}

void Lane::drawBackground (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    if (art != nullptr)
    {
        // A bezel that fails to draw falls through to the panel check.
        if (art->bezel != nullptr
             && art->bezel->draw (g, bounds, art->pixelScale (g), juce::RectanglePlacement::stretchToFit))
            return;

        // Over a painted panel the lane stays bare.
        if (art->panel != nullptr)
            return;
    }

    LookAndFeel::drawReadoutBox (g, bounds, cornerSize);
}

std::unique_ptr<juce::AccessibilityHandler> Lane::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}

} // namespace vx
