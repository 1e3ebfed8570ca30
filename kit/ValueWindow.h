#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

struct ArtSet;

/** A small readout that shows a value over a control, drawn in the art set's bezel and glyphs
    when it has them. Accessibility clients read it as static text: its title, ": " and the value.
*/
class ValueWindow : public juce::Component
{
public:
    explicit ValueWindow (const juce::String& title);
    ~ValueWindow() override;

    /** Shows the text; the spoken text, when not empty, replaces it in the description. */
    void setText (const juce::String& newText, const juce::String& spokenText);
    void setDim (bool shouldBeDim);

    const juce::String& getText() const noexcept { return text; }
    bool isDim() const noexcept { return dim; }

    void paint (juce::Graphics& g) override;

    /** Not owned; null draws the vector box and the plain font. */
    ArtSet* art = nullptr;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    juce::String text;
    float textHeight = 0.62f;
    bool dim = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueWindow)
};

} // namespace vx
