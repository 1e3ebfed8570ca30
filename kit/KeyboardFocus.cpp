#include "kit/KeyboardFocus.h"

namespace vx
{

namespace
{
const juce::Identifier fromKeyboard { "vxFocusFromKeyboard" };
} // namespace

void KeyboardFocus::gained (juce::Component& control, juce::Component::FocusChangeType cause)
{
    // Given back directly, the focus keeps what it was: a window that regains the focus returns it
    // to the control that had it, ring and all.
    if (cause == juce::Component::focusChangedByTabKey)
        control.getProperties().set (fromKeyboard, true);
    else if (cause == juce::Component::focusChangedByMouseClick)
        control.getProperties().remove (fromKeyboard);
}

void KeyboardFocus::lost (juce::Component& control)
{
    // Kept while no control has the focus (the window lost it), for when it comes back.
    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
        control.getProperties().remove (fromKeyboard);
}

bool KeyboardFocus::showsRing (const juce::Component& control)
{
    return control.hasKeyboardFocus (false) && (bool) control.getProperties().getWithDefault (fromKeyboard, false);
}

KeyboardFocus::ClickWatch::ClickWatch (juce::Component& watched) : component (watched)
{
    component.addMouseListener (this, true);
}

KeyboardFocus::ClickWatch::~ClickWatch()
{
    component.removeMouseListener (this);
}

void KeyboardFocus::ClickWatch::mouseDown (const juce::MouseEvent&)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || ! (focused == &component || component.isParentOf (focused)) || ! showsRing (*focused))
        return;

    // The press counts as the mouse giving the focus to the control that holds it: the control
    // forgets the keyboard and redraws as it does for any focus change.
    focused->focusGained (juce::Component::focusChangedByMouseClick);
}

} // namespace vx
