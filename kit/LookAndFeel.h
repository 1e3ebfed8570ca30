#pragma once

#include "kit/ArtSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

/** The kit's look-and-feel: palette colours, and knobs, buttons and toggles drawn from the art set
    when it holds a matching layer.
*/
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override;

    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

    juce::Font getLabelFont (juce::Label& label) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

    /** Slider property naming the knob's art layer ("knob" when absent). */
    static const juce::Identifier& knobArtProperty();
    /** Slider property: pixels between the slider's bounds and the drawn knob (6 when absent). */
    static const juce::Identifier& knobMarginProperty();

    /** The cell of a button strip of that many frames: 1 while on, 2 (when the strip has it) while
        hovered and off, else 0.
    */
    static int buttonArtFrame (int frames, bool on, bool highlighted);

    /** The dark rounded box that readouts sit in when no art frames them. */
    static void drawReadoutBox (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize);

    /** Not owned; null means vector drawing only. */
    ArtSet* art = nullptr;

private:
    bool drawArtKnob (juce::Graphics& g, juce::Rectangle<float> area, float sliderPosProportional,
                      float angle, juce::Slider& slider);
    void drawVectorKnob (juce::Graphics& g, juce::Rectangle<float> area, float sliderPosProportional,
                         float rotaryStartAngle, float rotaryEndAngle, float angle, bool enabled);

    JUCE_DECLARE_NON_COPYABLE (LookAndFeel)
};

} // namespace vx
