/*
 * Draws a four-state indicator light and keeps its accessible description in step. setState
 * changes state and description together, tells accessibility clients and repaints; paint first
 * tries the art set's lamp frames through drawArt and otherwise draws a vector disc whose geometry
 * comes from vectorShape and colour from colourForState.
 */
#include "kit/Lamp.h"

#include "kit/ArtSet.h"
#include "kit/Palette.h"

namespace vx
{

namespace
{
    constexpr int defaultLampFrames = 3;
    constexpr int otherStateFrame = 3;

    constexpr float bodyInset = 0.12f;
    constexpr float bodyDiameter = 0.76f;
    constexpr float haloGrowth = 0.14f;
    constexpr float haloAlpha = 0.25f;
    constexpr float rimThicknessRatio = 0.06f;
    constexpr float minRimThickness = 1.0f;
    constexpr float rimAlpha = 0.6f;

    juce::String descriptionFor (const juce::String& title, const juce::String& text)
    {
        return title + ": " + (text.isNotEmpty() ? text : juce::String ("off"));
    }
} // namespace

Lamp::Lamp (const juce::String& title)
{
    setTitle (title);
    setDescription (descriptionFor (title, {}));
    setInterceptsMouseClicks (false, false);
}

Lamp::~Lamp() = default;

void Lamp::setState (int newState, const juce::String& text)
{
    const auto newDescription = descriptionFor (getTitle(), text);

    // With nothing changed no accessibility event or repaint goes out; a new text with the same
    // state still counts as a change.
    if (newState == state && newDescription == getDescription())
        return;

    state = newState;
    setDescription (newDescription);

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    repaint();
}

Lamp::Shape Lamp::vectorShape (juce::Rectangle<float> bounds)
{
    const auto d = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto diameter = bodyDiameter * d;

    Shape shape;
    // For bounds 100 by 50, d is 50: the body is 38 wide at (31, 6), the halo 52 wide at (24, -1)
    // and the rim 3 thick, so the halo reaches 0.02·d past the square.
    shape.body = { bounds.getX() + (bounds.getWidth() - d) / 2.0f + bodyInset * d,
                   bounds.getY() + (bounds.getHeight() - d) / 2.0f + bodyInset * d,
                   diameter, diameter };
    shape.halo = shape.body.expanded (haloGrowth * d);
    shape.rimThickness = juce::jmax (rimThicknessRatio * d, minRimThickness);
    return shape;
}

juce::Colour Lamp::colourForState (int state)
{
    switch (state)
    {
        case 0:  return Palette::edge;
        case 1:  return Palette::amber;
        case 2:  return Palette::green;
        default: return Palette::accent;
    }
}

void Lamp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (drawArt (g, bounds))
        return;

    const auto shape = vectorShape (bounds);
    const auto colour = colourForState (state);

    g.setColour (colour);
    g.fillEllipse (shape.body);

    // Only a lit lamp gets the halo, laid after the body as a faint wash over it.
    if (state != 0)
    {
        g.setColour (colour.withAlpha (haloAlpha));
        g.fillEllipse (shape.halo);
    }

    g.setColour (Palette::ink.withAlpha (rimAlpha));
    g.drawEllipse (shape.body, shape.rimThickness);
}

bool Lamp::drawArt (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    if (art == nullptr || art->lamp == nullptr)
        return false;

    const auto frames = art->manifest.frameCount ("lamp", defaultLampFrames);
    // States 0 to 2 use their own frame and every other state frame 3; the jmin keeps it inside
    // the strip, so with three frames those states reuse frame 2.
    const auto frame = (state >= 0 && state < otherStateFrame) ? state : otherStateFrame;

    return art->lamp->drawFrame (g, bounds, art->pixelScale (g), juce::jmin (frame, frames - 1), frames);
}

std::unique_ptr<juce::AccessibilityHandler> Lamp::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}

} // namespace vx
