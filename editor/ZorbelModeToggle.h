#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

/** The pedal's three-position Mode switch: Up, Full and Down from top to bottom, bound to a choice
    parameter. With art it is an invisible hit area over the lever and its engraved words, and the
    editor paints the lever; without art it draws three rows.

    Every input becomes a parameter gesture; the shown position changes only when the parameter
    reports back.
*/
struct ZorbelModeToggle : public juce::Component
{
    static constexpr int up = 0;
    static constexpr int full = 1;
    static constexpr int down = 2;
    static constexpr int numPositions = 3;

    ZorbelModeToggle (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);
    ~ZorbelModeToggle() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Asks the parameter for this position as one complete gesture. */
    void moveTo (int target);

    /** The attachment's callback: the only writer of position. */
    void syncFromParameter (float value);

    /** The position that a click at this point (toggle pixels) selects. */
    int hitZone (juce::Point<float> p) const;

    /** The position whose name matches the text, ignoring case and surrounding blanks, or -1. */
    int positionForName (const juce::String& text) const;

    // Toggle-pixel rectangles of the lever and the engraved words, set by the editor's layout.
    juce::Rectangle<float> lever, wordUp, wordFull, wordDown;
    bool vectorFallback = false;
    std::function<void()> onChange;

    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    const std::array<juce::String, numPositions> positionNames { "Up", "Full", "Down" };
    std::array<int, numPositions> choiceIndex { 0, 2, 1 };
    int defaultPosition = down;
    int position = down;
    int dragStartPosition = down;
    bool dragging = false;
    float wheelAccumulator = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorbelModeToggle)
};
