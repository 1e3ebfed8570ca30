#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Counts a component's repaint requests while it is visible: installed as its cached image, it
// hears every invalidation. The component owns it.
class RepaintCounter final : public juce::CachedComponentImage
{
public:
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto* counter = new RepaintCounter (component);
        component.setCachedComponentImage (counter);
        return *counter;
    }

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, true); }
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}

    int count = 0;

private:
    explicit RepaintCounter (juce::Component& c) : component (c) {}

    juce::Component& component;
};
