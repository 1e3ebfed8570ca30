#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

struct ArtSet;

/** A round state light: off, or lit amber, green or in the accent colour. Drawn from the art set's
    lamp frames when it has them, otherwise as a vector disc with a halo. Clicks pass through it to
    whatever lies beneath.
*/
class Lamp : public juce::Component
{
public:
    /** Where the vector lamp puts its disc, halo and rim inside the given bounds. */
    struct Shape
    {
        juce::Rectangle<float> body;
        juce::Rectangle<float> halo;
        float rimThickness = 0.0f;
    };

    explicit Lamp (const juce::String& title);
    ~Lamp() override;

    /** 0 is off, 1 amber, 2 green, anything else the accent colour. The text, or "off" when it is
        empty, becomes the word after the title in the description.
    */
    void setState (int newState, const juce::String& text);
    int getState() const noexcept { return state; }

    void paint (juce::Graphics& g) override;

    static Shape vectorShape (juce::Rectangle<float> bounds);
    static juce::Colour colourForState (int state);

    /** Not owned; null draws the vector lamp. The owner repaints after changing it. */
    const ArtSet* art = nullptr;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    bool drawArt (juce::Graphics& g, juce::Rectangle<float> bounds);

    int state = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lamp)
};

} // namespace vx
