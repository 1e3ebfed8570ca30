/*
 * Paints a text button from art when its art set provides a button layer, and otherwise falls back
 * to the stock TextButton drawing. With art, a frame is chosen from the pressed-or-toggled and
 * hover states. Then a frame of the words layer, chosen through setWordFrame, or the caption in
 * glyph text is drawn on top.
 */
#include "kit/ArtButton.h"

#include "kit/ArtSet.h"
#include "kit/GlyphText.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"

namespace vx
{

namespace
{
    constexpr int defaultButtonFrames = 2;

    constexpr float captionSideInset = 0.1f;
    constexpr float captionTopInset = 0.3f;
    constexpr float captionWidth = 0.8f;
    constexpr float captionHeight = 0.4f;

    // The fractions are of the button's size: a 100×50 button gets an 80×20 caption area at (10,
    // 15), and sizes never go negative.
    juce::Rectangle<float> captionArea (juce::Rectangle<float> bounds)
    {
        return { bounds.getX() + captionSideInset * bounds.getWidth(),
                 bounds.getY() + captionTopInset * bounds.getHeight(),
                 juce::jmax (captionWidth * bounds.getWidth(), 0.0f),
                 juce::jmax (captionHeight * bounds.getHeight(), 0.0f) };
    }
} // namespace

ArtButton::ArtButton (const juce::String& caption)
    : juce::TextButton (caption)
{
    // Title and description give accessibility clients the caption.
    setTitle (caption);
    setDescription (caption);
}

ArtButton::~ArtButton() = default;

void ArtButton::setWordFrame (int index, int frames)
{
    wordIndex = index;
    wordFrames = frames;
    repaint();
}

void ArtButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (art == nullptr || art->button == nullptr)
    {
        juce::TextButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    const auto pixelScale = art->pixelScale (g);
    // The frame count comes from the art's manifest, and is 2 when the manifest names none.
    const auto frames = art->manifest.frameCount ("button", defaultButtonFrames);

    const auto frame = LookAndFeel::buttonArtFrame (frames, shouldDrawButtonAsDown || getToggleState(),
                                                    shouldDrawButtonAsHighlighted);
    // Art that fails to decode leaves the background the look-and-feel gives a plain button.
    if (! art->button->drawFrame (g, bounds, pixelScale, frame, frames))
        getLookAndFeel().drawButtonBackground (g, *this,
                                               findColour (getToggleState() ? buttonOnColourId : buttonColourId),
                                               shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    // A negative index or zero frames turns the words layer off, as does art without that layer,
    // so the caption is drawn instead.
    if (wordIndex >= 0 && wordFrames > 0)
    {
        if (auto* words = art->findLayer ("words"))
        {
            words->drawFrame (g, bounds, pixelScale, wordIndex, wordFrames);
            return;
        }
    }

    // The caption colour follows the toggle state only, so a press alone doesn't flash it.
    drawGlyphText (g, *art, getButtonText(), captionArea (bounds), juce::Justification::centred, pixelScale,
                   getToggleState() ? Palette::ink : Palette::cream);
}

} // namespace vx
