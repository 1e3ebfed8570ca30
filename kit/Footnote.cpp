/*
 * Draws the standalone application's legal footnote, centred in a strip along the bottom of an
 * area.
 */
#include "kit/Footnote.h"

#include "kit/Fonts.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vx
{

namespace
{
constexpr float footnoteFontHeight = 11.0f;
constexpr int sideInset = 16;
constexpr int verticalInset = 6;
constexpr int stripHeight = 30;
constexpr int maximumLines = 2;
constexpr float minimumHorizontalScale = 0.9f;

// The product and maker names come from the plug-in build's macros, joined to the rest by
// string-literal concatenation.
const char* const footnoteText = JucePlugin_Name " is offered free of charge by " JucePlugin_Manufacturer
                                 ", as is and without warranty of any kind. "
                                 "Other product names are trademarks of their owners.";
} // namespace

void drawFootnote (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    // Every other wrapper type returns before drawing, so a plug-in in a host shows no footnote.
    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_Standalone)
        return;

    g.setColour (colour);
    g.setFont (plainFont (footnoteFontHeight));

    // After insets of 16 and 6 pixels, the bottom 30 pixels hold up to two lines, squeezed to no
    // less than 90% width before truncating.
    const auto strip = area.reduced (sideInset, verticalInset).removeFromBottom (stripHeight);
    g.drawFittedText (footnoteText, strip, juce::Justification::centred, maximumLines, minimumHorizontalScale);
}

} // namespace vx
