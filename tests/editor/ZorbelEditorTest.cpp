/*
 * Exercises the whole editor against its processor. It covers layout at several window sizes,
 * which areas repaint on each change, and how gestures pair up when the editor closes mid-drag. It
 * also covers keyboard focus order and rings, the footswitch and lamp, accessibility texts, the
 * layout without art, the embedded resources, and the face image cache. The fixture owns a
 * processor, a HostGestureLog watching it and an editor that tests may replace. The helpers look
 * controls up among the editor's children on every call, so they keep working after the editor is
 * rebuilt or resized. Pixel checks compare images from render using samePixels or
 * largestChannelDifference.
 */
#include "EditorTestSupport.h"

#include "editor/ZorbelEditor.h"
#include "kit/AboutPanel.h"
#include "kit/ControlParameterIndex.h"
#include "kit/KeyboardFocus.h"
#include "kit/Palette.h"
#include "kit/ValueWindow.h"
#include "processor/ZorbelProcessor.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <thread>

namespace
{
using IntRect = juce::Rectangle<int>;
using FloatRect = juce::Rectangle<float>;

// The lamp's rectangle in editor pixels at 960 × 854, which is what designToComponent gives for it
// at that size in the layout test.
const IntRect lampArea { 334, 473, 126, 126 };
// This is the centre of the footswitch bounds at 960 × 854: 338 + 130 / 2 = 403 and 579 + 138 / 2
// = 648.
const juce::Point<float> footswitchCentre { 403.0f, 648.0f };
// The footswitch below the lamp, which overlaps its top rows.
const IntRect footswitchBelowLamp { 338, 600, 130, 117 };

// Only red, green and blue are compared; alpha is ignored. The loop walks a's size, so b must be
// at least as large.
int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()));
        }
    return largest;
}

// One switching of the footswitch sends a whole gesture around the "on" parameter's new text.
const juce::StringArray switchedOff { "begin on", "on Off", "end on" };
const juce::StringArray switchedOn { "begin on", "on On", "end on" };

class ZorbelEditorTest : public ::testing::Test
{
protected:
    ZorbelEditor::Footswitch& footswitch()
    {
        // Looked up on every call because several tests replace the editor, which leaves no stored
        // pointer valid.
        return *dynamic_cast<ZorbelEditor::Footswitch*> (editor->findChildWithID ("footswitch"));
    }

    ZorbelModeToggle& toggle() { return *dynamic_cast<ZorbelModeToggle*> (editor->findChildWithID ("modeSwitch")); }

    vx::Knob& knob()
    {
        // The first Knob child is taken. The throw turns a missing knob into a test failure
        // instead of an invalid reference.
        for (auto* child : editor->getChildren())
            if (auto* k = dynamic_cast<vx::Knob*> (child))
                return *k;
        throw std::logic_error ("no knob");
    }

    vx::EditorBase::LogoBadge& badge()
    {
        for (auto* child : editor->getChildren())
            if (auto* b = dynamic_cast<vx::EditorBase::LogoBadge*> (child))
                return *b;
        throw std::logic_error ("no logo badge");
    }

    // The value is normalised: 0 is Off and 1 is On. TheLampShowsWhatTheAudioPathDoes checks how
    // values in between are snapped.
    void setOn (float normalised) { on.setValueNotifyingHost (normalised); }

    // The editor is declared last, so it is destroyed first, then the log, and the processor last.
    ZorbelProcessor processor;
    juce::RangedAudioParameter& on = *processor.apvts.getParameter ("on");
    HostGestureLog host { processor };
    std::unique_ptr<ZorbelEditor> editor = std::make_unique<ZorbelEditor> (processor);
};
} // namespace

TEST_F (ZorbelEditorTest, TheProcessorOpensThePedalFace)
{
    // What the host would open: the art-backed editor class, at least the 960 × 854 design size.
    std::unique_ptr<juce::AudioProcessorEditor> opened { processor.createEditor() };
    auto* pedal = dynamic_cast<ZorbelEditor*> (opened.get());
    ASSERT_NE (pedal, nullptr);
    EXPECT_TRUE (pedal->hasArt());
    EXPECT_GE (pedal->getWidth(), 960);
    EXPECT_GE (pedal->getHeight(), 854);
}

TEST_F (ZorbelEditorTest, ControlsTellTheHostTheirParameter)
{
    // A host can map each control to its parameter index: octave 0, mode 1, on 2.
    EXPECT_EQ ((int) knob().getProperties()[vx::controlParameterIndexProperty()], 0);
    EXPECT_EQ ((int) toggle().getProperties()[vx::controlParameterIndexProperty()], 1);
    EXPECT_EQ ((int) footswitch().getProperties()[vx::controlParameterIndexProperty()], 2);
}

TEST_F (ZorbelEditorTest, ArtLayoutFollowsTheWindowSize)
{
    struct Case
    {
        int width, height;
        IntRect knob, toggle;
        FloatRect lever, wordUp, wordFull, wordDown;
        IntRect footswitch;
        FloatRect lamp;
    };

    // At 1440 × 1281 both sides grow by 1.5, so the toggle becomes 550 × 1.5 = 825 and 168 × 1.5 =
    // 252. The word rectangles are floats, so 23 × 1.5 stays 34.5. At 1200 × 854 the height holds
    // the scale at 1 and the spare 240 pixels split 120 a side. The toggle therefore moves from x
    // 550 to 670, while its local lever and word rectangles stay the same.
    const Case cases[] = {
        { 960, 854, { 551, 105, 196, 196 }, { 550, 379, 168, 140 },
          { 88, 4, 76, 132 }, { 50, 9, 42, 34 }, { 23, 44, 69, 33 }, { 4, 78, 88, 46 },
          { 338, 579, 130, 138 }, { 334, 473, 126, 126 } },
        // Scale 1.5: 568.5 and 868.5 round to the even neighbours.
        { 1440, 1281, { 830, 160, 288, 288 }, { 825, 568, 252, 210 },
          { 132, 6.5f, 114, 198 }, { 75, 14, 63, 51 }, { 34.5f, 66.5f, 103.5f, 49.5f }, { 6, 117.5f, 132, 69 },
          { 507, 868, 195, 207 }, { 501, 709.5f, 189, 189 } },
        // Letterboxed: the face keeps its design size in the middle.
        { 1200, 854, { 671, 105, 196, 196 }, { 670, 379, 168, 140 },
          { 88, 4, 76, 132 }, { 50, 9, 42, 34 }, { 23, 44, 69, 33 }, { 4, 78, 88, 46 },
          { 458, 579, 130, 138 }, { 454, 473, 126, 126 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor->setSize (c.width, c.height);

        EXPECT_EQ (knob().getBounds(), c.knob);
        EXPECT_EQ (toggle().getBounds(), c.toggle);
        // The toggle-local rectangles are rescaled with the layout, not just the toggle's bounds.
        EXPECT_EQ (toggle().lever, c.lever);
        EXPECT_EQ (toggle().wordUp, c.wordUp);
        EXPECT_EQ (toggle().wordFull, c.wordFull);
        EXPECT_EQ (toggle().wordDown, c.wordDown);
        EXPECT_EQ (footswitch().getBounds(), c.footswitch);
        EXPECT_EQ (editor->designToComponent ({ 334, 473, 126, 126 }), c.lamp);
        EXPECT_FALSE (toggle().vectorFallback);
        EXPECT_FALSE (footswitch().vectorFallback);
    }
}

TEST_F (ZorbelEditorTest, ChangesRepaintWhatTheyChange)
{
    // Repaint requests for a component that is not visible are dropped before reaching any cached
    // image, so the editor is shown before logging starts. Children's repaints reach this log in
    // editor coordinates.
    editor->setVisible (true);
    auto& repaints = RepaintLog::attachTo (*editor);
    auto& mode = *processor.apvts.getParameter ("mode");

    // A mode change: the toggle itself and the lever frame it covers.
    for (const auto& [width, height, lever] : { std::tuple { 960, 854, IntRect { 638, 383, 76, 132 } },
                                                std::tuple { 1440, 1281, IntRect { 957, 574, 114, 199 } } })
    {
        SCOPED_TRACE (width);
        editor->setSize (width, height);
        repaints.areas.clear();
        // Flips between choice 0 and the last choice, so each size sees a real change whatever the
        // parameter held.
        mode.setValueNotifyingHost (mode.getValue() == 0.0f ? 1.0f : 0.0f);
        EXPECT_TRUE (repaints.areas.contains (lever));
        for (const auto& area : repaints.areas)
            EXPECT_TRUE (toggle().getBounds().contains (area));
    }

}

// For each change, repainting only the logged areas over the old picture must reproduce a fresh
// full render, which proves nothing outside them changed.
TEST_F (ZorbelEditorTest, FootswitchChangesRepaintOnlyWhatChangedPixelForPixel)
{
    for (const auto& [width, height] : { std::pair { 960, 854 }, std::pair { 1440, 1281 } })
    {
        SCOPED_TRACE (width);
        editor->setSize (width, height);
        TestWindow window { *editor };
        editor->freezeMotion (0.0);
        // A new log replaces the previous size's. setCachedComponentImage deletes the old one,
        // which was last used in the previous iteration.
        auto& repaints = RepaintLog::attachTo (*editor);
        const auto centre = footswitch().getBounds().getCentre().toFloat();
        const juce::Point<float> away { 20.0f, 20.0f };

        const std::pair<const char*, std::function<void()>> changes[] = {
            { "off", [this] { setOn (0.0f); } },
            { "on", [this] { setOn (1.0f); } },
            { "hover", [&] { window.moveMouse (centre); } },
            { "press", [&] { window.mouseDown (centre); } },
            { "release, which switches", [&] { window.mouseUp (centre); } },
            { "leave", [&] { window.moveMouse (away); } },
            { "focus", [&] { ASSERT_TRUE (window.focus (footswitch())); } },
            { "focus moves on", [&] { ASSERT_TRUE (window.focus (toggle())); } },
        };

        for (const auto& [name, change] : changes)
        {
            SCOPED_TRACE (name);
            const auto before = render (*editor);
            repaints.areas.clear();
            change();

            // Painting only the areas asked for over the old picture gives the new one.
            auto repainted = before.createCopy();
            for (const auto& area : repaints.areas)
            {
                // Each area must be under a twentieth of the window, for example 960 × 854 / 20 =
                // 40992 pixels, so the checks fail if a change repaints the whole face.
                EXPECT_LT (area.getWidth() * area.getHeight(), width * height / 20);
                juce::Graphics g (repainted);
                g.reduceClipRegion (area);
                editor->paintEntireComponent (g, false);
            }
            EXPECT_TRUE (samePixels (repainted, render (*editor), editor->getLocalBounds()));
        }
    }
}

TEST_F (ZorbelEditorTest, ClosingMidDragEndsEveryGestureItBegan)
{
    struct Case
    {
        const char* parameter;
        std::function<juce::Component&()> control;
        bool begins;
    };

    const Case cases[] = {
        { "mode", [this]() -> juce::Component& { return toggle(); }, true },
        { "octave", [this]() -> juce::Component& { return knob(); }, true },
        { "on", [this]() -> juce::Component& { return footswitch(); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        // A fresh editor per case, so each drag starts from an editor with no gesture open and an
        // empty log.
        editor = std::make_unique<ZorbelEditor> (processor);
        TestWindow window { *editor };
        host.events.clear();

        const auto from = c.control().getBounds().getCentre().toFloat();
        window.mouseDown (from);
        window.drag (from.translated (0.0f, 30.0f));
        window.drag (from.translated (0.0f, 60.0f));
        editor.reset();

        // Closing the editor must end any gesture its drag began, so an "end" for that parameter
        // is the last entry. A press on the footswitch begins no gesture, so neither a begin nor
        // an end may appear for it.
        const auto begun = host.events.indexOf (juce::String ("begin ") + c.parameter) >= 0;
        EXPECT_EQ (begun, c.begins) << host.events.joinIntoString (", ").toStdString();
        if (begun)
            EXPECT_EQ (host.events[host.events.size() - 1], juce::String ("end ") + c.parameter);
        else
            EXPECT_LT (host.events.indexOf (juce::String ("end ") + c.parameter), 0);
    }
}

TEST_F (ZorbelEditorTest, HoveringTheKnobThroughTheWindowShowsItsReadout)
{
    TestWindow window { *editor };
    editor->freezeMotion (0.0);

    // The readout is a ValueWindow child of the knob. It starts hidden, shows while the pointer is
    // over the knob and hides when the pointer leaves.
    vx::ValueWindow* readout = nullptr;
    for (auto* child : knob().getChildren())
        if (auto* found = dynamic_cast<vx::ValueWindow*> (child))
            readout = found;
    ASSERT_NE (readout, nullptr);
    EXPECT_FALSE (readout->isVisible());

    // The slider covers the knob's centre: only the slider itself hears the pointer there.
    window.moveMouse (knob().getBounds().getCentre().toFloat());
    EXPECT_TRUE (readout->isVisible());

    window.moveMouse ({ 20.0f, 20.0f });
    EXPECT_FALSE (readout->isVisible());
}

TEST_F (ZorbelEditorTest, TheKeyboardReachesEveryControlDownTheFace)
{
    TestWindow window { *editor };
    editor->freezeMotion (0.0);

    const auto unfocused = render (*editor);
    // Where a window's focus lands: on the editor, before the first control.
    ASSERT_TRUE (window.focus (*editor));

    // As the face reads (knob, Mode toggle, footswitch), the logo badge last, then round again;
    // Shift-Tab walks back.
    const std::pair<const char*, juce::Component*> walk[] = {
        { "knob", &knob().slider }, { "toggle", &toggle() }, { "footswitch", &footswitch() }, { "logo", &badge() },
    };
    const auto tab = juce::KeyPress (juce::KeyPress::tabKey);
    for (const auto& [name, next] : walk)
    {
        window.pressKey (tab);
        EXPECT_TRUE (next->hasKeyboardFocus (false)) << "Tab to the " << name;
    }
    window.pressKey (tab);
    EXPECT_TRUE (knob().slider.hasKeyboardFocus (false)) << "Tab past the logo";

    const auto shiftTab = juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
    for (auto stop = std::rbegin (walk); stop != std::rend (walk); ++stop)
    {
        window.pressKey (shiftTab);
        EXPECT_TRUE (stop->second->hasKeyboardFocus (false)) << "Shift-Tab to the " << stop->first;
    }

    // Back on the knob: a ring round it and arrow keys that step it, each step one gesture.
    ASSERT_TRUE (knob().slider.hasKeyboardFocus (false));
    const auto focused = render (*editor);
    const auto bounds = knob().getBounds();
    // Focus changes the knob's top 3 rows but nothing 8 pixels in from its edges, so the ring is
    // drawn round the control, not over it.
    EXPECT_FALSE (samePixels (unfocused, focused, bounds.withHeight (3)));
    EXPECT_TRUE (samePixels (unfocused, focused, bounds.reduced (8)));

    const auto before = knob().slider.getValue();
    host.events.clear();
    // One arrow press is one gesture, with a single value change between its begin and end.
    window.pressKey (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_GT (knob().slider.getValue(), before);
    ASSERT_EQ (host.events.size(), 3);
    EXPECT_EQ (host.events[0], "begin octave");
    EXPECT_EQ (host.events[2], "end octave");

    window.pressKey (juce::KeyPress (juce::KeyPress::downKey));
    // Down returns the value exactly to where it was before Up, so both keys step by the same
    // amount.
    EXPECT_EQ (knob().slider.getValue(), before);
}

TEST_F (ZorbelEditorTest, OnlyTheKeyboardBringsAFocusRingAndOnlyWhereTheFocusIs)
{
    TestWindow window { *editor };
    editor->freezeMotion (0.0);
    window.click (footswitchCentre);
    dispatchPendingMessages();
    // With the focus cleared after the click, this picture is the baseline with no focus and no
    // ring anywhere.
    juce::Component::unfocusAllComponents();
    const auto unfocused = render (*editor);

    // A click into a host's plug-in window gives the window the focus, and JUCE hands it on: the
    // editor itself holds it, and no control shows a ring.
    for (int attempt = 0; attempt < 200 && ! editor->hasKeyboardFocus (false); ++attempt)
    {
        window.window().grabKeyboardFocus();
        dispatchPendingMessages();
        juce::Thread::sleep (10);
    }
    ASSERT_TRUE (editor->hasKeyboardFocus (false));
    EXPECT_TRUE (samePixels (unfocused, render (*editor), editor->getLocalBounds()));

    // A ring on the control with the focus, none on the one it left.
    const auto ringBand = [] (juce::Component& c) { return c.getBounds().withHeight (3); };
    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (knob().slider.hasKeyboardFocus (false));
    auto shown = render (*editor);
    EXPECT_FALSE (samePixels (unfocused, shown, ringBand (knob())));
    EXPECT_TRUE (samePixels (unfocused, shown, toggle().getBounds()));

    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (toggle().hasKeyboardFocus (false));
    shown = render (*editor);
    EXPECT_FALSE (samePixels (unfocused, shown, ringBand (toggle())));
    EXPECT_TRUE (samePixels (unfocused, shown, knob().getBounds()));

    // The window loses the focus and gets it back: the toggle has it again, ring and all.
    auto& peer = *window.window().getPeer();
    peer.handleFocusLoss();
    // While the window has no focus, the toggle's area must look exactly as it does unfocused.
    EXPECT_TRUE (samePixels (unfocused, render (*editor), toggle().getBounds()));
    peer.handleFocusGain();
    ASSERT_TRUE (toggle().hasKeyboardFocus (false));
    // Regaining the focus must give back the whole picture taken with the toggle's ring, not just
    // the toggle's area.
    EXPECT_TRUE (samePixels (shown, render (*editor), editor->getLocalBounds()));
}

TEST_F (ZorbelEditorTest, AClickEndsTheRingTheKeyboardBrought)
{
    const std::pair<const char*, std::function<juce::Component&()>> controls[] = {
        { "knob", [this]() -> juce::Component& { return knob().slider; } },
        { "toggle", [this]() -> juce::Component& { return toggle(); } },
        { "footswitch", [this]() -> juce::Component& { return footswitch(); } },
        { "logo badge", [this]() -> juce::Component& { return badge(); } },
    };

    for (const auto& [name, control] : controls)
    {
        SCOPED_TRACE (name);
        editor = std::make_unique<ZorbelEditor> (processor);
        TestWindow window { *editor };
        editor->freezeMotion (0.0);
        ASSERT_TRUE (window.focus (*editor));
        // Four Tab presses are enough to reach the furthest control, the logo badge, from the
        // editor.
        for (int presses = 0; presses < 4 && ! control().hasKeyboardFocus (false); ++presses)
            window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
        ASSERT_TRUE (control().hasKeyboardFocus (false));
        EXPECT_TRUE (vx::KeyboardFocus::showsRing (control()));

        // Gone with the press, before the badge's click opens the about panel over it.
        const auto centre = editor->getLocalArea (&control(), control().getLocalBounds()).getCentre().toFloat();
        window.mouseDown (centre);
        // The ring must go on the press itself. For the badge, the release goes on to open the
        // about panel over it.
        EXPECT_FALSE (vx::KeyboardFocus::showsRing (control()));
        window.mouseUp (centre);
    }
}

TEST_F (ZorbelEditorTest, TheWholeLogoBadgeOpensTheAboutPanel)
{
    for (const auto& [width, height] : { std::pair { 960, 854 }, std::pair { 1440, 1281 } })
    {
        SCOPED_TRACE (width);
        editor = std::make_unique<ZorbelEditor> (processor);
        editor->setSize (width, height);
        TestWindow window { *editor };

        // The corner resizer still holds the window's own corner.
        EXPECT_NE (dynamic_cast<juce::ResizableCornerComponent*> (editor->getComponentAt (width - 1, height - 1)), nullptr);

        const auto logo = editor->logoBounds();
        // Inside the badge's corner, where the window's resizer also lies.
        window.click ({ (float) logo.getRight() - 2.0f, (float) logo.getBottom() - 2.0f });
        EXPECT_TRUE (editor->isAboutShowing());

        // The panel covers the badge and the resizer.
        auto* top = editor->getComponentAt (width - 1, height - 1);
        ASSERT_NE (top, nullptr);
        EXPECT_TRUE (dynamic_cast<vx::EditorBase::AboutPanel*> (top) != nullptr
                     || top->findParentComponentOfClass<vx::EditorBase::AboutPanel>() != nullptr);
    }
}

TEST (ZorbelEditorLayout, WithoutArtTheControlsFormAPlainGrid)
{
    struct Case
    {
        const char* name;
        IntRect content, knob, toggle, footswitch;
    };

    // The toggle column is a quarter of the width but at least 110 pixels, and the footswitch sits
    // centred in a 48-pixel band at the bottom. In the 400 × 300 case, the column is 110 pixels,
    // and the toggle is inset 4 a side to 102 wide at x 294. The square knob is 300 − 48 = 252
    // pixels, centred in the remaining 290 at x 19, and the toggle is centred on it at y 36. In
    // the 936-wide case, the column is 936 / 4 = 234 and the knob 702.
    const Case cases[] = {
        { "the kit's content area", { 12, 30, 936, 812 }, { 12, 61, 702, 702 }, { 718, 322, 226, 180 }, { 420, 798, 120, 40 } },
        { "toggle column at its 110 minimum", { 0, 0, 400, 300 }, { 19, 0, 252, 252 }, { 294, 36, 102, 180 }, { 140, 256, 120, 40 } },
        { "narrower than 110", { 0, 0, 100, 300 }, { 0, 126, 0, 0 }, { 4, 36, 92, 180 }, { -10, 256, 120, 40 } },
        { "lower than the footswitch band", { 0, 0, 400, 44 }, { 145, 0, 0, 0 }, { 294, 0, 102, 0 }, { 140, 2, 120, 40 } },
        { "lower than the footswitch", { 0, 0, 400, 30 }, { 145, 0, 0, 0 }, { 294, 0, 102, 0 }, { 140, -5, 120, 40 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto layout = ZorbelEditor::vectorLayout (c.content);
        EXPECT_EQ (layout.knob, c.knob);
        EXPECT_EQ (layout.modeToggle, c.toggle);
        EXPECT_EQ (layout.footswitch, c.footswitch);
    }
}

TEST_F (ZorbelEditorTest, TheLampShowsWhatTheAudioPathDoes)
{
    const auto lit = render (*editor);
    setOn (0.0f);
    const auto dark = render (*editor);
    ASSERT_FALSE (samePixels (lit, dark, lampArea));

    // JUCE snaps the bool to 0 or 1 before anyone sees it, so the lamp and the audio path agree
    // on every value the host may send.
    auto& raw = *processor.apvts.getRawParameterValue ("on");
    for (const auto value : { 0.3f, 0.49f, 0.5f, 0.51f, 1.0f, 0.0f })
    {
        SCOPED_TRACE (value);
        setOn (value);
        // The raw value is what the audio side reads, so the footswitch state and the lamp picture
        // must agree with it.
        const auto audioOn = raw.load() > 0.5f;
        EXPECT_EQ (footswitch().getToggleState(), audioOn);
        EXPECT_TRUE (samePixels (audioOn ? lit : dark, render (*editor), lampArea));
    }
}

TEST_F (ZorbelEditorTest, TheLampWaitsForTheParameterToReportBack)
{
    const auto lit = render (*editor);

    // Set from another thread, as host automation would be. The footswitch and the lamp change
    // only once the parameter's report reaches the message thread.
    std::thread automation ([this] { setOn (0.0f); });
    automation.join();
    EXPECT_TRUE (footswitch().getToggleState());
    EXPECT_TRUE (samePixels (lit, render (*editor), lampArea));

    dispatchPendingMessages();
    EXPECT_FALSE (footswitch().getToggleState());
    EXPECT_FALSE (samePixels (lit, render (*editor), lampArea));
}

TEST_F (ZorbelEditorTest, AClickAsksForTheOtherStateAsOneGesture)
{
    TestWindow window { *editor };

    window.click (footswitchCentre);
    // The new state is set when the queued report is handled, so messages are dispatched before
    // checking the log and the toggle state.
    dispatchPendingMessages();
    EXPECT_EQ (host.events, switchedOff);
    EXPECT_FALSE (footswitch().getToggleState());
    EXPECT_FALSE (footswitch().hasKeyboardFocus (false)); // a mouse click takes no focus

    host.events.clear();
    window.click (footswitchCentre);
    dispatchPendingMessages();
    EXPECT_EQ (host.events, switchedOn);
    EXPECT_TRUE (footswitch().getToggleState());
}

TEST_F (ZorbelEditorTest, TheFootswitchShowsKeyboardFocusAndTakesReturn)
{
    TestWindow window { *editor };
    editor->freezeMotion (0.0);
    juce::Component::unfocusAllComponents();
    const auto unfocused = render (*editor);

    // The toggle is given the focus directly, then Tab moves it on, so the footswitch gets the
    // focus by keyboard and shows its ring.
    ASSERT_TRUE (window.focus (toggle()));
    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (footswitch().hasKeyboardFocus (false));
    const auto focused = render (*editor);
    const auto bounds = footswitch().getBounds();
    EXPECT_FALSE (samePixels (unfocused, focused, bounds.withHeight (3)));
    // The top 3 rows change while the area 4 pixels in does not, so the ring lies at the
    // footswitch's edges.
    EXPECT_TRUE (samePixels (unfocused, focused, bounds.reduced (4)));

    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    dispatchPendingMessages();
    EXPECT_EQ (host.events, switchedOff);
}

TEST_F (ZorbelEditorTest, ThePressedPictureShowsWhileHeld)
{
    TestWindow window { *editor };
    const auto released = render (*editor);

    window.mouseDown (footswitchCentre);
    ASSERT_TRUE (footswitch().isDown());
    // The comparison area leaves out the lamp, so any difference comes from the footswitch's
    // pressed picture.
    EXPECT_FALSE (samePixels (released, render (*editor), footswitchBelowLamp));

    window.mouseUp (footswitchCentre);
    dispatchPendingMessages();
    EXPECT_FALSE (footswitch().isDown());
    EXPECT_TRUE (samePixels (released, render (*editor), footswitchBelowLamp));
}

TEST_F (ZorbelEditorTest, AccessibilityTextsAndHelp)
{
    EXPECT_EQ (knob().slider.getHelpText(), helpText::knob);
    EXPECT_EQ (toggle().getHelpText(), helpText::modeToggle);

    auto& fs = footswitch();
    EXPECT_EQ (fs.getName(), "Footswitch");
    EXPECT_EQ (fs.getButtonText(), "Footswitch");
    EXPECT_EQ (fs.getTitle(), "Footswitch");
    EXPECT_EQ (fs.getDescription(), "Turns the octave on or off");
    EXPECT_EQ (fs.getHelpText(), helpText::footswitch);
    EXPECT_FALSE (fs.getMouseClickGrabsKeyboardFocus());

    // The editor itself carries no title, description or help, leaving those to its controls.
    EXPECT_TRUE (editor->getTitle().isEmpty());
    EXPECT_TRUE (editor->getDescription().isEmpty());
    EXPECT_TRUE (editor->getHelpText().isEmpty());

    TestWindow window { *editor };
    auto* handler = fs.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    // The handler exists only once the footswitch is on screen, hence the window above. It reports
    // a checkable state that follows the parameter.
    EXPECT_TRUE (handler->getCurrentState().isCheckable());
    EXPECT_TRUE (handler->getCurrentState().isChecked());

    setOn (0.0f);
    EXPECT_FALSE (handler->getCurrentState().isChecked());

    auto* toggleHandler = toggle().getAccessibilityHandler();
    ASSERT_NE (toggleHandler, nullptr);
    EXPECT_EQ (toggleHandler->getHelp(), helpText::modeToggle);

    // The knob and the footswitch report their help texts too, which stay out of the tooltips.
    EXPECT_EQ (handler->getHelp(), helpText::footswitch);
    EXPECT_TRUE (fs.getTooltip().isEmpty());
    auto* knobHandler = knob().slider.getAccessibilityHandler();
    ASSERT_NE (knobHandler, nullptr);
    EXPECT_EQ (knobHandler->getHelp(), helpText::knob);
    EXPECT_TRUE (knob().slider.getTooltip().isEmpty());
    EXPECT_EQ (knobHandler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_EQ (knobHandler->getTitle(), "Octave");

    // Still a slider and a switch to them: a value to read and set, and a press that switches.
    auto* value = knobHandler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getRange().getMinimumValue(), 0.0);
    EXPECT_EQ (value->getRange().getMaximumValue(), 10.0);
    host.events.clear();
    value->setValue (7.0);
    EXPECT_EQ (knob().slider.getValue(), 7.0);
    EXPECT_EQ (value->getCurrentValueAsString(), knob().slider.getTextFromValue (7.0));
    // Setting the value through accessibility is still one gesture with a single change inside it.
    ASSERT_EQ (host.events.size(), 3);
    EXPECT_EQ (host.events[0], "begin octave");
    EXPECT_EQ (host.events[2], "end octave");

    ASSERT_NE (handler->getValueInterface(), nullptr);
    // The footswitch's accessible value reads "Off" after setOn (0.0f), and the press action
    // switches it back on as one gesture.
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "Off");
    host.events.clear();
    EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    dispatchPendingMessages();
    EXPECT_EQ (host.events, switchedOn);
}

TEST (ZorbelEditorWithoutArt, TheVectorFaceWorks)
{
    ZorbelProcessor processor;
    HostGestureLog host { processor };
    // An empty ArtSource leaves the editor without art. The controls fall back to their vector
    // drawing in the vectorLayout grid of the content area, the knob shows a text box, and no
    // motion timer runs.
    ZorbelEditor editor { processor, vx::ArtSource {} };
    EXPECT_FALSE (editor.hasArt());
    EXPECT_FALSE (editor.hasCreatureArt());

    editor.setSize (960, 854);
    const auto layout = ZorbelEditor::vectorLayout (editor.contentArea());
    auto* fs = dynamic_cast<ZorbelEditor::Footswitch*> (editor.findChildWithID ("footswitch"));
    auto* toggle = dynamic_cast<ZorbelModeToggle*> (editor.findChildWithID ("modeSwitch"));
    ASSERT_NE (fs, nullptr);
    ASSERT_NE (toggle, nullptr);
    EXPECT_TRUE (fs->vectorFallback);
    EXPECT_TRUE (toggle->vectorFallback);
    EXPECT_EQ (fs->getBounds(), layout.footswitch);
    EXPECT_EQ (toggle->getBounds(), layout.modeToggle);

    for (auto* child : editor.getChildren())
        if (auto* knob = dynamic_cast<vx::Knob*> (child))
        {
            EXPECT_EQ (knob->getBounds(), layout.knob);
            EXPECT_NE (knob->slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        }

    TestWindow window { editor };
    EXPECT_FALSE (editor.getMotionTimer().isTimerRunning());

    // Checks for an exact colour match anywhere in the area, since the vector footswitch's fill
    // moves between the accent and edge colours.
    const auto hasColour = [] (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE (hasColour (render (editor), layout.footswitch, vx::Palette::accent));

    window.click (layout.footswitch.getCentre().toFloat());
    dispatchPendingMessages();
    EXPECT_EQ (host.events, switchedOff);
    const auto off = render (editor);
    EXPECT_FALSE (hasColour (off, layout.footswitch, vx::Palette::accent));
    EXPECT_TRUE (hasColour (off, layout.footswitch, vx::Palette::edge));
}

TEST (ZorbelFootswitch, VectorDrawingShowsTheState)
{
    ZorbelProcessor processor;
    ZorbelEditor::Footswitch footswitch;
    footswitch.setBounds (0, 0, 120, 40);
    footswitch.vectorFallback = true;

    footswitch.setToggleState (true, juce::dontSendNotification);
    // Pixel (8, 20) lies inside the drawn body. Column 1 lies in the margin where only the focus
    // ring draws, so its alpha shows whether a ring is there.
    EXPECT_EQ (render (footswitch).getPixelAt (8, 20), vx::Palette::accent);

    footswitch.setToggleState (false, juce::dontSendNotification);
    const auto off = render (footswitch);
    EXPECT_EQ (off.getPixelAt (8, 20), vx::Palette::edge);
    EXPECT_EQ (off.getPixelAt (1, 20).getAlpha(), 0);

    // The ring shows when the keyboard brings the focus, not when it is given directly.
    juce::Component face;
    face.setBounds (footswitch.getBounds());
    juce::TextButton before;
    face.addAndMakeVisible (before);
    face.addAndMakeVisible (footswitch);
    TestWindow window { face };
    ASSERT_TRUE (window.focus (footswitch));
    EXPECT_EQ (render (footswitch).getPixelAt (1, 20).getAlpha(), 0);

    ASSERT_TRUE (window.focus (before));
    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (footswitch.hasKeyboardFocus (false));
    EXPECT_NE (render (footswitch).getPixelAt (1, 20).getAlpha(), 0);
}

TEST (ZorbelResources, LookupByGeneratedName)
{
    const char* const expectedNames[] = {
        "art_json", "footswitchDown1x_png", "footswitchDown2x_png", "jellyfish1x_png", "jellyfish2x_png",
        "knob1x_png", "knob2x_png", "lamp1x_png", "lamp2x_png", "panel1x_png", "panel2x_png", "pedal1x_png",
        "pedal2x_png", "rattail1x_png", "rattail2x_png", "toggleDown1x_png", "toggleDown2x_png",
        "toggleFull1x_png", "toggleFull2x_png", "toggleUp1x_png", "toggleUp2x_png", "charset_json",
        "common_json", "logo1x_png", "logo2x_png", "logo3x_png",
    };

    ASSERT_EQ (BinaryData::namedResourceListSize, 26);
    for (int i = 0; i < 26; ++i)
        EXPECT_STREQ (BinaryData::namedResourceList[i], expectedNames[i]);

    juce::MemoryBlock file;
    ASSERT_TRUE (juce::File (ZORBEL_ART_DIR).getChildFile ("knob@2x.png").loadFileAsData (file));

    int size = -1;
    const auto* bytes = BinaryData::getNamedResource ("knob2x_png", size);
    ASSERT_NE (bytes, nullptr);
    ASSERT_EQ ((size_t) size, file.getSize());
    // The embedded resource must match the art file byte for byte.
    EXPECT_EQ (std::memcmp (bytes, file.getData(), file.getSize()), 0);

    // Names that match no entry, including a file's own name and null, return null and set the
    // size to 0.
    for (const char* missing : { "knob@2x.png", "", static_cast<const char*> (nullptr) })
    {
        SCOPED_TRACE (missing == nullptr ? "null" : missing);
        size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (missing, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST_F (ZorbelEditorTest, AboveTheFaceCacheLimitThePaintIsTheSameWithNoWholeWindowImage)
{
    // The creatures are out, one of them half behind the pedal, so their pieces take the face's
    // pixels from wherever the face comes from.
    const auto paintAt = [this] (float scale)
    {
        // The image covers the scaled bounds rounded outwards. For example, 1100 × 854 at 1.25 is
        // 1375 × 1067.5, which gives 1375 × 1068 pixels.
        const auto pixels = (editor->getLocalBounds().toFloat() * scale).getSmallestIntegerContainer();
        juce::Image image (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, false);
        return image;
    };

    for (const auto& [width, height, scale] : { std::tuple { 960, 854, 1.0f }, std::tuple { 1100, 854, 1.25f },
                                                std::tuple { 1440, 1281, 1.5f }, std::tuple { 960, 854, 2.0f } })
    {
        SCOPED_TRACE (juce::String (width) + " at " + juce::String (scale));
        editor->setSize (width, height);
        // Frozen at the same moment for both paints, so any difference comes from caching alone.
        editor->freezeMotion (5.0);

        const auto cached = paintAt (scale);
        ASSERT_TRUE (editor->faceImage (scale).isValid());

        const auto pixels = cached.getBounds();
        // A limit one pixel under the painted image's area leaves no face image cached, which
        // faceImage then reports as null.
        editor->setFaceCacheLimit ((juce::int64) pixels.getWidth() * pixels.getHeight() - 1);
        const auto direct = paintAt (scale);
        EXPECT_TRUE (editor->faceImage (scale).isNull());
        // JUCE's resampler steps across each span of the clip from its start, so a face painted
        // under a clip may round a channel otherwise: at fractional scales by two levels at most.
        if (scale == std::floor (scale))
            EXPECT_TRUE (samePixels (cached, direct, pixels));
        else
            EXPECT_LE (largestChannelDifference (cached, direct), 2);

        // Restores the default limit, so the next size starts with caching allowed again.
        editor->setFaceCacheLimit (vx::EditorBase::maxCachedFacePixels);
    }
}
