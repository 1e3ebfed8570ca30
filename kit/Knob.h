#pragma once

#include "kit/ValueWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vx
{

struct ArtSet;

/** A rotary control for one parameter with a title label and a value readout shown on hover.
    Without art it is a plain JUCE rotary slider with its title above and a text box below; given
    an art set that holds its knob layer, it draws that layer over the manifest's angle range.
*/
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& title);
    ~Knob() override;

    /** Borrows the art set (not owned) and names the layer the knob draws. */
    void setArt (ArtSet* newArt, const juce::String& layerName);
    void setLabelVisible (bool shouldBeVisible);
    void setHoverReadout (bool allowed);

    bool hasArtLayer() const;

    /** Refreshes the readout's text and description while the readout is active. */
    void updateReadout();

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void resized() override;

    juce::Slider slider;

private:
    void applyRotaryRange();

    juce::Label label;
    ValueWindow valueWindow { "Value" };
    ArtSet* art = nullptr;
    bool hoverReadoutActive = false;
    bool hoverReadoutAllowed = true;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace vx
