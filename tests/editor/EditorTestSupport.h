#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Stands in for the host: records the gestures and values the processor's parameters send, as
// "begin mode", "mode Full", "end mode".
class HostGestureLog : private juce::AudioProcessorListener
{
public:
    explicit HostGestureLog (juce::AudioProcessor& processorToWatch);
    ~HostGestureLog() override;

    juce::StringArray events;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    juce::String idOf (int index) const;

    juce::AudioProcessor& processor;
};

// The help texts the editor sets, word for word.
namespace helpText
{
extern const juce::String knob, modeToggle, footswitch;
} // namespace helpText

// Delivers every message already queued on the message thread (async parameter reports, clicks).
void dispatchPendingMessages();

// A borderless desktop window holding one component at the origin, so that it has a peer and shows.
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

// Records the areas a visible component is asked to repaint, in its own pixels. Installed as the
// component's cached image, which the component then owns.
class RepaintLog final : public juce::CachedComponentImage
{
public:
    static RepaintLog& attachTo (juce::Component& component);

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, true); }
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override {}

    juce::Array<juce::Rectangle<int>> areas;

private:
    explicit RepaintLog (juce::Component& c) : component (c) {}

    juce::Component& component;
};

// The component drawn into an image at one physical pixel per component pixel.
juce::Image render (juce::Component& component);

// Whether every pixel of the area is the same in both images.
bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);

// Makes the platform report window animations as switched off while it lives.
struct ScopedAnimationsDisabled
{
    ScopedAnimationsDisabled();
    ~ScopedAnimationsDisabled();
};
