/*
 * Checks the engine's filter design and its per-channel bank. Design tests prepare an engine at a
 * rate, read back its resonator and biquad coefficients, and judge them through the response
 * helpers below. Bank tests drive samples one at a time through OctaveEngineProbe, which runs
 * processBank on a one-sample sub-block, and then inspect the channel state directly. The flush
 * test runs once per lane level through LaneLevelTest, so every level that runs here must zero the
 * same values. Each test builds its own engine, so no state passes between tests.
 */
#include "processor/OctaveEngine.h"
#include "EngineTestSignals.h"
#include "LaneLevelTest.h"
#include "OctaveEngineProbe.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <functional>
#include <limits>

using namespace enginetest;

namespace
{
// Evaluates the biquad at z = 1, where every z^-1 term is 1, so the gain is the numerator sum over
// one plus the feedback sum. This takes a0 as already normalised to 1.
double dcGain (const OctaveEngine::BiquadCoefficients& f)
{
    return (f.b0 + f.b1 + f.b2) / (1.0 + f.a1 + f.a2);
}

// At z = -1 (Nyquist) the odd powers change sign, so b1 and a1 enter negated.
double nyquistGain (const OctaveEngine::BiquadCoefficients& f)
{
    return (f.b0 - f.b1 + f.b2) / (1.0 - f.a1 + f.a2);
}

// Gives |H(e^jw)| for w in radians per sample: z1 is e^-jw and z2 is its square. For example, w =
// 0 gives dcGain and w = pi gives the magnitude of nyquistGain.
double gainAt (const OctaveEngine::BiquadCoefficients& f, double w)
{
    const auto z1 = std::polar (1.0, -w);
    const auto z2 = z1 * z1;
    return std::abs ((f.b0 + f.b1 * z1 + f.b2 * z2) / (1.0 + f.a1 * z1 + f.a2 * z2));
}

// Compares exactly. ASSERT_EQ in a helper returns only from the helper, so the first mismatch ends
// the scan but the calling test goes on; the message names the array and the index.
void expectArray (const double* values, double expected, int count, const char* name)
{
    for (int k = 0; k < count; ++k)
        ASSERT_EQ (values[k], expected) << name << "[" << k << "]";
}

// At rest, every one of the maxBins slots, live or not, holds an oscillator at phase zero: real
// part exactly 1 and imaginary part exactly 0.
void expectOscillatorsAtRest (const OctaveEngine::ChannelState& channel)
{
    expectArray (channel.downOscRe, 1.0, OctaveEngine::maxBins, "downOscRe");
    expectArray (channel.downOscIm, 0.0, OctaveEngine::maxBins, "downOscIm");
}
} // namespace

// The count rises with the rate up to 47 and stays there from 44.1 kHz up, while an 80 Hz rate
// gives no bins at all. Each rate gets a fresh engine, so one preparation cannot carry into the
// next.
TEST (OctaveEngineDesign, BinCountFollowsTheRate)
{
    const std::pair<double, int> cases[] = {
        { 22050.0, 43 }, { 32000.0, 46 }, { 44100.0, 47 }, { 48000.0, 47 },
        { 88200.0, 47 }, { 96000.0, 47 }, { 192000.0, 47 }, { 768000.0, 47 }, { 80.0, 0 },
    };

    for (const auto& [rate, bins] : cases)
    {
        OctaveEngine engine;
        engine.prepare (rate, 5.0f, full, true);
        EXPECT_EQ (engine.getBinCount(), bins) << rate;
    }
}

TEST (OctaveEngineDesign, FirstBinAndFiltersAt48k)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 5.0f, full, true);

    // The resonator pole is kept as a cosine/sine pair, so its radius is their hypotenuse and its
    // angle is the centre in radians per sample.
    const double radius = std::hypot (engine.getResonatorCos (0), engine.getResonatorSin (0));
    EXPECT_NEAR (radius, 0.9992149, 1.0e-7);
    EXPECT_NEAR (engine.getResonatorGain (0), 0.00078509, 1.0e-8);
    // Bin 0 sits at 20 Hz: 20 * 2pi / 48000 = 0.0026180 rad.
    EXPECT_NEAR (std::atan2 (engine.getResonatorSin (0), engine.getResonatorCos (0)), 20.0 * 2.0 * pi / 48000.0, 1.0e-15);

    // The eighth centre is 104 Hz; from there on each centre is the last times 1 + K.
    const double centre8 = std::atan2 (engine.getResonatorSin (7), engine.getResonatorCos (7)) * 48000.0 / (2.0 * pi);
    const double centre9 = std::atan2 (engine.getResonatorSin (8), engine.getResonatorCos (8)) * 48000.0 / (2.0 * pi);
    EXPECT_NEAR (centre8, 104.0, 1.0e-9);
    // 116.02 / 104 = 1.1156, so K comes to about 0.1156 at this setting.
    EXPECT_NEAR (centre9, 116.02, 0.01);

    // Each section of both low-passes passes DC at exactly unity. Only the down low-pass is also
    // required to have zero gain at Nyquist.
    for (int section = 0; section < 2; ++section)
    {
        EXPECT_NEAR (dcGain (engine.getDownLowPass (section)), 1.0, 1.0e-12);
        EXPECT_NEAR (dcGain (engine.getUpLowPass (section)), 1.0, 1.0e-12);
        EXPECT_NEAR (nyquistGain (engine.getDownLowPass (section)), 0.0, 1.0e-12);
    }

    // The up voice's single high-pass section mirrors this: gain 0 at DC and 1 at Nyquist.
    EXPECT_NEAR (dcGain (engine.getUpHighPass()), 0.0, 1.0e-12);
    EXPECT_NEAR (nyquistGain (engine.getUpHighPass()), 1.0, 1.0e-12);

    // The literal divisor, not the exact value, sets the first section's damping.
    const auto& first = engine.getDownLowPass (0);
    // Rebuilds a2 from the 4.5 kHz cutoff: w0 = 4500 * 2pi / 48000 = 0.589 rad, alpha = sin(w0) /
    // divisor, and a2 = (1 - alpha) / (1 + alpha). EXPECT_DOUBLE_EQ allows only 4 ULPs, so a
    // divisor off in its later digits would fail.
    const double w0 = 4500.0 * 2.0 * pi / 48000.0;
    const double alpha = std::sin (w0) / 1.0823922;
    EXPECT_DOUBLE_EQ (first.a2, (1.0 - alpha) / (1.0 + alpha));
}

TEST (OctaveEngineDesign, VoiceFiltersAreButterworthAtTheirCutoffs)
{
    constexpr double rate = 48000.0;
    const double halfPower = std::sqrt (0.5);
    OctaveEngine engine;
    engine.prepare (rate, 5.0f, full, true);

    // Builds the gain of a two-section cascade as the product of the section magnitudes. The inner
    // lambda captures the coefficients by reference; they belong to the engine, which outlives the
    // cases.
    auto twoSections = [] (const OctaveEngine::BiquadCoefficients& a, const OctaveEngine::BiquadCoefficients& b)
    {
        return [&a, &b] (double w) { return gainAt (a, w) * gainAt (b, w); };
    };

    struct Case
    {
        const char* name;
        std::function<double (double)> gain;
        // For the high-pass the stopband (6.25 Hz) lies below the cutoff (25 Hz) and the passband
        // lies above it.
        double cutoff, passband, stopband, stopGain; // Hz, Hz, Hz, at most
    };

    const Case cases[] = {
        { "down low-pass", twoSections (engine.getDownLowPass (0), engine.getDownLowPass (1)), 4500.0, 500.0, 18000.0, 0.005 },
        { "up low-pass", twoSections (engine.getUpLowPass (0), engine.getUpLowPass (1)), 16000.0, 2000.0, 23000.0, 0.2 },
        { "up high-pass", [&] (double w) { return gainAt (engine.getUpHighPass(), w); }, 25.0, 1000.0, 6.25, 0.07 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Converts Hz to radians per sample, so 4500 Hz at 48 kHz becomes 0.589 rad.
        auto gain = [&] (double hz) { return c.gain (hz * 2.0 * pi / rate); };
        // sqrt(0.5) = 0.7071, the -3 dB point, is required at each cutoff to 1e-4.
        EXPECT_NEAR (gain (c.cutoff), halfPower, 1.0e-4);
        EXPECT_NEAR (gain (c.passband), 1.0, 1.0e-4);
        EXPECT_LT (gain (c.stopband), c.stopGain);
    }
}

TEST (OctaveEngineBank, BinsHaveUnitGainAtTheirCentres)
{
    // Both resonator stages are one-pole filters scaled to unit gain at the centre: a cosine
    // there settles, in the second stage, at the magnitude of its positive-frequency half.
    constexpr double rate = 48000.0, amplitude = 0.8;

    for (int bin : { 20, 40 })
    {
        OctaveEngine engine;
        engine.prepare (rate, 8.0f, full, true);
        OctaveEngineProbe probe (engine);
        // Uses the resonator's own angle as the tone frequency, so the cosine sits exactly on the
        // bin centre whatever rounding the design did.
        const double w = std::atan2 (engine.getResonatorSin (bin), engine.getResonatorCos (bin));

        double up = 0.0;
        // 24000 samples is half a second at 48 kHz.
        for (int n = 0; n < 24000; ++n)
            probe.processBankSample (0, amplitude * std::cos (w * n), up);

        const auto& channel = engine.getChannel (0);
        // A cosine of amplitude 0.8 is two complex halves of 0.4 each. A unit-gain bin keeps only
        // the half at its centre, so the stage-2 magnitude must come to 0.4, within 0.005.
        EXPECT_NEAR (std::hypot (channel.stage2Re[bin], channel.stage2Im[bin]), 0.5 * amplitude, 0.005) << "bin " << bin;
    }
}

// An engine that was never prepared gives zero for both voices on any input, even 1e6. Its
// oscillators stay at 0, not at the rest value of 1 that a prepared engine has.
TEST (OctaveEngineBank, SilentBeforeTheFirstPreparation)
{
    OctaveEngine engine;
    OctaveEngineProbe probe (engine);

    for (double x : { 0.0, 1.0, -0.5, 1.0e6 })
    {
        // up starts at 1 so that the check shows processBankSample wrote it.
        double up = 1.0;
        EXPECT_EQ (probe.processBankSample (0, x, up), 0.0);
        EXPECT_EQ (up, 0.0);
    }

    expectArray (engine.getChannel (0).downOscRe, 0.0, OctaveEngine::maxBins, "downOscRe");
}

// After prepare, exact zeros going in must keep every state exactly zero for 100 samples, and the
// oscillators stay at rest.
TEST (OctaveEngineBank, ZeroInputAfterResetStaysExactlyZero)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 8.0f, full, true);
    OctaveEngineProbe probe (engine);

    for (int i = 0; i < 100; ++i)
    {
        double up = 1.0;
        ASSERT_EQ (probe.processBankSample (1, 0.0, up), 0.0);
        ASSERT_EQ (up, 0.0);
    }

    const auto& channel = engine.getChannel (1);
    expectArray (channel.stage2Re, 0.0, OctaveEngine::maxBins, "stage2Re");
    expectArray (channel.prevStage2Mag, 0.0, OctaveEngine::maxBins, "prevStage2Mag");
    expectOscillatorsAtRest (channel);
}

TEST (OctaveEngineBank, FirstSampleAfterResetTurnsNoOscillator)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 8.0f, full, true);
    OctaveEngineProbe probe (engine);

    double up = 0.0;
    const double down = probe.processBankSample (0, 0.5, up);

    const auto& channel = engine.getChannel (0);
    // Sums over the live bins only; slots past getBinCount are not part of the voice.
    double magnitudes = 0.0;
    for (int k = 0; k < engine.getBinCount(); ++k)
        magnitudes += channel.prevStage2Mag[k];

    // With the oscillators at rest each bin's down term is its magnitude, and with zero filter
    // states each section's first output is its input times b0: to rounding, the voice is that.
    const double expected = 2.0 * magnitudes * engine.getDownLowPass (0).b0 * engine.getDownLowPass (1).b0;
    EXPECT_GT (magnitudes, 0.0);
    // The tolerance is relative (1e-12 of expected), so the order in which the engine adds the
    // bins may differ from this loop.
    EXPECT_NEAR (down, expected, 1.0e-12 * expected);
    EXPECT_NE (up, 0.0);
    expectOscillatorsAtRest (channel);
}

// After 200 samples of noise build up state, the voice is switched off for one sample. It must
// output exactly 0, leave its oscillators and low-pass state bit-identical, and still let the
// resonators advance.
TEST (OctaveEngineBank, InactiveDownVoiceHoldsItsStateAndFollowsTheResonators)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 8.0f, full, true);
    OctaveEngineProbe probe (engine);

    double up = 0.0;
    for (float x : noise (200, 31))
        probe.processBankSample (0, x, up);

    // Copies the channel by value, so it stays a snapshot while the engine changes the live state.
    const auto before = engine.getChannel (0);
    probe.setDownVoiceActive (false);
    EXPECT_EQ (probe.processBankSample (0, 0.3, up), 0.0);

    const auto& after = engine.getChannel (0);
    EXPECT_EQ (std::memcmp (before.downOscRe, after.downOscRe, sizeof (before.downOscRe)), 0);
    EXPECT_EQ (std::memcmp (before.downOscIm, after.downOscIm, sizeof (before.downOscIm)), 0);
    EXPECT_EQ (std::memcmp (before.downLowPassState, after.downLowPassState, sizeof (before.downLowPassState)), 0);

    for (int k = 0; k < engine.getBinCount(); ++k)
    {
        // With the voice off, the prev* arrays still take the new stage-2 values, and
        // prevStage2Mag equals their hypotenuse to 1e-14 relative.
        EXPECT_EQ (after.prevStage2Re[k], after.stage2Re[k]);
        EXPECT_EQ (after.prevStage2Im[k], after.stage2Im[k]);
        const double magnitude = std::hypot (after.stage2Re[k], after.stage2Im[k]);
        EXPECT_NEAR (after.prevStage2Mag[k], magnitude, 1.0e-14 * magnitude);
        // A changed stage2Re shows that the bank really ran on the 0.3 sample.
        EXPECT_NE (after.stage2Re[k], before.stage2Re[k]);
    }
}

using OctaveEngineBankFlush = LaneLevelTest;

// Writes chosen values into channel 0, flushes, and checks which ones were zeroed. The cases show
// that a single value of magnitude 9.9e-26 or 5e-26 is zeroed, while 1e-25 is kept. NaN is left
// alone, and the oscillator arrays are never touched, even at 1e-30.
TEST_P (OctaveEngineBankFlush, ZeroesOnlyTinyStateValues)
{
    OctaveEngine engine;
    engine.setLaneLevel (GetParam());
    engine.prepare (48000.0, 8.0f, full, true);
    OctaveEngineProbe probe (engine);
    auto& channel = probe.channel (0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    channel.stage1Re[0] = 9.9e-26;
    channel.stage1Im[1] = -9.9e-26;
    channel.stage2Re[2] = 1.0e-25;
    channel.stage2Im[3] = nan;
    channel.prevStage2Mag[63] = 5.0e-26;   // beyond the live bins
    channel.upHighPassState.s2 = -9.9e-26;
    channel.downLowPassState[1].s1 = -1.0e-25;
    channel.downOscIm[4] = 1.0e-30;
    // A section's pair goes only when both values are tiny.
    channel.downLowPassState[0] = { 9.9e-26, -9.9e-26 };
    channel.upLowPassState[0] = { 9.9e-26, 1.0e-25 };
    channel.upLowPassState[1] = { nan, 1.0e-30 };

    probe.flushDenormals (0);

    EXPECT_EQ (channel.stage1Re[0], 0.0);
    EXPECT_EQ (channel.stage1Im[1], 0.0);
    EXPECT_EQ (channel.stage2Re[2], 1.0e-25);
    EXPECT_TRUE (std::isnan (channel.stage2Im[3]));
    // Slot 63 lies past the live bins at 48 kHz, yet the flush still zeroes it.
    EXPECT_EQ (channel.prevStage2Mag[63], 0.0);
    EXPECT_EQ (channel.upHighPassState.s2, 0.0);
    EXPECT_EQ (channel.downLowPassState[1].s1, -1.0e-25);
    EXPECT_EQ (channel.downLowPassState[0].s1, 0.0);
    EXPECT_EQ (channel.downLowPassState[0].s2, 0.0);
    // A pair is kept when either of its values is not tiny. Here 1e-25 keeps its 9.9e-26 partner,
    // and NaN keeps its 1e-30 partner.
    EXPECT_EQ (channel.upLowPassState[0].s1, 9.9e-26);
    EXPECT_EQ (channel.upLowPassState[0].s2, 1.0e-25);
    EXPECT_TRUE (std::isnan (channel.upLowPassState[1].s1));
    EXPECT_EQ (channel.upLowPassState[1].s2, 1.0e-30);
    EXPECT_EQ (channel.downOscIm[4], 1.0e-30);
    expectArray (channel.downOscRe, 1.0, OctaveEngine::maxBins, "downOscRe");
}

// Runs at scalar, baseline and wide; LaneLevelTest skips any level beyond this run's widest.
INSTANTIATE_TEST_SUITE_P (Lanes, OctaveEngineBankFlush, everyLaneLevel, laneLevelTestName);
