/*
 * Checks the lane, a horizontal bar meter. The tests cover how it stores a value and its text,
 * when it repaints, and its four optional marks. They also cover the static helpers that compute
 * its inner area, bar and mark rectangles, and what it paints with and without bezel or panel art.
 * The geometry tests trace the same 100 x 20 bounds that the drawing tests render.
 */
#include "kit/Lane.h"
#include "kit/Palette.h"
#include "support/RepaintCounter.h"

#include "ControlProbes.h"
#include "StripArt.h"

#include <gtest/gtest.h>

#include <limits>

using namespace striptest;

// Values are clamped to 0 to 1, with infinity stored as 1 and NaN as 0. A change of 0.001 with no
// text is dropped without a repaint, while a change to 0.4 with no text is taken. The same small
// change with new text is taken and the text becomes the description, and an empty text leaves the
// last description in place.
TEST (Lane, ValuesAreClampedAndSmallChangesWithoutTextDropped)
{
    vx::Lane lane ("Level");
    lane.setVisible (true);
    auto& repaints = RepaintCounter::attachTo (lane);
    // Zeroed after setVisible and attaching, so only the setValue calls below count.
    repaints.count = 0;

    EXPECT_EQ (lane.getTitle(), "Level");
    EXPECT_EQ (lane.getDescription(), "");
    EXPECT_EQ (interceptedClicks (lane), std::pair (true, false));

    struct Step { float value; const char* text; float stored; const char* description; bool repaints; };
    const Step steps[] {
        { 1.5f,   "",      1.0f,   "",              true  },
        { 0.999f, "",      1.0f,   "",              false },
        { 0.999f, "-1 dB", 0.999f, "Level: -1 dB",  true  },
        { 0.4f,   "",      0.4f,   "Level: -1 dB",  true  },
        { -3.0f,  "",      0.0f,   "Level: -1 dB",  true  },
        { 0.0f,   "",      0.0f,   "Level: -1 dB",  false },
        { 0.0f,   "quiet", 0.0f,   "Level: quiet",  true  },
        { std::numeric_limits<float>::infinity(), "", 1.0f, "Level: quiet", true },
        { std::numeric_limits<float>::quiet_NaN(), "", 0.0f, "Level: quiet", true },
    };

    for (const auto& step : steps)
    {
        repaints.count = 0;
        lane.setValue (step.value, step.text);

        SCOPED_TRACE (juce::String (step.value) + " \"" + step.text + "\"");
        EXPECT_FLOAT_EQ (lane.getValue(), step.stored);
        EXPECT_EQ (lane.getDescription(), step.description);
        EXPECT_EQ (repaints.count, step.repaints ? 1 : 0);
    }
}

// Only slot indices 0 to 3 exist, so 4 and -1 change no mark and cause no repaint. Positions are
// clamped into 0 to 1, so 1.7 becomes 1 and -0.2 becomes 0, and each accepted setMark repaints
// once.
TEST (Lane, MarksOutsideTheFourSlotsAreIgnored)
{
    vx::Lane lane ("Level");
    lane.setVisible (true);
    auto& repaints = RepaintCounter::attachTo (lane);
    repaints.count = 0;

    lane.setMark (4, 0.5f, juce::Colours::white, "peak");
    lane.setMark (-1, 0.5f, juce::Colours::white, "peak");
    EXPECT_EQ (repaints.count, 0);

    for (const auto& mark : lane.getMarks())
        EXPECT_FALSE (mark.visible);

    lane.setMark (3, 1.7f, juce::Colours::white, "peak");
    lane.setMark (0, -0.2f, juce::Colours::red, "floor");
    EXPECT_EQ (repaints.count, 2);
    EXPECT_TRUE (lane.getMarks()[3].visible);
    EXPECT_FLOAT_EQ (lane.getMarks()[3].position, 1.0f);
    EXPECT_EQ (lane.getMarks()[3].label, "peak");
    EXPECT_FLOAT_EQ (lane.getMarks()[0].position, 0.0f);

    // clearMarks repaints once and resets every slot to hidden, with the default colour and an
    // empty label.
    lane.clearMarks();
    EXPECT_EQ (repaints.count, 3);

    for (const auto& mark : lane.getMarks())
    {
        EXPECT_FALSE (mark.visible);
        EXPECT_EQ (mark.colour, juce::Colour());
        EXPECT_TRUE (mark.label.isEmpty());
    }
}

TEST (Lane, GeometryInsetsByAShareOfTheHeight)
{
    const juce::Rectangle<float> bounds { 0, 0, 100, 20 };
    // The inset is 0.22 of the height on every side: 4.4 for a height of 20, leaving 100 - 8.8 =
    // 91.2 by 20 - 8.8 = 11.2.
    const auto inner = vx::Lane::innerArea (bounds);
    expectNear (inner, { 4.4f, 4.4f, 91.2f, 11.2f });

    // A plain bar grows from the inner left edge, so 0.5 gives 45.6 of 91.2. A centred bar grows
    // from the middle at x = 50 toward the value. 0.25 gives a 22.8-wide bar ending at 50, 0.75
    // one starting there, and 0.5 an empty one.
    struct Case { float value; bool centred; juce::Rectangle<float> bar; };
    const Case cases[] {
        { 0.5f,  false, { 4.4f, 4.4f, 45.6f, 11.2f } },
        { 0.0f,  false, { 4.4f, 4.4f, 0.0f, 11.2f } },
        { 0.25f, true,  { 27.2f, 4.4f, 22.8f, 11.2f } },
        { 0.75f, true,  { 50.0f, 4.4f, 22.8f, 11.2f } },
        { 0.5f,  true,  { 50.0f, 4.4f, 0.0f, 11.2f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + (c.centred ? " centred" : ""));
        expectNear (vx::Lane::barArea (inner, c.value, c.centred), c.bar);
    }

    // A mark is 2 wide, centred on the value's x in the inner area but spanning the full bounds'
    // height; value 1 sits at 4.4 + 91.2 = 95.6, so the mark starts at 94.6, and value 0 at 4.4
    // gives 3.4.
    expectNear (vx::Lane::markArea (bounds, inner, 1.0f), { 94.6f, 0.0f, 2.0f, 20.0f });
    expectNear (vx::Lane::markArea (bounds, inner, 0.0f), { 3.4f, 0.0f, 2.0f, 20.0f });

    // Width 8.8 leaves exactly zero and width 8 less than zero, both empty; width 9 leaves 0.2.
    EXPECT_TRUE (vx::Lane::innerArea ({ 0, 0, 8.8f, 20 }).isEmpty());
    EXPECT_TRUE (vx::Lane::innerArea ({ 0, 0, 8, 20 }).isEmpty());
    EXPECT_FALSE (vx::Lane::innerArea ({ 0, 0, 9, 20 }).isEmpty());
}

TEST (Lane, DrawsTheBarInsideAndMarksOverTheFullHeight)
{
    const auto barColour = green;
    const auto markColour = magenta;

    vx::Lane lane ("Level");
    lane.setSize (100, 20);
    lane.colour = barColour;
    lane.setValue (0.5f, {});
    lane.setMark (0, 1.0f, markColour, {});

    // The bar at 0.5 ends at x = 50, so x = 70 shows background, and y = 2 lies above the 4.4
    // inset; the mark at value 1 covers x 94.6 to 96.6 from the top row to the bottom one.
    const auto image = render (lane);
    const auto background = vx::Palette::ink.darker (0.4f);

    EXPECT_TRUE (coloursClose (image.getPixelAt (20, 10), barColour));
    EXPECT_TRUE (coloursClose (image.getPixelAt (20, 2), background));   // above the inner area
    EXPECT_TRUE (coloursClose (image.getPixelAt (70, 10), background));  // past the bar's end
    EXPECT_TRUE (coloursClose (image.getPixelAt (95, 0), markColour));
    EXPECT_TRUE (coloursClose (image.getPixelAt (95, 10), markColour));
    EXPECT_TRUE (coloursClose (image.getPixelAt (95, 19), markColour));
}

TEST (Lane, TooNarrowForAnInnerAreaDrawsOnlyTheBackground)
{
    const auto barColour = green;

    vx::Lane lane ("Level");
    lane.setSize (8, 20);
    lane.colour = barColour;
    lane.setValue (1.0f, {});
    lane.setMark (1, 0.5f, barColour, {});

    // At width 8 the inner area is empty, so neither the full bar nor the mark may leave any pixel
    // near the bar colour, even though marks would otherwise span the full height.
    const auto image = render (lane);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            EXPECT_FALSE (coloursClose (image.getPixelAt (x, y), barColour, 40)) << x << ", " << y;
}

// With no art, or art without bezel or panel layers, the lane paints its own background. A bezel
// layer replaces that background, and a panel layer alone leaves it unpainted so the panel can
// show through. The bar is drawn in every case.
TEST (Lane, BackgroundComesFromBezelArtOrIsLeftToThePanel)
{
    const auto barColour = green;

    StripArt bezelArt;
    bezelArt.layer ("bezel", { blue }).layer ("panel", { red });
    StripArt panelArt;
    panelArt.layer ("panel", { red });
    StripArt otherArt;
    otherArt.layer ("knob", { red });

    struct Case { const vx::ArtSet* art; juce::Colour background; };
    const Case cases[] {
        { nullptr,              vx::Palette::ink.darker (0.4f) },
        { &otherArt.artSet(),   vx::Palette::ink.darker (0.4f) },
        { &bezelArt.artSet(),   blue },
        { &panelArt.artSet(),   juce::Colours::transparentBlack },
    };

    for (const auto& c : cases)
    {
        vx::Lane lane ("Level");
        lane.setSize (100, 20);
        lane.art = c.art;
        lane.colour = barColour;
        lane.setValue (0.5f, {});

        const auto image = render (lane);
        SCOPED_TRACE (c.background.toString());
        // (80, 2) lies above the inner area and past the end of the 0.5 bar, so it shows only the
        // background.
        EXPECT_TRUE (coloursClose (image.getPixelAt (80, 2), c.background));
        EXPECT_TRUE (coloursClose (image.getPixelAt (20, 10), barColour));
    }
}
