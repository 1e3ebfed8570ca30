/*
 * Drives the three-position mode toggle directly through its mouse, wheel, keyboard and
 * accessibility handlers. Each test checks both where the toggle lands and what the HostGestureLog
 * sees the processor send. Every test builds a fresh processor, log and toggle bound to the "mode"
 * parameter, laid out with the art's hit rectangles at the design size. setPosition moves the
 * parameter, asserts that the toggle followed, then clears the log, so each expectation covers
 * only what the step under test sends. Positions run Up, Full, Down from the top, while the
 * parameter's choices run Up, Down, Full, hence the { 0, 2, 1 } maps.
 */
#include "EditorTestSupport.h"

#include "editor/FocusRing.h"
#include "editor/ZorbelModeToggle.h"
#include "kit/ControlParameterIndex.h"
#include "kit/Palette.h"
#include "processor/ZorbelProcessor.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
// The loops below count positions from up through full to down, and clamp steps between up and
// down, so they rely on this order.
constexpr int up = ZorbelModeToggle::up;
constexpr int full = ZorbelModeToggle::full;
constexpr int down = ZorbelModeToggle::down;

const char* nameOf (int position)
{
    // Indexed by position, so the names must stay in the toggle's top-to-bottom order.
    static const char* const names[] { "Up", "Full", "Down" };
    return names[position];
}

// Produces the three log entries that one accepted move sends: a gesture begin, the new choice's
// text, and the end.
juce::StringArray movedTo (int position)
{
    return { "begin mode", juce::String ("mode ") + nameOf (position), "end mode" };
}

// The toggle as the editor lays it out at the design size.
class ModeToggleTest : public ::testing::Test
{
protected:
    ModeToggleTest()
    {
        // These are the same toggle bounds and hit rectangles that the editor test expects at 960
        // × 854. The rectangles are in toggle-local pixels.
        toggle.setBounds (550, 379, 168, 140);
        toggle.lever = { 88.0f, 4.0f, 76.0f, 132.0f };
        toggle.wordUp = { 50.0f, 9.0f, 42.0f, 34.0f };
        toggle.wordFull = { 23.0f, 44.0f, 69.0f, 33.0f };
        toggle.wordDown = { 4.0f, 78.0f, 88.0f, 46.0f };
    }

    void setPosition (int position)
    {
        const int choiceForPosition[] { 0, 2, 1 };
        // convertTo0to1 turns a choice index into the normalised value a host would send. For
        // example, choice 2 of three becomes 1.0 and choice 1 becomes 0.5. The report arrives on
        // this thread, so the assertion can check the toggle at once.
        mode.setValueNotifyingHost (mode.convertTo0to1 ((float) choiceForPosition[position]));
        ASSERT_EQ (toggle.position, position);
        host.events.clear();
    }

    void clickAt (juce::Point<float> p)
    {
        // There is no drag between press and release, so the toggle takes this as a click on the
        // hit zone under the point.
        toggle.mouseDown (leftMouseEvent (toggle, p, p));
        toggle.mouseUp (leftMouseEvent (toggle, p, p));
    }

    void wheel (float delta, bool smooth, bool reversed = false)
    {
        const juce::Point<float> centre { 80.0f, 70.0f };
        // The wheel details are, in order: no horizontal delta, the vertical delta, reversed,
        // smooth, and not inertial.
        toggle.mouseWheelMove (leftMouseEvent (toggle, centre, centre), { 0.0f, delta, reversed, smooth, false });
    }

    // Members are destroyed in reverse order, so the toggle and the log go before the processor
    // whose parameters they watch.
    ZorbelProcessor processor;
    juce::RangedAudioParameter& mode = *processor.apvts.getParameter ("mode");
    HostGestureLog host { processor };
    ZorbelModeToggle toggle { processor.apvts, "mode" };
};
} // namespace

TEST_F (ModeToggleTest, StartsAtTheParameterAndNamesItself)
{
    EXPECT_EQ (toggle.position, down);
    EXPECT_EQ (toggle.defaultPosition, down);
    EXPECT_EQ (toggle.choiceIndex, (std::array<int, 3> { 0, 2, 1 }));
    EXPECT_EQ (toggle.getComponentID(), "modeSwitch");
    EXPECT_EQ (toggle.getTitle(), "Mode");
    EXPECT_EQ (toggle.getDescription(), "Which octave: Up, Full (both) or Down");
    EXPECT_TRUE (toggle.getWantsKeyboardFocus());
    EXPECT_FALSE (toggle.getMouseClickGrabsKeyboardFocus());
    // The property holds the parameter's index in the processor. Mode is 1, after the octave
    // knob's 0.
    EXPECT_EQ ((int) toggle.getProperties()[vx::controlParameterIndexProperty()], 1);

    setPosition (up);
    // A toggle built after the parameter has moved starts at Up, not at its default. This shows
    // that construction reads the parameter, and it sends nothing while doing so.
    ZorbelModeToggle second { processor.apvts, "mode" };
    EXPECT_EQ (second.position, up);
    EXPECT_TRUE (host.events.isEmpty());
}

TEST_F (ModeToggleTest, ClicksSelectByHitZoneFromEveryPosition)
{
    // step: -1 one position up, +1 one down, 0 straight to Full.
    struct Case
    {
        const char* where;
        juce::Point<float> point;
        int step;
        bool toFull;
    };

    const Case cases[] = {
        { "FULL word", { 50.0f, 60.0f }, 0, true },
        { "FULL word where it overlaps the lever", { 90.0f, 60.0f }, 0, true },
        { "lever top", { 120.0f, 5.0f }, -1, false },
        { "lever just above the middle of FULL", { 120.0f, 60.4f }, -1, false },
        { "lever at the middle of FULL", { 120.0f, 60.5f }, +1, false },
        { "lever bottom", { 120.0f, 135.0f }, +1, false },
        { "UP word", { 60.0f, 20.0f }, -1, false },
        { "DOWN word", { 30.0f, 100.0f }, +1, false },
        { "outside, above FULL", { 10.0f, 20.0f }, -1, false },
        { "outside, FULL's top edge", { 10.0f, 44.0f }, 0, true },
        { "outside, level with FULL", { 10.0f, 60.0f }, 0, true },
        { "outside, FULL's bottom edge", { 10.0f, 77.0f }, 0, true },
        { "outside, just below FULL", { 10.0f, 77.5f }, +1, false },
        { "outside, left of DOWN", { 2.0f, 100.0f }, +1, false },
        { "outside, far below", { 10.0f, 139.0f }, +1, false },
    };

    for (const auto& c : cases)
    {
        for (int start = up; start <= down; ++start)
        {
            SCOPED_TRACE (juce::String (c.where) + " from " + nameOf (start));
            setPosition (start);
            // Steps are clamped. For example, DOWN word from Down gives jlimit (up, down, down +
            // 1), which is Down again, so the log must stay empty.
            const auto expected = c.toFull ? full : juce::jlimit (up, down, start + c.step);
            EXPECT_EQ (toggle.hitZone (c.point), expected);

            clickAt (c.point);
            EXPECT_EQ (toggle.position, expected);
            EXPECT_EQ (host.events, expected == start ? juce::StringArray() : movedTo (expected));
        }
    }
}

// From Down, two clicks on UP reach Up by way of Full. The third click is clamped at Up and adds
// nothing to the log.
TEST_F (ModeToggleTest, ClickingTheUpWordStepsOnePositionAtATime)
{
    const juce::Point<float> upWord { 60.0f, 20.0f };
    setPosition (down);

    clickAt (upWord);
    clickAt (upWord);
    EXPECT_EQ (toggle.position, up);
    clickAt (upWord);

    juce::StringArray expected = movedTo (full);
    expected.addArray (movedTo (up));
    EXPECT_EQ (host.events, expected);
}

TEST_F (ModeToggleTest, RowsWithoutArtSplitTheHeightInThirds)
{
    // With 180 pixels of height, the rows are 0 to 60, 60 to 120 and 120 to 180. Any y outside the
    // bounds, even ±1e30, falls into the nearest end row.
    toggle.setBounds (0, 0, 102, 180);
    const std::pair<float, int> cases[] = { { -5.0f, up },      { 0.0f, up },      { 59.9f, up },
                                            { 60.0f, full },    { 119.9f, full },  { 120.0f, down },
                                            { 179.9f, down },   { 180.0f, down },  { 1000.0f, down },
                                            { -1.0e30f, up },   { 1.0e30f, down } };

    for (const auto vector : { true, false })
    {
        toggle.vectorFallback = vector;
        if (! vector)
            toggle.lever = {}; // an empty lever also means rows

        for (const auto& [y, expected] : cases)
        {
            SCOPED_TRACE (y);
            for (int start = up; start <= down; ++start)
            {
                setPosition (start);
                EXPECT_EQ (toggle.hitZone ({ 50.0f, y }), expected);
            }
        }
    }
}

TEST_F (ModeToggleTest, DragsAreOneGestureInTwelvePixelSteps)
{
    // A drag stays one gesture however many positions it passes. Position follows the total travel
    // from the press in 12-pixel steps, not the travel since the last step. In the long case from
    // Up: 4 keeps Up, 12 gives Full, 24 Down, 30 no change, 12 back to Full, −1 back to Up, and
    // −20 stays clamped at Up.
    toggle.lever = { 88.0f, 4.0f, 76.0f, 60.0f }; // 60 / 6 is under the 12-pixel minimum step

    struct Case
    {
        int start;
        std::vector<float> drags; // vertical distances from the press, in order
        int end;
        std::vector<int> sent;
    };

    const Case cases[] = {
        { up, { 11.0f }, up, {} },
        { up, { 12.0f }, full, { full } },
        { up, { 23.0f }, full, { full } },
        { up, { 24.0f }, down, { down } },
        { up, { 200.0f }, down, { down } },
        { down, { -12.0f }, full, { full } },
        { down, { -30.0f }, up, { up } },
        { up, { 4.0f, 12.0f, 24.0f, 30.0f, 12.0f, -1.0f, -20.0f }, up, { full, down, full, up } },
    };

    const juce::Point<float> press { 120.0f, 70.0f };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::PrintToString (c.drags));
        setPosition (c.start);

        toggle.mouseDown (leftMouseEvent (toggle, press, press));
        auto at = press;
        for (auto dy : c.drags)
        {
            // Each point is measured from the original press, which every drag event also carries
            // as its mouse-down position.
            at = press + juce::Point<float> { 0.0f, dy };
            toggle.mouseDrag (leftMouseEvent (toggle, at, press));
        }
        toggle.mouseUp (leftMouseEvent (toggle, at, press));

        juce::StringArray expected { "begin mode" };
        for (auto p : c.sent)
            expected.add (juce::String ("mode ") + nameOf (p));
        expected.add ("end mode");

        EXPECT_EQ (host.events, expected);
        EXPECT_EQ (toggle.position, c.end);
    }
}

// The press and release are 3 pixels apart, under the 12-pixel drag step. The toggle therefore
// judges a click at the release point, on FULL, and moves Up to Full in one gesture.
TEST_F (ModeToggleTest, ShortMovesAreClicksAtTheReleasePoint)
{
    setPosition (up);
    const juce::Point<float> press { 50.0f, 50.0f };
    const juce::Point<float> release { 50.0f, 53.0f }; // still on FULL

    toggle.mouseDown (leftMouseEvent (toggle, press, press));
    toggle.mouseDrag (leftMouseEvent (toggle, release, press));
    toggle.mouseUp (leftMouseEvent (toggle, release, press));

    EXPECT_EQ (host.events, movedTo (full));
}

TEST_F (ModeToggleTest, WheelSteps)
{
    struct Step
    {
        float delta;
        bool smooth;
        bool reversed;
    };

    struct Case
    {
        const char* name;
        int start;
        std::vector<Step> steps;
        std::vector<int> sent;
    };

    // Smooth deltas accumulate: three 0.1s from Down move once, to Full, while two more come to
    // only 0.2 and do not step again. Positive deltas move up and reversed ones move down. A
    // notched event moves exactly one position whatever its size. In the end-stop case, 0.3 at Up
    // moves nothing, yet the sum restarts, so the three −0.1s that follow still reach Full.
    const Case cases[] = {
        { "smooth deltas add up to a step", down, { { 0.1f, true, false }, { 0.1f, true, false }, { 0.1f, true, false } }, { full } },
        { "the sum restarts after a step", down,
          { { 0.1f, true, false }, { 0.1f, true, false }, { 0.1f, true, false }, { 0.1f, true, false }, { 0.1f, true, false } },
          { full } },
        { "reversed smooth wheel", up, { { 0.1f, true, true }, { 0.1f, true, true }, { 0.1f, true, true } }, { full } },
        { "the sum restarts at an end stop too", up,
          { { 0.3f, true, false }, { -0.1f, true, false }, { -0.1f, true, false }, { -0.1f, true, false } }, { full } },
        { "opposite deltas cancel", full,
          { { 0.2f, true, false }, { -0.1f, true, false }, { 0.1f, true, false }, { 0.1f, true, false } }, { up } },
        { "a tiny notched step", down, { { 0.01f, false, false } }, { full } },
        { "a huge notched step is still one", down, { { 5.0f, false, false } }, { full } },
        { "a zero delta does nothing", full, { { 0.0f, false, false } }, {} },
        { "notched down", full, { { -3.0f, false, false } }, { down } },
        { "notched reversed", full, { { 1.0f, false, true } }, { down } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setPosition (c.start);
        // The accumulator survives setPosition, so each case zeroes it to start from an empty sum.
        toggle.wheelAccumulator = 0.0f;

        for (const auto& s : c.steps)
            wheel (s.delta, s.smooth, s.reversed);

        juce::StringArray expected;
        for (auto p : c.sent)
            expected.addArray (movedTo (p));
        EXPECT_EQ (host.events, expected);
    }
}

TEST_F (ModeToggleTest, ArrowKeysWithoutModifiers)
{
    struct Case
    {
        int start;
        int key;
        juce::ModifierKeys mods;
        bool handled;
        int end;
    };

    // Only the plain up and down arrows are handled. At an end stop they still return true but
    // send nothing. Any modifier, or any other key, returns false so the key can be used
    // elsewhere.
    const Case cases[] = {
        { down, juce::KeyPress::upKey, {}, true, full },
        { full, juce::KeyPress::upKey, {}, true, up },
        { up, juce::KeyPress::upKey, {}, true, up },
        { up, juce::KeyPress::downKey, {}, true, full },
        { down, juce::KeyPress::downKey, {}, true, down },
        { full, juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, false, full },
        { full, juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, false, full },
        { full, juce::KeyPress::upKey, juce::ModifierKeys::altModifier, false, full },
        { full, juce::KeyPress::leftKey, {}, false, full },
        { full, juce::KeyPress::returnKey, {}, false, full },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::KeyPress (c.key, c.mods, 0).getTextDescription() + " from " + nameOf (c.start));
        setPosition (c.start);
        EXPECT_EQ (toggle.keyPressed (juce::KeyPress (c.key, c.mods, 0)), c.handled);
        EXPECT_EQ (toggle.position, c.end);
        EXPECT_EQ (host.events, c.end == c.start ? juce::StringArray() : movedTo (c.end));
    }
}

// The accessibility value numbers positions from the bottom: Down 0, Full 1, Up 2. setValue rounds
// and clamps, so 1.6 becomes Up and −3 becomes Down. Strings are matched ignoring case and
// surrounding spaces. An unknown name such as "both" is ignored, and setting 1.0 while already at
// Full sends nothing.
TEST_F (ModeToggleTest, AccessibilityOffersASliderOfThreeSteps)
{
    toggle.setHelpText (helpText::modeToggle);
    const auto handler = toggle.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_EQ (handler->getTitle(), "Mode");
    EXPECT_EQ (handler->getDescription(), "Which octave: Up, Full (both) or Down");
    EXPECT_EQ (handler->getHelp(), helpText::modeToggle);

    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_FALSE (value->isReadOnly());
    const auto range = value->getRange();
    EXPECT_TRUE (range.isValid());
    EXPECT_EQ (range.getMinimumValue(), 0.0);
    EXPECT_EQ (range.getMaximumValue(), 2.0);
    EXPECT_EQ (range.getInterval(), 1.0);

    const std::tuple<int, double, const char*> shown[] = { { up, 2.0, "Up" }, { full, 1.0, "Full" }, { down, 0.0, "Down" } };
    for (const auto& [position, number, text] : shown)
    {
        setPosition (position);
        EXPECT_EQ (value->getCurrentValue(), number);
        EXPECT_EQ (value->getCurrentValueAsString(), text);
    }

    setPosition (down);
    value->setValue (1.6);
    EXPECT_EQ (host.events, movedTo (up));

    host.events.clear();
    value->setValue (-3.0);
    EXPECT_EQ (host.events, movedTo (down));

    host.events.clear();
    value->setValueAsString (" full ");
    EXPECT_EQ (host.events, movedTo (full));

    host.events.clear();
    value->setValueAsString ("both");
    value->setValue (1.0);
    EXPECT_TRUE (host.events.isEmpty());
}

TEST_F (ModeToggleTest, DoubleClickEndsAtTheDefault)
{
    setPosition (down);
    toggle.setTopLeftPosition (0, 0);
    TestWindow window { toggle };

    // Going through the window, a double-click first delivers two single clicks.
    window.doubleClick ({ 60.0f, 20.0f }); // the UP word: Full, then Up, then the double-click

    juce::StringArray expected = movedTo (full);
    expected.addArray (movedTo (up));
    expected.addArray (movedTo (down));
    EXPECT_EQ (host.events, expected);
    EXPECT_EQ (toggle.position, down);

    setPosition (up);
    const juce::Point<float> anywhere { 5.0f, 5.0f };
    // Called on its own, the double-click brings Up back to Down, even at a point outside every
    // hit rectangle.
    toggle.mouseDoubleClick (leftMouseEvent (toggle, anywhere, anywhere));
    EXPECT_EQ (toggle.position, down);
}

TEST_F (ModeToggleTest, FollowsTheParameterWhateverChangesIt)
{
    int changes = 0;
    // onChange is called for every parameter report, including reports that leave the position as
    // it was.
    toggle.onChange = [&changes] { ++changes; };

    setPosition (full);
    EXPECT_EQ (changes, 1);

    // A report from another thread arrives on the message thread.
    std::thread automation ([this] { mode.setValueNotifyingHost (0.0f); });
    automation.join();
    // The report from the other thread is queued, so the toggle still shows Full until the message
    // loop runs.
    EXPECT_EQ (toggle.position, full);
    dispatchPendingMessages();
    EXPECT_EQ (toggle.position, up);
    EXPECT_EQ (changes, 2);

    // Values that name no position leave it alone but still report.
    toggle.syncFromParameter (7.0f);
    EXPECT_EQ (toggle.position, up);
    EXPECT_EQ (changes, 3);
}

TEST_F (ModeToggleTest, WithoutItsParameterTheToggleIsInert)
{
    // "nothing" names no parameter in the tree. The toggle keeps its default Down, still reports
    // the up key as handled, sends nothing, and sets no parameter index property.
    ZorbelModeToggle inert { processor.apvts, "nothing" };
    inert.setBounds (0, 0, 102, 180);
    inert.vectorFallback = true;

    const juce::Point<float> top { 50.0f, 10.0f };
    inert.mouseDown (leftMouseEvent (inert, top, top));
    inert.mouseUp (leftMouseEvent (inert, top, top));
    EXPECT_TRUE (inert.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    inert.createAccessibilityHandler()->getValueInterface()->setValue (2.0);

    EXPECT_EQ (inert.position, down);
    EXPECT_TRUE (host.events.isEmpty());
    EXPECT_FALSE (inert.getProperties().contains (vx::controlParameterIndexProperty()));
}

TEST_F (ModeToggleTest, RowsShowThePositionAndTheFocusRing)
{
    toggle.setBounds (0, 0, 102, 180);
    toggle.vectorFallback = true;
    setPosition (full);

    const auto image = render (toggle);
    // Rows are thirds less 2 pixels a side; these points are inside them, clear of the text.
    EXPECT_EQ (image.getPixelAt (8, 10), vx::Palette::edge);
    // Each row is filled in the edge colour, except the current row, which is filled in the accent
    // colour.
    EXPECT_EQ (image.getPixelAt (8, 70), vx::Palette::accent);
    EXPECT_EQ (image.getPixelAt (8, 130), vx::Palette::edge);

    // The ring shows only when the keyboard brings the focus: given directly, none.
    juce::Component face;
    face.setBounds (toggle.getBounds());
    juce::TextButton before;
    face.addAndMakeVisible (before);
    face.addAndMakeVisible (toggle);
    TestWindow window { face };
    ASSERT_TRUE (window.focus (toggle));
    // Column 1 lies in the 2-pixel margin beside the rows, where a ring would draw, so this one
    // pixel tells whether a ring is shown.
    EXPECT_EQ (render (toggle).getPixelAt (1, 90), image.getPixelAt (1, 90));

    ASSERT_TRUE (window.focus (before));
    // Tabbing on from the button placed before the toggle is the keyboard route that should bring
    // the ring.
    window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (toggle.hasKeyboardFocus (false));
    EXPECT_NE (render (toggle).getPixelAt (1, 90), image.getPixelAt (1, 90));
}
