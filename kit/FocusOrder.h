#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vx
{

/** The order in which the keyboard walks an editor's controls: as the eye reads the face, top to
    bottom and then left to right by where each control lies, with one control (the maker's logo
    badge) last wherever it lies. Tab past the last control comes round to the first and Shift-Tab
    past the first to the last; from the editor itself Tab goes to the first control and Shift-Tab
    to the last.
*/
class FocusOrder : public juce::ComponentTraverser
{
public:
    FocusOrder (juce::Component& editor, const juce::Component& last);

    juce::Component* getDefaultComponent (juce::Component* parent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;

    /** The controls within parent that take the keyboard focus, in walking order. */
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

private:
    juce::Component* step (juce::Component* current, bool forwards);

    juce::Component& editor;
    const juce::Component& last;
};

} // namespace vx
