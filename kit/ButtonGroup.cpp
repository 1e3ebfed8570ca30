#include "kit/ButtonGroup.h"

#include "kit/ControlParameterIndex.h"
#include "kit/RadioGroupIdCounter.h"

namespace vx
{

namespace
{
    // More steps than this make a continuous parameter, which no row of buttons can show.
    constexpr int maxDerivedChoices = 64;
    constexpr int maxValueTextLength = 1024;

    // Step i of n as a normalised value, as JUCE lists a discrete parameter's value strings.
    float normalisedStep (int index, int numSteps)
    {
        return numSteps > 1 ? (float) index / (float) (numSteps - 1) : 0.0f;
    }

    // JUCE lists value strings only for discrete parameters; an integer parameter, which JUCE 7
    // doesn't mark discrete, gets one per step the same way.
    juce::StringArray choicesOf (const juce::RangedAudioParameter& parameter)
    {
        auto choices = parameter.getAllValueStrings();

        if (! choices.isEmpty() || parameter.isDiscrete())
            return choices;

        const auto numSteps = parameter.getNumSteps();

        if (numSteps < 1 || numSteps > maxDerivedChoices)
            return {};

        for (int i = 0; i < numSteps; ++i)
            choices.add (parameter.getText (normalisedStep (i, numSteps), maxValueTextLength));

        return choices;
    }
} // namespace

ButtonGroup::ButtonGroup (juce::AudioProcessorValueTreeState& tree,
                          const juce::String& parameterID,
                          const juce::String& title)
{
    setTitle (title);
    setDescription (title);
    // Its buttons form one unit for focus traversal and accessibility navigation.
    setFocusContainerType (FocusContainerType::focusContainer);

    parameter = tree.getParameter (parameterID);

    if (parameter == nullptr)
        return;

    // On the group rather than the buttons: the host resolves any button to its nearest marked parent.
    setControlParameterIndex (*this, parameter);

    const auto choices = choicesOf (*parameter);
    const auto numChoices = choices.size();
    const auto radioGroupId = nextRadioGroupId();

    for (int i = 0; i < numChoices; ++i)
    {
        auto* button = buttons.add (std::make_unique<ArtButton> (choices[i]));
        button->setDescription (title + ": " + choices[i]);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (radioGroupId, juce::dontSendNotification);

        auto edges = 0;

        if (i < numChoices - 1)
            edges |= juce::Button::ConnectedOnRight;

        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;

        button->setConnectedEdges (edges);
        button->onClick = [this, i] { buttonClicked (i); };
        addAndMakeVisible (button);
    }

    attachment = std::make_unique<juce::ParameterAttachment> (*parameter,
                                                              [this] (float value) { parameterChanged (value); },
                                                              tree.undoManager);
    attachment->sendInitialUpdate();
}

ButtonGroup::~ButtonGroup() = default;

void ButtonGroup::setVertical (bool shouldBeVertical)
{
    vertical = shouldBeVertical;
    resized();
}

void ButtonGroup::setArt (const ArtSet* newArt)
{
    for (auto* button : buttons)
    {
        button->art = newArt;
        button->repaint();
    }
}

void ButtonGroup::setHelpText (const juce::String& text)
{
    juce::Component::setHelpText (text);

    for (auto* button : buttons)
        button->setHelpText (text);
}

void ButtonGroup::resized()
{
    if (buttons.isEmpty())
        return;

    auto area = getLocalBounds();
    const auto stacked = vertical || getHeight() > getWidth();
    const auto numButtons = buttons.size();

    // Each button takes its share of what is left, so the rounding leftovers go to the later ones.
    for (int i = 0; i < numButtons; ++i)
    {
        const auto size = (stacked ? area.getHeight() : area.getWidth()) / (numButtons - i);
        buttons[i]->setBounds (stacked ? area.removeFromTop (size) : area.removeFromLeft (size));
    }
}

// Button i stands for the parameter's i-th step.
float ButtonGroup::valueOfButton (int index) const
{
    return parameter->convertFrom0to1 (normalisedStep (index, buttons.size()));
}

int ButtonGroup::buttonOfValue (float value) const
{
    const auto lastIndex = buttons.size() - 1;
    return juce::roundToInt (parameter->convertTo0to1 (value) * (float) lastIndex);
}

void ButtonGroup::buttonClicked (int index)
{
    // A radio click also reports the button it switched off; only the one left on speaks.
    if (attachment != nullptr && buttons[index]->getToggleState())
        attachment->setValueAsCompleteGesture (valueOfButton (index));
}

void ButtonGroup::parameterChanged (float value)
{
    const auto chosen = buttonOfValue (value);

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (i == chosen, juce::dontSendNotification);
}

} // namespace vx
