#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

struct ArtSet;

/** A combo box that can show its selection as one frame of an art layer, and can step to the next
    item on a click instead of opening its menu. The owner adds the items and listens for changes.
*/
class Selector : public juce::ComboBox
{
public:
    enum ClickMode
    {
        popupOnClick = 0,
        stepOnClick = 1
    };

    Selector (const juce::String& title, int clickMode);
    ~Selector() override;

    /** Not owned. While the art holds the layer named by the key, the item text is hidden and the
        layer's frames show the selection.
    */
    void setArt (const ArtSet* newArt, const juce::String& key);
    bool hasArtLayer() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    bool drawArt (juce::Graphics& g);

    const ArtSet* art = nullptr;
    juce::String artKey { "selector" };
    int clickMode = popupOnClick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Selector)
};

} // namespace vx
