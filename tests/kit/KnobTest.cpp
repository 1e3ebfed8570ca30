/*
 * Checks the knob control built over the processor's "octave" parameter: how it lays out its
 * label, slider and value readout, how art with and without a panel changes that layout, and how a
 * manifest sets the slider's rotary range. The fixture fills two fake art sources, one with a
 * panel image and one without, and turns each into an art store and then an art set. Each test can
 * hand a knob either set or none. Other tests drive the knob with synthetic mouse events and
 * host-side parameter changes. They check the readout's text, visibility, repaints and
 * accessibility description, and the parameter index property stored on the knob.
 */
#include "kit/ArtSet.h"
#include "ControlProbes.h"
#include "FakeArtSource.h"
#include "kit/ArtStore.h"
#include "kit/ControlParameterIndex.h"
#include "kit/Knob.h"
#include "support/KitTestProcessor.h"
#include "support/MouseEvents.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Adds the shared manifest text and an 8 x 8 orange knob image to the given table, plus an 8 x 8
// grey panel image when withPanel is set, then returns the table's source; both fixture tables go
// through this, so the two art sets differ only by the panel.
vx::ArtSource knobArt (FakeArtSource& table, bool withPanel)
{
    table.addText ("common_json", commonManifestJson).addImage ("knob1x_png", solidImage (8, 8, juce::Colours::orange));

    if (withPanel)
        table.addImage ("panel1x_png", solidImage (8, 8, juce::Colours::grey));

    return table.source();
}

class KnobTest : public ::testing::Test
{
protected:
    // Both helpers rely on the knob's child order, with the label at index 1 and the readout at
    // index 2; a dynamic_cast to a reference throws std::bad_cast if the child there has another
    // type, so a reordering shows up as an exception rather than as a wrong bounds check.
    static juce::Label& labelOf (vx::Knob& knob) { return dynamic_cast<juce::Label&> (*knob.getChildComponent (1)); }
    static vx::ValueWindow& readoutOf (vx::Knob& knob) { return dynamic_cast<vx::ValueWindow&> (*knob.getChildComponent (2)); }

    // The lookup result is dereferenced unchecked, so the test processor must declare an "octave"
    // parameter.
    juce::RangedAudioParameter& octave() { return *processor.apvts.getParameter ("octave"); }

    // The octave knob drawn from art with a panel, 196 x 196, with the mouse over it.
    std::unique_ptr<vx::Knob> makeHoveredArtKnob()
    {
        // (98, 98) is the centre of the 196 x 196 bounds set just before it, so the hover lands
        // well inside the knob.
        auto knob = std::make_unique<vx::Knob> (processor.apvts, "octave", "Octave");
        knob->setArt (&panelArt, "knob");
        knob->setBounds (0, 0, 196, 196);
        knob->mouseEnter (leftMouseEvent (*knob, { 98.0f, 98.0f }));
        return knob;
    }

    // Members are built in declaration order, so each table exists before knobArt fills it for its
    // store, and each store exists before makeArtSet is called on it; moving these lines would use
    // unbuilt members.
    FakeArtSource panelTable, knobOnlyTable;
    vx::ArtStore panelStore { knobArt (panelTable, true) };
    vx::ArtStore knobOnlyStore { knobArt (knobOnlyTable, false) };
    vx::ArtSet panelArt = panelStore.makeArtSet();
    vx::ArtSet knobOnlyArt = knobOnlyStore.makeArtSet();
    KitTestProcessor processor;
};

// Each case sets a square size and checks the three children's bounds. At 196 with the label
// hidden, the slider takes the whole square. At 100 the label takes an 18-pixel top row and the
// slider the remaining 82. At 12 the label gets only the 12 rows there are, leaving the slider and
// readout zero high.
TEST_F (KnobTest, LaysOutLabelSliderAndReadout)
{
    struct Case
    {
        int size;
        bool labelVisible;
        juce::Rectangle<int> label, slider, readout;
    };

    const Case cases[] = {
        { 196, false, {}, { 0, 0, 196, 196 }, { 37, 118, 122, 47 } },
        { 100, true, { 0, 0, 100, 18 }, { 0, 18, 100, 82 }, { 19, 67, 62, 20 } },
        { 12, true, { 0, 0, 12, 12 }, { 0, 12, 12, 0 }, { 2, 12, 7, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        vx::Knob knob (processor.apvts, "octave", "Octave");
        knob.setLabelVisible (c.labelVisible);
        knob.setBounds (0, 0, c.size, c.size);

        // A hidden label's bounds are not part of the expected layout, so only a visible one is
        // compared.
        if (c.labelVisible)
        {
            EXPECT_EQ (labelOf (knob).getBounds(), c.label);
        }

        EXPECT_EQ (knob.slider.getBounds(), c.slider);
        EXPECT_EQ (readoutOf (knob).getBounds(), c.readout);
    }
}

// A null art set and a panel set with no "dial" layer must both leave the knob in its plain form:
// labelled, titled and described as "Octave", with an editable 72 x 18 text box below the slider.
TEST_F (KnobTest, WithoutItsLayerKeepsLabelAndTextBoxAndShowsNoReadout)
{
    // The cast gives both list elements the type ArtSet*, which std::initializer_list needs in
    // order to deduce a single element type.
    for (auto* set : { static_cast<vx::ArtSet*> (nullptr), &panelArt })
    {
        vx::Knob knob (processor.apvts, "octave", "Octave");
        knob.setArt (set, "dial");
        knob.setBounds (0, 0, 100, 100);

        EXPECT_FALSE (knob.hasArtLayer());
        EXPECT_EQ (knob.slider.getTitle(), "Octave");
        EXPECT_EQ (knob.slider.getDescription(), "Octave");
        EXPECT_TRUE (labelOf (knob).isVisible());
        EXPECT_EQ (labelOf (knob).getText(), "Octave");
        EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_EQ (knob.slider.getTextBoxWidth(), 72);
        EXPECT_EQ (knob.slider.getTextBoxHeight(), 18);
        EXPECT_TRUE (knob.slider.isTextBoxEditable());

        // Without an art layer, hovering over the middle still leaves the readout hidden.
        knob.mouseEnter (leftMouseEvent (knob, { 50.0f, 50.0f }));
        EXPECT_FALSE (readoutOf (knob).isVisible());
    }
}

// With the "knob" layer and a panel, the label and text box give way and the slider fills all 196
// x 196. The hover from makeHoveredArtKnob shows the readout with the parameter's text and a
// description prefixed by the knob's name.
TEST_F (KnobTest, WithItsLayerDropsTextBoxAndShowsReadoutOnHover)
{
    auto knobPointer = makeHoveredArtKnob();
    auto& knob = *knobPointer;

    EXPECT_TRUE (knob.hasArtLayer());
    EXPECT_FALSE (labelOf (knob).isVisible());
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, 0, 196, 196));

    auto& readout = readoutOf (knob);
    EXPECT_TRUE (readout.isVisible());
    EXPECT_EQ (readout.getText(), "5.0");
    EXPECT_EQ (readout.getDescription(), "Octave: 5.0");

    // Off the knob and not dragging: the readout goes.
    knob.mouseExit (leftMouseEvent (knob, { 300.0f, 300.0f }));
    EXPECT_FALSE (readout.isVisible());

    // Turning the hover readout off stops a fresh mouseEnter from showing it; turning it back on
    // restores the hover behaviour.
    knob.setHoverReadout (false);
    knob.mouseEnter (leftMouseEvent (knob, { 98.0f, 98.0f }));
    EXPECT_FALSE (readout.isVisible());

    knob.setHoverReadout (true);
    knob.mouseEnter (leftMouseEvent (knob, { 98.0f, 98.0f }));
    EXPECT_TRUE (readout.isVisible());
}

// Knob art without a panel image keeps the label visible, so the slider sits under the 18-pixel
// label row at 0, 18, 100, 82; the text box is still dropped, as in the panel case.
TEST_F (KnobTest, KeepsLabelOverArtWithoutPanel)
{
    vx::Knob knob (processor.apvts, "octave", "Octave");
    knob.setArt (&knobOnlyArt, "knob");
    knob.setBounds (0, 0, 100, 100);

    EXPECT_TRUE (knob.hasArtLayer());
    EXPECT_TRUE (labelOf (knob).isVisible());
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, 18, 100, 82));
}

// Every expected pair lies in [0, 4π). A negative start gets whole turns added, so -400 to -100
// degrees moves up two turns to 320 to 620. An end of 4π or more has whole turns taken off both
// ends, so 1290 to 1590 comes down three turns to 210 to 510. Missing or reversed angles, and
// angles too large for a turn to change their float value, keep the slider's default range.
TEST_F (KnobTest, TakesRotaryRangeFromManifest)
{
    const auto defaults = juce::Slider().getRotaryParameters();
    // Float forms of π/180 and 2π, so the expected angles are built in float arithmetic; the
    // checks below compare them exactly.
    constexpr float degrees = 0.017453292f;
    constexpr float turn = 6.2831855f;

    struct Case
    {
        const char* manifest;
        float start, end;
    };

    const Case cases[] = {
        { R"({ "knob": { "startDegrees": -150, "endDegrees": 150 } })", -150.0f * degrees + turn, 150.0f * degrees + turn },
        { R"({ "knob": { "startDegrees": 30.5, "endDegrees": 200 } })", 30.5f * degrees, 200.0f * degrees },
        { R"({ "knob": { "startDegrees": -400, "endDegrees": -100 } })", -400.0f * degrees + turn + turn, -100.0f * degrees + turn + turn },
        // Only one angle: the slider's own range, not a mix.
        { R"({ "knob": { "startDegrees": -120 } })", defaults.startAngleRadians, defaults.endAngleRadians },
        // End before start: end = start, so the range stays.
        { R"({ "knob": { "startDegrees": 90, "endDegrees": 30 } })", defaults.startAngleRadians, defaults.endAngleRadians },
        // So far out that a turn can't move it: the range stays and the knob doesn't hang.
        { R"({ "knob": { "startDegrees": -1e30, "endDegrees": 0 } })", defaults.startAngleRadians, defaults.endAngleRadians },
        { R"({ "knob": { "startDegrees": 1e30, "endDegrees": 2e30 } })", defaults.startAngleRadians, defaults.endAngleRadians },
        { R"({ "knob": { "startDegrees": 0, "endDegrees": 1e40 } })", defaults.startAngleRadians, defaults.endAngleRadians },
        // From 4π on, whole turns come off both ends: the same 300 degree sweep.
        { R"({ "knob": { "startDegrees": 570, "endDegrees": 870 } })", 570.0f * degrees - turn, 870.0f * degrees - turn },
        { R"({ "knob": { "startDegrees": 1290, "endDegrees": 1590 } })", 1290.0f * degrees - turn - turn - turn, 1590.0f * degrees - turn - turn - turn },
        { R"({ "knob": { "startDegrees": 720, "endDegrees": 750 } })", 720.0f * degrees - turn, 750.0f * degrees - turn },
        // More than a full turn from late in the first: it stops just short of 4π.
        { R"({ "knob": { "startDegrees": 300, "endDegrees": 800 } })", 300.0f * degrees, std::nextafter (2.0f * turn, 0.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.manifest);
        FakeArtSource table;
        // Each case gets its own table and store, so only that case's manifest and an 8 x 8 knob
        // image are present.
        table.addText ("art_json", c.manifest).addImage ("knob1x_png", solidImage (8, 8, juce::Colours::orange));
        vx::ArtStore store (table.source());
        auto art = store.makeArtSet();
        vx::Knob knob (processor.apvts, "octave", "Octave");
        knob.setArt (&art, "knob");

        const auto range = knob.slider.getRotaryParameters();
        EXPECT_EQ (range.startAngleRadians, c.start);
        EXPECT_EQ (range.endAngleRadians, c.end);
        // stopAtEnd is expected to be set whatever the angles, including when the default range is
        // kept.
        EXPECT_TRUE (range.stopAtEnd);
    }

    vx::Knob knob (processor.apvts, "octave", "Octave");
    knob.setArt (&panelArt, "knob");
    // 3.66519 and 8.90118 radians are 210 and 510 degrees, the same range the first case expects
    // for -150 to 150 degrees.
    EXPECT_NEAR (knob.slider.getRotaryParameters().startAngleRadians, 3.66519f, 1.0e-5f);
    EXPECT_NEAR (knob.slider.getRotaryParameters().endAngleRadians, 8.90118f, 1.0e-5f);
}

// After the mouse leaves, a host-side change to 7.5 still reaches the slider and the readout's
// text and description, but does not make the hidden readout visible.
TEST_F (KnobTest, ReadoutFollowsAutomationWithoutShowing)
{
    auto knob = makeHoveredArtKnob();
    knob->mouseExit (leftMouseEvent (*knob, { 300.0f, 300.0f }));
    auto& readout = readoutOf (*knob);

    // setValueNotifyingHost takes a normalised value, hence the conversion from 7.5 in parameter
    // units.
    octave().setValueNotifyingHost (octave().convertTo0to1 (7.5f));

    EXPECT_EQ (knob->slider.getValue(), 7.5);
    EXPECT_EQ (readout.getText(), "7.5");
    EXPECT_EQ (readout.getDescription(), "Octave: 7.5");
    EXPECT_FALSE (readout.isVisible());
}

// Dragging 50 pixels up from the centre must open exactly one host gesture, send values above the
// starting 5.0, and keep the readout text equal to the parameter's own text while the button is
// down.
TEST_F (KnobTest, DragIsOneHostGestureAndUpdatesReadoutLive)
{
    auto knobPointer = makeHoveredArtKnob();
    auto& knob = *knobPointer;

    ParameterRecorder recorder (octave());
    const juce::Point<float> start { 98.0f, 98.0f };
    knob.slider.mouseDown (leftMouseEvent (knob.slider, start, start));
    knob.slider.mouseDrag (leftMouseEvent (knob.slider, { 98.0f, 48.0f }, start, true));

    EXPECT_EQ (recorder.gestureStarts, 1);
    EXPECT_EQ (recorder.gestureEnds, 0);
    ASSERT_FALSE (recorder.values.empty());
    // Recorded values are normalised, so the 5.0 start is normalised too before the comparison.
    EXPECT_GT (recorder.values.back(), octave().convertTo0to1 (5.0f));
    EXPECT_EQ (readoutOf (knob).getText(), octave().getCurrentValueAsText());

    // The release point (98, 48) is still inside the knob and no mouseExit was sent, so the
    // readout is expected to stay after the gesture ends.
    knob.slider.mouseUp (leftMouseEvent (knob.slider, { 98.0f, 48.0f }, start, true));
    EXPECT_EQ (recorder.gestureEnds, 1);
    EXPECT_TRUE (readoutOf (knob).isVisible());
}

TEST_F (KnobTest, UnchangedReadoutAnnouncesNothing)
{
    auto knob = makeHoveredArtKnob();
    // TestWindow puts the knob on screen, so the readout has an accessibility handler to hold.
    TestWindow window (*knob);

    // The readout's handler as a screen reader holds it while the knob is on screen.
    auto* handler = readoutOf (*knob).getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);

    // A change announces and repaints once; the same value again does neither.
    auto& repaints = RepaintCounter::attachTo (readoutOf (*knob));
    // Zeroed after attaching, so only repaints caused by the value change are counted.
    repaints.count = 0;
    knob->slider.setValue (6.0, juce::sendNotificationSync);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (handler->getDescription(), "Octave: 6.0");
    // Calling updateReadout with the value already shown must neither repaint nor replace the
    // handler, so a screen reader keeps the same object and hears nothing new.
    knob->updateReadout();
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (readoutOf (*knob).getAccessibilityHandler(), handler);
    EXPECT_EQ (handler->getDescription(), "Octave: 6.0");
}

TEST_F (KnobTest, CarriesItsParameterIndex)
{
    vx::Knob octaveKnob (processor.apvts, "octave", "Octave");
    // The index goes on the knob itself and not on its inner slider; "octave" is expected at 0 and
    // "mode" at 1 in the test processor.
    EXPECT_EQ (octaveKnob.getProperties()[vx::controlParameterIndexProperty()], juce::var (0));
    EXPECT_FALSE (octaveKnob.slider.getProperties().contains (vx::controlParameterIndexProperty()));

    vx::Knob modeKnob (processor.apvts, "mode", "Mode");
    EXPECT_EQ (modeKnob.getProperties()[vx::controlParameterIndexProperty()], juce::var (1));
}

TEST (ControlParameterIndex, IgnoresMissingParameter)
{
    juce::Component component;
    // Neither a null parameter nor one that belongs to no processor may set the property; it must
    // stay absent rather than be set to some value.
    vx::setControlParameterIndex (component, nullptr);
    EXPECT_FALSE (component.getProperties().contains (vx::controlParameterIndexProperty()));

    // A parameter not yet added to a processor has no index.
    juce::AudioParameterBool loose ({ "loose", 1 }, "Loose", false);
    vx::setControlParameterIndex (component, &loose);
    EXPECT_FALSE (component.getProperties().contains (vx::controlParameterIndexProperty()));
}

} // namespace
