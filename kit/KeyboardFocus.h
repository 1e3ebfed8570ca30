#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

/** Whether a control shows its focus ring. JUCE moves the keyboard focus on its own too: a window
    that gains the focus (a click into a host's plug-in window does that) hands it to its first
    focusable control. The ring shows only where the keyboard itself brought the focus, and only on
    the control that holds it. A control reports its focus changes here.
*/
class KeyboardFocus
{
public:
    static void gained (juce::Component& control, juce::Component::FocusChangeType cause);
    static void lost (juce::Component& control);

    /** True while the control holds the keyboard focus that the keyboard brought it. */
    static bool showsRing (const juce::Component& control);

    /** Ends the keyboard's ring when the mouse presses anywhere in the watched component. A click
        changes no focus on a control that already holds it, nor on one that takes no focus from
        the mouse, so no focus change would tell the control that the mouse took over.
    */
    class ClickWatch : private juce::MouseListener
    {
    public:
        explicit ClickWatch (juce::Component& watched);
        ~ClickWatch() override;

    private:
        void mouseDown (const juce::MouseEvent& event) override;

        juce::Component& component;

        JUCE_DECLARE_NON_COPYABLE (ClickWatch)
    };
};

} // namespace vx
