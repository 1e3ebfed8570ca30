#pragma once

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A borderless desktop window holding one component, so that it has a peer, shows, has a live
// accessibility handler and can take the keyboard. The window is unnamed: a window title needs
// atoms that a bare test display may lack.
class TestWindow
{
public:
    explicit TestWindow (juce::Component& content);
    ~TestWindow();

    juce::Component& window() { return host; }

    // Real pointer input through the window's peer, in the window's coordinates.
    void mouseDown (juce::Point<float> position);
    void mouseUp (juce::Point<float> position);
    // The pointer moved with no button held, or with the left button held.
    void moveMouse (juce::Point<float> position);
    void drag (juce::Point<float> position);
    void click (juce::Point<float> position);
    void doubleClick (juce::Point<float> position);

    // A key press for whichever component has the keyboard focus.
    void pressKey (const juce::KeyPress& key);

    // Gives a component in the window the keyboard focus, waiting for the window manager to map
    // the window first; false when it never takes the focus.
    bool focus (juce::Component& component);

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods, int millisecondsLater);

    juce::Component host;
    juce::int64 time = 0;
};
