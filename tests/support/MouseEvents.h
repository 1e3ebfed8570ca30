/*
 * Builds a juce::MouseEvent by hand for tests that call a component's mouse callbacks directly,
 * without a window. The event holds the left button, uses the component as both event and origin
 * component, counts one click, and uses one timestamp for both the event and the press.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A left-button mouse event on a component, for handing straight to its mouse callbacks.
inline juce::MouseEvent leftMouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::Point<float> downPosition = {}, bool dragged = false)
{
    // One timestamp is used for both times, so the event never looks like it came after a delay.
    const auto now = juce::Time::getCurrentTime();
    // With the default arguments the press was at the component's origin and the event is not a
    // drag.
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             downPosition,
             now,
             1,
             dragged };
}
