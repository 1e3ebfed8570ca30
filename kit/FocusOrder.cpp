/*
 * Puts an editor's keyboard-focusable controls in reading order and steps through them, wrapping
 * at either end. getAllComponents takes JUCE's default traverser's list for the whole editor,
 * sorts it, then narrows it to the given parent. Each next or previous step rebuilds that list, so
 * a control's place follows where it lies at that moment.
 */
#include "kit/FocusOrder.h"

#include <algorithm>
#include <tuple>

namespace vx
{

FocusOrder::FocusOrder (juce::Component& editorToWalk, const juce::Component& lastControl)
    : editor (editorToWalk), last (lastControl)
{
}

std::vector<juce::Component*> FocusOrder::getAllComponents (juce::Component* parent)
{
    // JUCE's own traverser finds the controls that take the keyboard; only their order is ours.
    auto controls = juce::KeyboardFocusTraverser().getAllComponents (&editor);

    // The sort key puts every control but the last one first, since false sorts before true, then
    // orders by top edge and then by left edge in editor coordinates; controls at (10,40) and
    // (200,20) order as the second, then the first.
    const auto place = [this] (const juce::Component* c)
    {
        const auto topLeft = editor.getLocalPoint (c, juce::Point<int>());
        return std::make_tuple (c == &last, topLeft.y, topLeft.x);
    };
    // A stable sort keeps JUCE's own order for controls that share a top-left point.
    std::stable_sort (controls.begin(), controls.end(),
                      [&place] (const juce::Component* a, const juce::Component* b) { return place (a) < place (b); });

    // For any parent other than the editor, only that parent's descendants remain; a null parent
    // leaves the list empty.
    if (parent != &editor)
        controls.erase (std::remove_if (controls.begin(), controls.end(),
                                        [parent] (const juce::Component* c) { return parent == nullptr || ! parent->isParentOf (c); }),
                        controls.end());
    return controls;
}

juce::Component* FocusOrder::getDefaultComponent (juce::Component* parent)
{
    const auto controls = getAllComponents (parent);
    return controls.empty() ? nullptr : controls.front();
}

juce::Component* FocusOrder::getNextComponent (juce::Component* current)
{
    return step (current, true);
}

juce::Component* FocusOrder::getPreviousComponent (juce::Component* current)
{
    return step (current, false);
}

juce::Component* FocusOrder::step (juce::Component* current, bool forwards)
{
    const auto controls = getAllComponents (&editor);
    if (controls.empty())
        return nullptr;

    if (current == &editor)
        return forwards ? controls.front() : controls.back();

    const auto found = std::find (controls.begin(), controls.end(), current);
    // A component that is not in the list gets no neighbour.
    if (found == controls.end())
        return nullptr;

    const auto count = (std::ptrdiff_t) controls.size();
    const auto index = found - controls.begin();
    // Adding count - 1 steps back without a negative remainder: with 4 controls, going back from
    // index 0 gives 3 % 4 = 3, the last control, and going forward from index 3 gives 4 % 4 = 0.
    return controls[(size_t) ((index + (forwards ? 1 : count - 1)) % count)];
}

} // namespace vx
