/*
 * Puts a component in a real desktop window and feeds input through the window's peer, as the
 * operating system would. Every mouse event goes through send, which moves a private clock forward
 * so JUCE's click timing is predictable: each press comes 2000 ms after the event before it, and
 * each later event 20 ms after the one before. focus retries until the window manager has mapped
 * the window.
 */
#include "support/TestWindow.h"

namespace
{
// Presses come far enough apart that two of them never make a double-click by accident.
constexpr int separateClickGap = 2000;
// Well inside JUCE's double-click interval, so a second press 40 ms after the first counts as a
// double-click.
constexpr int doubleClickGap = 20;

// The window manager maps a new window in its own time; focus can only go to a mapped one.
constexpr int focusAttempts = 200;
constexpr int focusRetryMilliseconds = 10;
} // namespace

TestWindow::TestWindow (juce::Component& content)
{
    // The window is sized to the content, which sits at the window's origin.
    host.setBounds (content.getLocalBounds());
    host.addAndMakeVisible (content);
    host.addToDesktop (0);
    host.setVisible (true);
    // Delivers the messages that showing the window queued.
    dispatchPendingMessages();
}

TestWindow::~TestWindow()
{
    // The content is not owned here. Removing it from host means it is still the caller's when
    // host is destroyed.
    host.removeFromDesktop();
    host.removeAllChildren();
}

void TestWindow::send (juce::Point<float> position, juce::ModifierKeys mods, int millisecondsLater)
{
    // The clock only grows, e.g. the first mouseDown sends events at 2000 and 2020 ms.
    time += millisecondsLater;
    host.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                      position,
                                      mods,
                                      juce::MouseInputSource::defaultPressure,
                                      juce::MouseInputSource::defaultOrientation,
                                      time);
}

void TestWindow::mouseDown (juce::Point<float> position)
{
    // A button-up move comes first, 2000 ms after the last event, so this press can never pair
    // with an earlier one.
    send (position, {}, separateClickGap);
    send (position, juce::ModifierKeys::leftButtonModifier, doubleClickGap);
}

void TestWindow::mouseUp (juce::Point<float> position)
{
    send (position, {}, doubleClickGap);
}

void TestWindow::moveMouse (juce::Point<float> position)
{
    send (position, {}, doubleClickGap);
}

void TestWindow::drag (juce::Point<float> position)
{
    send (position, juce::ModifierKeys::leftButtonModifier, doubleClickGap);
}

void TestWindow::click (juce::Point<float> position)
{
    mouseDown (position);
    mouseUp (position);
}

void TestWindow::doubleClick (juce::Point<float> position)
{
    click (position);
    // Second press: with click's events at 2000, 2020 and 2040 ms, it lands at 2060 ms, 40 ms
    // after the first press. It calls send directly so that mouseDown's 2000 ms gap is skipped.
    send (position, juce::ModifierKeys::leftButtonModifier, doubleClickGap);
    mouseUp (position);
}

void TestWindow::pressKey (const juce::KeyPress& key)
{
    // The peer sends the key to whichever component has the keyboard focus.
    host.getPeer()->handleKeyPress (key);
}

bool TestWindow::focus (juce::Component& component)
{
    // Up to 200 tries, 10 ms apart, about two seconds in all.
    for (int attempt = 0; attempt < focusAttempts; ++attempt)
    {
        component.grabKeyboardFocus();
        if (component.hasKeyboardFocus (false))
            return true;

        juce::Thread::sleep (focusRetryMilliseconds);
        // Lets the window manager's map event arrive before the next try.
        dispatchPendingMessages();
    }
    return false;
}
