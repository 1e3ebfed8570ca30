#pragma once

#include "kit/ArtButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vx
{

struct ArtSet;

/** A row, or column, of radio buttons for one choice parameter of the tree: one art button per
    choice, or per step of an integer parameter. Clicks reach the parameter as one complete
    gesture each, and the buttons show only what the parameter reports back.
*/
class ButtonGroup : public juce::Component
{
public:
    /** A parameter id the tree lacks gives an empty, inert group. */
    ButtonGroup (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::String& title);
    ~ButtonGroup() override;

    /** Stacks the buttons top to bottom even when the group is wider than it is tall. */
    void setVertical (bool shouldBeVertical);

    /** Not owned; the owner keeps it alive while the buttons can paint. */
    void setArt (const ArtSet* newArt);

    /** Sets the help text on the group and on each of its buttons. */
    void setHelpText (const juce::String& text);

    int getNumButtons() const noexcept { return buttons.size(); }
    ArtButton* getButton (int index) const noexcept { return buttons[index]; }

    void resized() override;

private:
    float valueOfButton (int index) const;
    int buttonOfValue (float value) const;
    void buttonClicked (int index);
    void parameterChanged (float value);

    juce::RangedAudioParameter* parameter = nullptr;
    juce::OwnedArray<ArtButton> buttons;
    // Declared after the buttons so it lets go of the parameter before they are deleted.
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool vertical = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonGroup)
};

} // namespace vx
