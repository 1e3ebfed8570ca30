/*
 * Pure functions of time with no state: the jellyfish's pulse and drift, and the rattail's
 * crossings with pauses between them, both given as transforms of a layout rectangle in design
 * pixels. Two rectangle helpers used for repaint areas sit alongside them: one subtracts a hole
 * from an area, the other rounds a float rectangle outward with clamped edges.
 */
#include "editor/CreatureMotion.h"

#include <cmath>
#include <limits>

namespace CreatureMotion
{
// Picked by the crossing's index modulo 4, so the lanes repeat every four crossings.
const std::array<float, 4> rattailLanes { 0.0f, -34.0f, 22.0f, -14.0f };

namespace
{
constexpr double pi = 3.141592653589793;

constexpr double pulsePeriod = 4.2;
constexpr double pulseRise = 0.3;
constexpr float pivotAcross = 0.3f;
constexpr float pivotDown = 0.04f;
constexpr float pulseWiden = 0.02f;
constexpr float pulseFlatten = 0.045f;
constexpr float pulseLift = 3.0f;

constexpr double entryX = 965.0;
constexpr double exitMargin = 5.0;
constexpr double swimSpeed = 16.0;
constexpr double pauseSeconds = 25.0;
constexpr double swayPeriod = 23.0;
constexpr float swayRadians = 0.03f;
constexpr float swayDip = 5.0f;

// Clamps before the cast, because converting an out-of-range double to int is undefined; a huge
// edge becomes INT_MIN or INT_MAX.
int edge (double value)
{
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                               (double) std::numeric_limits<int>::max(),
                               value);
}
} // namespace

bool jellyfishTransform (juce::Rectangle<float> layout, double t, juce::AffineTransform& out)
{
    if (layout.isEmpty())
        return false;

    // With c = 2πt, sin (c / 47) repeats every 47 seconds, and the same holds for each divisor
    // below.
    const auto c = 2.0 * pi * t;

    // phase runs over [0, 1) once every 4.2 s. swell rises from 0 to 1 as a quarter sine over the
    // first 30%, then falls back as a quarter cosine. Example: at t = 0.63, phase = 0.15 and swell
    // = sin (π/4) ≈ 0.707, so g ≈ 0.5.
    const auto phase = t / pulsePeriod - std::floor (t / pulsePeriod);
    const auto swell = phase < pulseRise ? std::sin ((phase * pi / 2.0) / pulseRise)
                                         : std::cos (((phase - pulseRise) * pi / 2.0) / (1.0 - pulseRise));
    const auto g = (float) std::pow (swell, 2.0);

    const auto px = layout.getX() + pivotAcross * layout.getWidth();
    const auto py = layout.getY() + pivotDown * layout.getHeight();

    // Every term is zero at t = 0. The 1 − cos term lies in 0..12, so dx stays within −20..32
    // design pixels.
    const auto dx = (float) (14.0 * std::sin (c / 47.0) + 6.0 * std::sin (c / 19.0) + 6.0 * (1.0 - std::cos (c / 61.0)));
    const auto dy = (float) (10.0 * std::sin (c / 31.0) + 4.0 * std::sin (c / 13.0)) - pulseLift * g;

    // Scales about the pivot: up to 2% wider and 4.5% flatter at the pulse's peak, where g = 1.
    // The pivot is then moved by the drift.
    out = juce::AffineTransform::translation (-px, -py)
              .scaled (1.0f + pulseWiden * g, 1.0f - pulseFlatten * g)
              .translated (px + dx, py + dy);
    return true;
}

bool rattailTransform (juce::Rectangle<float> layout, double t, juce::AffineTransform& out)
{
    if (layout.isEmpty())
        return false;

    const auto c = 2.0 * pi * t;
    // The fish's left edge sits at entryX − 16s. At s = crossing it reaches −(width + 5), fully
    // off the left. Example: width 200 gives a crossing of 73.125 s and a period of 98.125 s.
    const auto crossing = (entryX + exitMargin + (double) layout.getWidth()) / swimSpeed;
    const auto period = crossing + pauseSeconds;

    // Offset so that at t = 0 the fish sits on its layout rectangle.
    const auto u = t + (entryX - (double) layout.getX()) / swimSpeed;
    // k counts crossings and s is the time into the current one; floor also keeps both right for
    // negative t.
    const auto k = std::floor (u / period);
    const auto s = u - k * period;

    // The rest of each period is the pause off screen.
    if (s > crossing)
        return false;

    // fmod keeps the sign of k, so the +4 and % 4 wrap it into 0..3. Example: k = −1 gives −1,
    // then (−1 + 4) % 4 = 3.
    const auto lane = rattailLanes[(size_t) (((int) std::fmod (k, 4.0) + 4) % 4)];
    // The sway tilts by ±0.03 rad and lifts by up to 10 design pixels over 23 s; both are zero at
    // t = 0.
    const auto angle = (float) std::sin (c / swayPeriod) * swayRadians;
    const auto centre = layout.getCentre();
    const auto dx = (float) (entryX - swimSpeed * s) - layout.getX();
    const auto dy = lane - swayDip * (1.0f - (float) std::cos (c / swayPeriod));

    out = juce::AffineTransform::rotation (angle, centre.x, centre.y).translated (dx, dy);
    return true;
}

// The hole is first clipped to the area. The top and bottom bands span the area's full width, and
// the left and right bands only the rows between, so the bands never overlap. Example: area
// (0,0,100,100) and hole (40,40,20,20) give (0,0,100,40), (0,60,100,40), (0,40,40,20) and
// (60,40,40,20). A hole covering the whole area returns 0.
int subtractRectangle (juce::Rectangle<int> area, juce::Rectangle<int> hole, std::array<juce::Rectangle<int>, 4>& out)
{
    const auto left = juce::jmax (area.getX(), hole.getX());
    const auto top = juce::jmax (area.getY(), hole.getY());
    const auto right = juce::jmin (area.getRight(), hole.getRight());
    const auto bottom = juce::jmin (area.getBottom(), hole.getBottom());

    if (right - left <= 0 || bottom - top <= 0)
    {
        out[0] = area;
        return 1;
    }

    const std::array<juce::Rectangle<int>, 4> bands {
        juce::Rectangle<int> { area.getX(), area.getY(), area.getWidth(), top - area.getY() },
        juce::Rectangle<int> { area.getX(), bottom, area.getWidth(), area.getBottom() - bottom },
        juce::Rectangle<int> { area.getX(), top, left - area.getX(), bottom - top },
        juce::Rectangle<int> { right, top, area.getRight() - right, bottom - top }
    };

    int count = 0;
    for (const auto& band : bands)
        if (band.getWidth() > 0 && band.getHeight() > 0)
            out[(size_t) count++] = band;
    return count;
}

juce::Rectangle<int> smallestContainer (juce::Rectangle<float> r)
{
    // Floor and ceil round outward, so the result always covers r.
    return juce::Rectangle<int>::leftTopRightBottom (edge (std::floor ((double) r.getX())),
                                                     edge (std::floor ((double) r.getY())),
                                                     edge (std::ceil ((double) r.getRight())),
                                                     edge (std::ceil ((double) r.getBottom())));
}
} // namespace CreatureMotion
