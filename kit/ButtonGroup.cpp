#include "kit/ButtonGroup.h"

#include "kit/ControlParameterIndex.h"
#include "kit/RadioGroupIdCounter.h"

namespace vx
{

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

    const auto choices = parameter->getAllValueStrings();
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

void ButtonGroup::buttonClicked (int index)
{
    // A radio click also reports the button it switched off; only the one left on speaks.
    if (attachment != nullptr && buttons[index]->getToggleState())
        attachment->setValueAsCompleteGesture ((float) index);
}

void ButtonGroup::parameterChanged (float choiceIndex)
{
    const auto chosen = juce::roundToInt (choiceIndex);

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (i == chosen, juce::dontSendNotification);
}

} // namespace vx
