/*
 * Paints a readout box with its text and keeps the accessible description in step with that text.
 * setText builds the description from the title and the spoken or shown text; it notifies
 * accessibility clients and repaints only when the text or the description has changed. setDim
 * likewise repaints only on a change. paint frames the readout with the art set's bezel, or with
 * the vector box when there is neither a bezel nor a panel, then draws the text in glyphs inside a
 * centred band.
 */
#include "kit/ValueWindow.h"

#include "kit/ArtSet.h"
#include "kit/GlyphText.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"

namespace vx
{

namespace
{
constexpr float boxCornerSize = 4.0f;
// These are fractions of the width: the text band starts 6% in and spans 88%, which leaves 6% free
// on the right.
constexpr float textSideInset = 0.06f;
constexpr float textWidthShare = 0.88f;
} // namespace

ValueWindow::ValueWindow (const juce::String& title)
{
    setTitle (title);
    setInterceptsMouseClicks (true, false);
}

ValueWindow::~ValueWindow() = default;

void ValueWindow::setText (const juce::String& newText, const juce::String& spokenText)
{
    const auto description = getTitle() + ": " + (spokenText.isNotEmpty() ? spokenText : newText);

    // The description is compared as well, so a change in the spoken text alone still notifies,
    // even when the shown text is unchanged.
    if (newText == text && description == getDescription())
        return;

    text = newText;
    setDescription (description);

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    repaint();
}

void ValueWindow::setDim (bool shouldBeDim)
{
    if (dim == shouldBeDim)
        return;

    dim = shouldBeDim;
    repaint();
}

void ValueWindow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto pixelScale = art != nullptr ? art->pixelScale (g) : 1.0f;

    const auto bezelDrawn = art != nullptr && art->bezel != nullptr
                            && art->bezel->draw (g, bounds, pixelScale, juce::RectanglePlacement::stretchToFit);

    // Over a panel the readout sits on the face itself, so only a bezel may frame it.
    if (! bezelDrawn && (art == nullptr || art->panel == nullptr))
        LookAndFeel::drawReadoutBox (g, bounds, boxCornerSize);

    if (text.isEmpty())
        return;

    // With textHeight 0.62 and a height of 50, the band is 31 high and starts 9.5 below the top,
    // which centres it vertically.
    const juce::Rectangle<float> textArea (bounds.getX() + textSideInset * bounds.getWidth(),
                                           bounds.getY() + (1.0f - textHeight) * bounds.getHeight() / 2.0f,
                                           juce::jmax (textWidthShare * bounds.getWidth(), 0.0f),
                                           juce::jmax (textHeight * bounds.getHeight(), 0.0f));

    // A default ArtSet stands in when art is null, because drawGlyphText takes a reference.
    static const ArtSet noArt;
    drawGlyphText (g, art != nullptr ? *art : noArt, text, textArea, juce::Justification::centred,
                   pixelScale, dim ? Palette::muted : Palette::cream);
}

std::unique_ptr<juce::AccessibilityHandler> ValueWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}

} // namespace vx
