#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vx
{

struct ArtSet;

/** A horizontal bar meter with up to four marks. It shows what its owner tells it; the value and
    the mark positions are kept within 0..1.
*/
class Lane : public juce::Component
{
public:
    struct Mark
    {
        float position = 0.0f;
        juce::Colour colour;
        juce::String label;
        bool visible = false;
    };

    static constexpr int numMarks = 4;

    explicit Lane (const juce::String& title);
    ~Lane() override;

    /** A change smaller than the lane can show is dropped unless it brings a new text, which then
        becomes the description after the title.
    */
    void setValue (float newValue, const juce::String& text);

    /** Indices outside 0..3 are ignored. The label is kept, not drawn. */
    void setMark (int index, float position, juce::Colour markColour, const juce::String& label);
    void clearMarks();

    float getValue() const noexcept { return value; }
    const std::array<Mark, numMarks>& getMarks() const noexcept { return marks; }

    void paint (juce::Graphics& g) override;

    /** The area the bar lives in; its inset on every side is a share of the height. */
    static juce::Rectangle<float> innerArea (juce::Rectangle<float> bounds);
    static juce::Rectangle<float> barArea (juce::Rectangle<float> inner, float value, bool centred);

    /** Marks stand on the inner width but span the lane's full height. */
    static juce::Rectangle<float> markArea (juce::Rectangle<float> bounds, juce::Rectangle<float> inner,
                                            float position);

    /** Not owned; null draws the boxed vector background. The owner repaints after changing any of
        these three.
    */
    const ArtSet* art = nullptr;
    bool centred = false;
    juce::Colour colour;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void drawBackground (juce::Graphics& g, juce::Rectangle<float> bounds);

    float value = 0.0f;
    std::array<Mark, numMarks> marks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lane)
};

} // namespace vx
