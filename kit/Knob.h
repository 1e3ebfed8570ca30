#pragma once

#include "kit/ValueWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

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

    void paintOverChildren (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void resized() override;

    /** The knob's slider. Accessibility clients hear its component help text (JUCE's own slider
        reports the tooltip); each arrow-key step is one complete gesture for the host.
    */
    struct Dial : public juce::Slider
    {
        Dial();
        ~Dial() override;

        bool keyPressed (const juce::KeyPress& key) override;
        void focusGained (FocusChangeType cause) override;
        void focusLost (FocusChangeType cause) override;
        void startedDragging() override;
        void stoppedDragging() override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        bool dragging = false;

        JUCE_DECLARE_NON_COPYABLE (Dial)
    };

    Dial slider;

    /** Draws the focus ring over the knob's bounds while the keyboard has brought the slider the focus; none
        is drawn while it is empty.
    */
    std::function<void (juce::Graphics&, juce::Rectangle<float>)> drawFocusRing;

private:
    void applyRotaryRange();

    juce::Label label;
    ValueWindow valueWindow { "Value" };
    ArtSet* art = nullptr;
    bool hoverReadoutActive = false;
    bool hoverReadoutAllowed = true;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace vx
