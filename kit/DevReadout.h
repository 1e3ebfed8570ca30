#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

/** A placeholder for a developer readout: invisible, deaf to the mouse and hidden from
    accessibility clients. It keeps its place in the kit so that a product can lay one out, but
    shows nothing.
*/
class DevReadout : public juce::Component
{
public:
    DevReadout();
    ~DevReadout() override;

    /** Shipped builds have nothing to show, so this leaves the readout as it is. */
    void update();

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevReadout)
};

} // namespace vx
