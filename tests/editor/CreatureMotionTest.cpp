/*
 * Tests CreatureMotion's pure functions. jellyfishTransform and rattailTransform map a layout
 * rectangle and a time in seconds to an affine transform, and return false when the creature is
 * not drawn. subtractRectangle and smallestContainer do the integer rectangle geometry. Helpers
 * rebuild the jellyfish's drift, three sines in x (periods 47, 19 and 61 s) and two in y (31 and
 * 13 s), and the rattail's 23 s sway dip. This lets the tests separate the drift from the pulse,
 * the lane and the tilt.
 */
#include "editor/CreatureMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
const juce::Rectangle<float> jellyfishLayout { 10.0f, 13.0f, 200.0f, 185.0f };
const juce::Rectangle<float> rattailLayout { 789.0f, 202.0f, 192.0f, 51.0f };
constexpr double twoPi = 2.0 * 3.141592653589793;

// The linear terms must be exact up to float rounding, and the translation is allowed 1e-4.
void expectIdentity (const juce::AffineTransform& t)
{
    EXPECT_FLOAT_EQ (t.mat00, 1.0f);
    EXPECT_FLOAT_EQ (t.mat11, 1.0f);
    EXPECT_NEAR (t.mat01, 0.0f, 1e-6f);
    EXPECT_NEAR (t.mat10, 0.0f, 1e-6f);
    EXPECT_NEAR (t.mat02, 0.0f, 1e-4f);
    EXPECT_NEAR (t.mat12, 0.0f, 1e-4f);
}

// The jellyfish's drift alone, from its three slow sines.
juce::Point<float> jellyfishDrift (double t)
{
    // At t = 0 every term is zero (the sines of 0 and 1 - cos 0), which is why the jellyfish rests
    // on its layout then.
    const auto c = twoPi * t;
    return { (float) (14.0 * std::sin (c / 47.0) + 6.0 * std::sin (c / 19.0) + 6.0 * (1.0 - std::cos (c / 61.0))),
             (float) (10.0 * std::sin (c / 31.0) + 4.0 * std::sin (c / 13.0)) };
}

float rattailSwayDip (double t)
{
    // Ranges from 0 to 10: 0 at t = 0 and at multiples of 23 s, 10 at 11.5 s. The tests subtract
    // it from y, so a positive dip lifts the fish.
    return 5.0f * (1.0f - (float) std::cos (twoPi * t / 23.0));
}
} // namespace

TEST (CreatureMotion, BothCreaturesSitOnTheirLayoutAtTimeZero)
{
    juce::AffineTransform jellyfish, rattail;
    ASSERT_TRUE (CreatureMotion::jellyfishTransform (jellyfishLayout, 0.0, jellyfish));
    ASSERT_TRUE (CreatureMotion::rattailTransform (rattailLayout, 0.0, rattail));
    expectIdentity (jellyfish);
    expectIdentity (rattail);

    // The rattail starts 11 s into its first crossing, whatever its rectangle.
    juce::AffineTransform other;
    // A different rectangle must also give the identity at t = 0, so the start offset does not
    // depend on the layout.
    ASSERT_TRUE (CreatureMotion::rattailTransform ({ 100.0f, 50.0f, 60.0f, 20.0f }, 0.0, other));
    expectIdentity (other);
}

TEST (CreatureMotion, EmptyLayoutShowsNothing)
{
    juce::AffineTransform t;
    // A zero width and a negative height are each rejected.
    EXPECT_FALSE (CreatureMotion::jellyfishTransform ({ 10.0f, 13.0f, 0.0f, 185.0f }, 1.0, t));
    EXPECT_FALSE (CreatureMotion::rattailTransform ({ 789.0f, 202.0f, 192.0f, -1.0f }, 1.0, t));
}

TEST (CreatureMotion, JellyfishPulsePeaksAtThirtyPercentOfItsPeriod)
{
    // Pivot at 30 % of the width and 4 % of the height: (70, 20.4).
    const juce::Point<float> pivot { 10.0f + 0.3f * 200.0f, 13.0f + 0.04f * 185.0f };

    juce::AffineTransform peak;
    // 1.26 s is 0.3 x 4.2 s, and 4.2 s is checked below as back at rest.
    ASSERT_TRUE (CreatureMotion::jellyfishTransform (jellyfishLayout, 1.26, peak));
    EXPECT_NEAR (peak.mat00, 1.02f, 1e-5f);
    EXPECT_NEAR (peak.mat11, 0.955f, 1e-5f);
    EXPECT_FLOAT_EQ (peak.mat01, 0.0f);
    EXPECT_FLOAT_EQ (peak.mat10, 0.0f);

    // The pivot only drifts, and rises 3 design pixels above the drift at the peak.
    const auto drift = jellyfishDrift (1.26);
    const auto movedPivot = pivot.transformedBy (peak);
    EXPECT_NEAR (movedPivot.x, pivot.x + drift.x, 1e-3f);
    // y is screen-down, so rising 3 pixels is minus 3.
    EXPECT_NEAR (movedPivot.y, pivot.y + drift.y - 3.0f, 1e-3f);

    juce::AffineTransform rest;
    ASSERT_TRUE (CreatureMotion::jellyfishTransform (jellyfishLayout, 4.2, rest));
    EXPECT_NEAR (rest.mat00, 1.0f, 1e-6f);
    EXPECT_NEAR (rest.mat11, 1.0f, 1e-6f);
    const auto restDrift = jellyfishDrift (4.2);
    // At rest only the vertical position is checked against the drift.
    EXPECT_NEAR (pivot.transformedBy (rest).y, pivot.y + restDrift.y, 1e-3f);
}

TEST (CreatureMotion, RattailCrossesThenPausesOffScreen)
{
    // Crossing 72.625 s, period 97.625 s; at t = 0 it is 11 s into the first crossing.
    struct Case
    {
        double t;
        bool shown;
        float left; // the rectangle's left edge while shown
    };

    // With the 11 s head start, the first crossing ends at 72.625 - 11 = 61.625 s and the next
    // begins at 97.625 - 11 = 86.625 s. The left edge runs from 965 on entry to -197 (-192 - 5) on
    // exit.
    const Case cases[] = {
        { 0.0, true, 789.0f },
        { 61.625, true, -197.0f }, // last shown: left edge at -w - 5
        { 61.7, false, 0.0f },
        { 75.0, false, 0.0f },
        { 86.6, false, 0.0f },
        { 86.625, true, 965.0f }, // enters again at the right
        { 97.625 + 61.625, true, -197.0f },
        { 97.625 + 61.7, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.t);
        juce::AffineTransform t;
        ASSERT_EQ (CreatureMotion::rattailTransform (rattailLayout, c.t, t), c.shown);
        if (c.shown)
        {
            const auto centre = rattailLayout.getCentre().transformedBy (t);
            // The left edge is found from the moved centre minus half the width, so only the
            // centre point is pushed through the transform.
            EXPECT_NEAR (centre.x - 0.5f * rattailLayout.getWidth(), c.left, 1e-3f);
        }
    }
}

TEST (CreatureMotion, RattailLanesRepeatEveryFourCrossings)
{
    constexpr double period = 97.625;
    constexpr double firstEntry = 86.625;
    // Four lanes in a cycle, so crossings 4 and 5 repeat the first two.
    const float lanes[] = { -34.0f, 22.0f, -14.0f, 0.0f, -34.0f, 22.0f };

    for (int crossing = 0; crossing < 6; ++crossing)
    {
        const auto t = firstEntry + crossing * period;
        SCOPED_TRACE (t);
        juce::AffineTransform transform;
        ASSERT_TRUE (CreatureMotion::rattailTransform (rattailLayout, t, transform));
        const auto centre = rattailLayout.getCentre().transformedBy (transform);
        // Every crossing enters with its centre at 965 + 96 = 1061, half the 192 width past the
        // entry edge.
        EXPECT_NEAR (centre.x, 965.0f + 96.0f, 1e-2f);
        EXPECT_NEAR (centre.y - rattailLayout.getCentreY(), lanes[crossing] - rattailSwayDip (t), 1e-3f);
    }

    // Crossings before time zero keep the lane order: the one before the first uses the last lane.
    juce::AffineTransform before;
    // The crossing holding t = 0 began at -11 s and takes the last lane, 0, which is why the rest
    // pose is unshifted. This one, a period earlier, takes -14, so negative crossing numbers wrap
    // through the lanes.
    ASSERT_TRUE (CreatureMotion::rattailTransform (rattailLayout, -11.0 - period, before));
    const auto centre = rattailLayout.getCentre().transformedBy (before);
    EXPECT_NEAR (centre.y - rattailLayout.getCentreY(), -14.0f - rattailSwayDip (-11.0 - period), 1e-3f);
}

TEST (CreatureMotion, RattailSwaysGentlyAboutItsCentre)
{
    // A quarter of the 23 s sway period: the largest tilt, 0.03 rad.
    juce::AffineTransform t;
    ASSERT_TRUE (CreatureMotion::rattailTransform (rattailLayout, 23.0 / 4.0, t));
    // atan2 of mat10 over mat00 gives the rotation angle of a pure rotation, which peaks at a
    // quarter of the sway period.
    EXPECT_NEAR (std::atan2 (t.mat10, t.mat00), 0.03f, 1e-5f);
}

TEST (CreatureMotion, SubtractRectangle)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        const char* name;
        R area, hole;
        std::vector<R> expected;
    };

    // Bands come out top, bottom, left, right. A hole that only touches an edge counts as no
    // overlap, and full or exact cover gives no bands, so four slots are always enough.
    const Case cases[] = {
        { "hole in the middle", { 0, 0, 100, 100 }, { 20, 30, 50, 40 },
          { { 0, 0, 100, 30 }, { 0, 70, 100, 30 }, { 0, 30, 20, 40 }, { 70, 30, 30, 40 } } },
        { "no overlap", { 0, 0, 100, 100 }, { 200, 0, 10, 10 }, { { 0, 0, 100, 100 } } },
        { "touching right edge", { 0, 0, 100, 100 }, { 100, 0, 50, 100 }, { { 0, 0, 100, 100 } } },
        { "touching bottom edge", { 0, 0, 100, 100 }, { 0, 100, 100, 5 }, { { 0, 0, 100, 100 } } },
        { "full cover", { 10, 10, 20, 20 }, { 0, 0, 100, 100 }, {} },
        { "exact cover", { 10, 10, 20, 20 }, { 10, 10, 20, 20 }, {} },
        { "straddling the left edge", { 0, 10, 50, 20 }, { 30, 0, 100, 100 }, { { 0, 10, 30, 20 } } },
        { "straddling left and top", { 0, 0, 50, 50 }, { 30, 20, 100, 100 },
          { { 0, 0, 50, 20 }, { 0, 20, 30, 30 } } },
        { "empty hole", { 0, 0, 10, 10 }, {}, { { 0, 0, 10, 10 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::array<R, 4> out;
        // Returns how many leading entries of out are valid.
        const auto n = CreatureMotion::subtractRectangle (c.area, c.hole, out);
        ASSERT_EQ ((size_t) n, c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (out[i], c.expected[i]) << "band " << i;
    }
}

TEST (CreatureMotion, SmallestContainerRoundsOutward)
{
    // x floors to 1 and the right edge 4.5 rounds up to 5, giving width 4. y floors to -3 and the
    // bottom 1.75 rounds up to 2, giving height 5.
    EXPECT_EQ (CreatureMotion::smallestContainer ({ 1.5f, -2.25f, 3.0f, 4.0f }), juce::Rectangle<int> (1, -3, 4, 5));
    EXPECT_EQ (CreatureMotion::smallestContainer ({ 2.0f, 3.0f, 4.0f, 5.0f }), juce::Rectangle<int> (2, 3, 4, 5));
    // A coordinate beyond the int range is clamped to the smallest int rather than wrapping.
    const auto huge = CreatureMotion::smallestContainer ({ -1.0e12f, 0.0f, 1.0f, 1.0f });
    EXPECT_EQ (huge.getX(), std::numeric_limits<int>::min());
}
