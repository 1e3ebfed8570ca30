#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/TestWindow.h"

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
