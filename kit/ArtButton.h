#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

struct ArtSet;

/** A text button drawn from the art set's button frames and captioned with a frame of its "words"
    layer, or with glyph text. Without a button layer it is an ordinary text button; button art
    that fails to draw leaves the look-and-feel's button background under the caption.
*/
class ArtButton : public juce::TextButton
{
public:
    explicit ArtButton (const juce::String& caption);
    ~ArtButton() override;

    /** Captions the button with frame index of a "words" layer of that many frames; a negative
        index goes back to the text.
    */
    void setWordFrame (int index, int frames);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Not owned; null paints the plain text button. The owner repaints after changing it. */
    const ArtSet* art = nullptr;

private:
    int wordIndex = -1;
    int wordFrames = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtButton)
};

} // namespace vx
