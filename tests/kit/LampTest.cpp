/*
 * Checks the lamp indicator: its accessible description and repaint behaviour as state and text
 * change, the geometry of its drawn circle, the fallback colours used when no usable lamp art
 * exists, and which art frame each state shows. Rendering goes through the strip-art helpers.
 * These build small art sets from solid-coloured frames, render a component to an image and
 * compare pixel colours.
 */
#include "kit/Lamp.h"
#include "kit/Palette.h"
#include "support/RepaintCounter.h"

#include "ControlProbes.h"
#include "StripArt.h"

#include <gtest/gtest.h>

using namespace striptest;

// Setting the same state and text twice repaints only the first time. The description uses the
// text when it is non-empty and the word "off" otherwise, for states 2 and 0 alike.
TEST (Lamp, DescribesItsStateAndIgnoresRepeats)
{
    vx::Lamp lamp ("Power");
    lamp.setSize (20, 20);
    TestWindow window (lamp);
    auto& repaints = RepaintCounter::attachTo (lamp);

    // The handler a screen reader holds while the lamp is on screen: it reads each new state.
    auto* handler = lamp.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);

    EXPECT_EQ (lamp.getTitle(), "Power");
    EXPECT_EQ (lamp.getDescription(), "Power: off");
    // Both flags false: the lamp is expected to report no click interception at all.
    EXPECT_EQ (interceptedClicks (lamp), std::pair (false, false));

    struct Step { int state; const char* text; const char* description; bool repaints; };
    const Step steps[] {
        { 2, "",      "Power: off",   true  },  // green, but the word stays "off"
        { 2, "",      "Power: off",   false },
        { 2, "ready", "Power: ready", true  },
        { 2, "ready", "Power: ready", false },
        { 0, "ready", "Power: ready", true  },
        { 0, "",      "Power: off",   true  },
    };

    for (const auto& step : steps)
    {
        // Zeroed per step, so each step's expected count of 0 or 1 covers only its own setState
        // call.
        repaints.count = 0;
        lamp.setState (step.state, step.text);

        SCOPED_TRACE (juce::String (step.state) + " \"" + step.text + "\"");
        EXPECT_EQ (lamp.getState(), step.state);
        EXPECT_EQ (lamp.getDescription(), step.description);
        // The handler pointer must not change across steps, so a screen reader holding it keeps
        // reading the updates.
        EXPECT_EQ (lamp.getAccessibilityHandler(), handler);
        EXPECT_EQ (handler->getDescription(), step.description);
        EXPECT_EQ (repaints.count, step.repaints ? 1 : 0);
    }
}

// The body is a square 0.76 of the shorter side and the halo one 1.04 of it, both centred on the
// bounds. For 40 x 20 the centre is (20, 10); the 15.2-wide body starts at 20 - 7.6 = 12.4, and
// the 20.8-wide halo starts at 9.6, spilling 0.4 past the top. The rim is 1.2 at a side of 20, but
// 1.0 rather than 0.6 at a side of 10.
TEST (Lamp, VectorShapeFollowsTheShorterSide)
{
    struct Case { juce::Rectangle<float> bounds, body, halo; float rim; };
    const Case cases[] {
        { { 0, 0, 40, 20 }, { 12.4f, 2.4f, 15.2f, 15.2f }, { 9.6f, -0.4f, 20.8f, 20.8f },   1.2f },
        { { 5, 0, 20, 40 }, { 7.4f, 12.4f, 15.2f, 15.2f }, { 4.6f, 9.6f, 20.8f, 20.8f },    1.2f },
        { { 0, 0, 10, 10 }, { 1.2f, 1.2f, 7.6f, 7.6f },    { -0.2f, -0.2f, 10.4f, 10.4f }, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto shape = vx::Lamp::vectorShape (c.bounds);

        SCOPED_TRACE (c.bounds.toString());
        expectNear (shape.body, c.body);
        expectNear (shape.halo, c.halo);
        EXPECT_NEAR (shape.rimThickness, c.rim, 1.0e-5f);
    }
}

// A null set, a lamp layer with one frame but six claimed, and a set with no lamp layer must all
// fall back to vector drawing. State 0 uses the edge colour, 1 amber, 2 green, and each other
// state tried (3, 7 and -1) the accent colour.
TEST (Lamp, VectorLampShowsItsColourAndAHaloWhileLit)
{
    // A lamp layer too narrow for its frame count can't be drawn, so it must fall back as well.
    StripArt narrowLamp;
    narrowLamp.layer ("lamp", { red }).manifest (R"({ "frames": { "lamp": 6 } })");
    StripArt withoutLamp;
    withoutLamp.layer ("panel", { red });

    struct Case { int state; juce::Colour colour; };
    const Case cases[] { { 0, vx::Palette::edge },   { 1, vx::Palette::amber },  { 2, vx::Palette::green },
                         { 3, vx::Palette::accent }, { 7, vx::Palette::accent }, { -1, vx::Palette::accent } };

    for (const auto* art : { static_cast<const vx::ArtSet*> (nullptr), &narrowLamp.artSet(), &withoutLamp.artSet() })
    {
        for (const auto& c : cases)
        {
            vx::Lamp lamp ("Power");
            lamp.setSize (40, 20);
            // art is a plain pointer, so the StripArt objects built outside the loops must outlive
            // every lamp that points at them.
            lamp.art = art;
            lamp.setState (c.state, {});

            const auto image = render (lamp);

            SCOPED_TRACE ("state " + juce::String (c.state));
            EXPECT_TRUE (coloursClose (image.getPixelAt (20, 10), c.colour));
            // Inside the halo, outside the body and its rim.
            EXPECT_EQ (image.getPixelAt (10, 10).getAlpha() > 0, c.state != 0);
            EXPECT_EQ (image.getPixelAt (5, 10).getAlpha(), 0);
        }
    }
}

// The state picks the frame of that index; states past the last frame (3 and 7) and -1 all show
// the last one, so -1 shows blue, not red. A single frame shows for states 7 and 2, and a
// three-frame layer with no frame count in the manifest still gives one frame per state.
TEST (Lamp, ArtShowsOneFramePerStateUpToTheLast)
{
    StripArt threeFrames;
    threeFrames.layer ("lamp", { red, green, blue }).manifest (R"({ "frames": { "lamp": 3 } })");
    StripArt oneFrame;
    oneFrame.layer ("lamp", { red }).manifest (R"({ "frames": { "lamp": 1 } })");
    StripArt noFrameCount;
    noFrameCount.layer ("lamp", { red, green, blue });

    struct Case { StripArt& art; int state; juce::Colour shown; };
    const Case cases[] {
        { threeFrames, 0, red },   { threeFrames, 1, green }, { threeFrames, 2, blue },
        { threeFrames, 3, blue },  { threeFrames, 7, blue },  { threeFrames, -1, blue },
        { oneFrame, 7, red },      { oneFrame, 2, red },
        { noFrameCount, 1, green }, { noFrameCount, 7, blue },
    };

    for (const auto& c : cases)
    {
        vx::Lamp lamp ("Power");
        lamp.setSize (40, 20);
        lamp.art = &c.art.artSet();
        lamp.setState (c.state, {});

        SCOPED_TRACE ("state " + juce::String (c.state));
        EXPECT_TRUE (coloursClose (render (lamp).getPixelAt (20, 10), c.shown));
    }
}
