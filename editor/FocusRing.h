#pragma once

#include <juce_graphics/juce_graphics.h>

// The keyboard-focus colour of the pedal's own controls.
extern const juce::Colour focusRing;

// Outlines a control's local bounds to show that it has the keyboard focus.
void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> localBounds);
