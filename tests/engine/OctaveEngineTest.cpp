/*
 * Tests the engine through its public calls. These cover the mix law that turns octave, blend and
 * on amounts into dry, down and up gains, the sub-block smoothing of those controls, and the audio
 * path through process. Where the engine promises untouched samples, the signal tests compare bit
 * for bit with sameBits. They use fixed-seed noise and sine signals, so every run sees the same
 * input. The huge-input test runs once per lane level through LaneLevelTest, and every test
 * prepares its own engine.
 */
#include "processor/OctaveEngine.h"
#include "EngineTestSignals.h"
#include "LaneLevelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

using namespace enginetest;

namespace
{
// The blend positions used below: in the table, blend 0 gives no up voice, halfPi gives no down
// voice, and quarterPi gives both.
constexpr double halfPi = 1.5707963267948966;
constexpr double quarterPi = 0.7853981633974483;

// Compares by bits, so a NaN equals an identical NaN and 0.0 differs from -0.0, unlike ==.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// Feeds channel 0 only. The same buffer is processed in place each time, so from the second block
// on it holds the previous output rather than 0.25; the callers read controls and gains, not this
// audio.
void processSubBlocks (OctaveEngine& engine, int count, int length = OctaveEngine::subBlockLength)
{
    std::vector<float> buffer ((size_t) length, 0.25f);

    for (int i = 0; i < count; ++i)
    {
        float* data[] = { buffer.data() };
        engine.process (data, 1, length);
    }
}
} // namespace

TEST (OctaveEngineMixLaw, MatchesTheGainTable)
{
    struct Case { double octave, blend, on, dry, down, up; };

    // Each row is octave, blend and on, then the expected dry, down and up gains to 1e-6. The on
    // amount pulls everything toward bypass: at octave 10 with on 0.5, dry is 0.5 and up is
    // 0.4162, half of the full 0.8324. With on 0, the voices are silent and dry is 1.
    const Case cases[] = {
        { 5.0, 0.0, 1.0, 1.0, 0.939931, 0.0 },
        { 5.0, quarterPi, 1.0, 1.0, 0.939931, 0.331384 },
        { 7.0, 0.0, 1.0, 1.0, 2.361, 0.0 },
        { 8.0, quarterPi, 1.0, 0.630957, 2.361, 0.8324 },
        { 8.5, quarterPi, 1.0, 0.492718, 2.361, 0.8324 },
        { 9.75, halfPi, 1.0, 0.0890194, 0.0, 0.8324 },
        { 10.0, halfPi, 0.5, 0.5, 0.0, 0.4162 },
        { 0.5, halfPi, 1.0, 1.0, 0.0, 0.0381683 },
        { 0.0, 0.0, 1.0, 1.0, 0.0, 0.0 },
        { 0.0, quarterPi, 1.0, 1.0, 0.0, 0.0 },
        { 1.0, 0.0, 1.0, 1.0, 0.1489690, 0.0 },      // -24 dB from both sides of the knee
        { 9.0, 0.0, 1.0, 0.3548134, 2.361, 0.0 },
        { 10.0, 0.0, 1.0, 0.0, 2.361, 0.0 },
        { 12.0, halfPi, 1.0, 0.0, 0.0, 0.8324 },      // clamped to 10
        { -3.0, 0.0, 1.0, 1.0, 0.0, 0.0 },            // clamped to 0
        { 8.0, quarterPi, 0.0, 1.0, 0.0, 0.0 },
        { 8.0, 3.0 * pi / 8.0, 1.0, 0.630957, 1.669479, 0.8324 }, // halfway from Full to Up
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "octave " << c.octave << " blend " << c.blend << " on " << c.on);
        // computeMix is static, so the law is checked without preparing an engine.
        const auto gains = OctaveEngine::computeMix (c.octave, c.blend, c.on);
        EXPECT_NEAR (gains.dry, c.dry, 1.0e-6);
        EXPECT_NEAR (gains.down, c.down, 1.0e-6);
        EXPECT_NEAR (gains.up, c.up, 1.0e-6);
    }
}

// Sweeps octave from 7 to 10 in 0.001 steps with blend 0. Dry may not rise by more than 1e-12, may
// not fall by 0.001 or more in a single step, and must stay non-negative.
TEST (OctaveEngineMixLaw, DryCurveIsContinuousAndFalling)
{
    double previous = OctaveEngine::computeMix (7.0, 0.0, 1.0).dry;

    for (double octave = 7.001; octave <= 10.0; octave += 0.001)
    {
        const double dry = OctaveEngine::computeMix (octave, 0.0, 1.0).dry;
        EXPECT_LE (dry, previous + 1.0e-12) << octave;
        EXPECT_LT (previous - dry, 0.001) << octave;
        EXPECT_GE (dry, 0.0);
        previous = dry;
    }
}

TEST (OctaveEngineControl, CoefficientsAt48k)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 5.0f, down, true);

    // The blend step is pi/180 per sub-block, so going from 0 to halfPi takes 90 sub-blocks, as
    // DownToUpTakesNinetySubBlocks checks. The on step of 1/30 switches fully in 30 sub-blocks.
    EXPECT_NEAR (engine.getOctaveCoefficient(), 0.0327839, 1.0e-7);
    EXPECT_DOUBLE_EQ (engine.getBlendStep(), 0.017453292519943295);
    EXPECT_DOUBLE_EQ (engine.getOnStep(), 1.0 / 30.0);
}

// A rate of 0, a negative rate and NaN all fall back to 48 kHz, and the bin count follows the
// fallback with 47 bins.
TEST (OctaveEngineControl, InvalidRatesFallBackTo48k)
{
    for (double rate : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN() })
    {
        OctaveEngine engine;
        engine.prepare (rate, 5.0f, down, true);
        EXPECT_EQ (engine.getSampleRate(), 48000.0) << rate;
        EXPECT_EQ (engine.getBinCount(), 47) << rate;
    }
}

// prepare sets the gains straight to their targets, matching the table's first row for octave 5 in
// down mode. Three sub-blocks later they must be bit-identical, which shows no ramp is running.
TEST (OctaveEngineControl, PrepareStartsAtTargetGainsWithoutRamp)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 5.0f, down, true);

    const auto gains = engine.getGains();
    EXPECT_EQ (gains.dry, 1.0);
    EXPECT_NEAR (gains.down, 0.939931, 1.0e-6);
    EXPECT_EQ (gains.up, 0.0);

    processSubBlocks (engine, 3);
    const auto after = engine.getGains();
    EXPECT_EQ (after.dry, gains.dry);
    EXPECT_EQ (after.down, gains.down);
    EXPECT_EQ (after.up, gains.up);
}

// A NaN octave in prepare and an infinite one in setTargets both count as 0. A finite 25 is
// clamped to 10 and reached exactly within 2000 sub-blocks.
TEST (OctaveEngineControl, NonFiniteOctaveCountsAsZero)
{
    OctaveEngine engine;
    engine.prepare (48000.0, std::numeric_limits<float>::quiet_NaN(), full, true);
    EXPECT_EQ (engine.getOctaveSmoothed(), 0.0);

    engine.setTargets (std::numeric_limits<float>::infinity(), full, true);
    processSubBlocks (engine, 1);
    EXPECT_EQ (engine.getOctaveSmoothed(), 0.0);

    engine.setTargets (25.0f, full, true);
    processSubBlocks (engine, 2000);
    EXPECT_EQ (engine.getOctaveSmoothed(), 10.0);
}

TEST (OctaveEngineControl, ControlsMoveByElapsedSamplesHoweverTheBlocksAreCut)
{
    // 48 samples as three whole sub-blocks, or cut into pieces a host might send.
    constexpr int totalSamples = 48;
    // Each run starts at octave 0, down mode and off, with targets of octave 10, up mode and on,
    // so all three controls move over the 48 samples.
    auto run = [] (std::initializer_list<int> pieces)
    {
        OctaveEngine engine;
        engine.prepare (48000.0, 0.0f, down, false);
        engine.setTargets (10.0f, up, true);

        for (const auto length : pieces)
            processSubBlocks (engine, 1, length);

        return std::array<double, 3> { engine.getOctaveFirstStage(), engine.getBlend(), engine.getOnAmount() };
    };

    const auto whole = run ({ 16, 16, 16 });
    ASSERT_GT (whole[0], 0.0);

    // Both cuts also add up to 48 samples, but with boundaries that fall inside sub-blocks,
    // including a 29-sample piece that spans two of them.
    for (const auto& pieces : { std::initializer_list<int> { 1, 15, 8, 8, 16 }, std::initializer_list<int> { 5, 11, 3, 29 } })
    {
        int samples = 0;

        for (const auto length : pieces)
            samples += length;

        ASSERT_EQ (samples, totalSamples);
        const auto cut = run (pieces);

        for (size_t k = 0; k < cut.size(); ++k)
            EXPECT_NEAR (cut[k], whole[k], 1.0e-9 * std::max (1.0, std::abs (whole[k]))) << k;
    }
}

TEST (OctaveEngineControl, DownToUpTakesNinetySubBlocks)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 8.0f, down, true);
    engine.setTargets (8.0f, up, true);

    // After 45 steps of pi/180 the blend is at quarterPi, within rounding.
    processSubBlocks (engine, 45);
    EXPECT_NEAR (engine.getBlend(), quarterPi, 1.0e-12);

    processSubBlocks (engine, 44);
    EXPECT_LT (engine.getBlend(), halfPi);

    // The 90th step lands exactly on halfPi, not on a rounded sum of steps.
    processSubBlocks (engine, 1);
    EXPECT_EQ (engine.getBlend(), halfPi);
}

TEST (OctaveEngineControl, SmallTargetChangesSnap)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 5.0f, down, true);

    // A change of 5e-6 snaps in one sub-block on both smoothing stages. The target is a float,
    // hence the (double) 5.000005f.
    engine.setTargets (5.000005f, down, true);
    processSubBlocks (engine, 1);
    EXPECT_EQ (engine.getOctaveFirstStage(), (double) 5.000005f);
    EXPECT_EQ (engine.getOctaveSmoothed(), (double) 5.000005f);

    engine.setTargets (5.1f, down, true);
    processSubBlocks (engine, 1);
    // A 0.1 change moves gradually instead: after one sub-block the first stage is short of the
    // target and the second trails the first.
    EXPECT_LT (engine.getOctaveSmoothed(), engine.getOctaveFirstStage());
    EXPECT_LT (engine.getOctaveFirstStage(), (double) 5.1f);
}

TEST (OctaveEngineControl, EmptyCallsChangeNothing)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 2.0f, down, true);
    engine.setTargets (9.0f, up, false);

    std::vector<float> buffer (16, 0.5f);
    float* data[] = { buffer.data() };
    // Each call here returns without effect: a null buffer list, zero or negative channel counts,
    // and zero or negative lengths.
    engine.process (nullptr, 1, 16);
    engine.process (data, 0, 16);
    engine.process (data, -1, 16);
    engine.process (data, 1, 0);
    engine.process (data, 1, -5);

    // The targets set above were never applied: octave is still 2, blend 0 and on 1, and the
    // buffer is untouched.
    EXPECT_EQ (engine.getOctaveSmoothed(), 2.0);
    EXPECT_EQ (engine.getBlend(), 0.0);
    EXPECT_EQ (engine.getOnAmount(), 1.0);
    EXPECT_EQ (buffer, std::vector<float> (16, 0.5f));
}

// After a stereo noise warm-up at octave 8, full mode, the engine is switched off. The output must
// differ from sample 0 on and match the input exactly on both channels from sample 496.
TEST (OctaveEngineSignal, SwitchingOffPassesInputUntouchedFromSample496)
{
    constexpr double rate = 48000.0;
    OctaveEngine engine;
    engine.prepare (rate, 8.0f, full, true);

    auto warmUp = noise (4096, 1);
    auto warmUpRight = noise (4096, 2);
    processInBlocks (engine, warmUp, &warmUpRight, 64);

    const auto input = noise (2048, 3);
    auto left = input;
    auto right = noise (2048, 4);
    const auto rightInput = right;

    engine.setTargets (8.0f, full, false);
    processInBlocks (engine, left, &right, 64);

    int firstDifferent = -1, lastDifferent = -1;
    for (int i = 0; i < (int) input.size(); ++i)
    {
        if (! sameBits (left[(size_t) i], input[(size_t) i]) || ! sameBits (right[(size_t) i], rightInput[(size_t) i]))
        {
            if (firstDifferent < 0)
                firstDifferent = i;
            lastDifferent = i;
        }
    }

    EXPECT_EQ (firstDifferent, 0);
    // With sub-blocks of 16 samples (48 samples make three) and an on step of 1/30, the fade
    // covers 30 sub-blocks, or 480 samples.
    EXPECT_LT (lastDifferent, 496);
    EXPECT_GE (lastDifferent, 400); // the fade lasts about 10 ms
    EXPECT_EQ (engine.getOnAmount(), 0.0);
    EXPECT_TRUE (engine.getChannel (0).bankCleared);
    EXPECT_TRUE (engine.getChannel (1).bankCleared);

    // Back on: the voices fade in from the dry signal over 30 sub-blocks.
    engine.setTargets (8.0f, full, true);
    // One 16-sample sub-block back on moves the on amount one step and already changes the output;
    // the channel is no longer cleared.
    auto again = noise (16, 5);
    const auto againInput = again;
    processInBlocks (engine, again, nullptr, 16);
    EXPECT_DOUBLE_EQ (engine.getOnAmount(), 1.0 / 30.0);
    EXPECT_NE (again, againInput);
    EXPECT_FALSE (engine.getChannel (0).bankCleared);

    // Twenty-nine more steps reach 1 within rounding, and one more sets it exactly.
    processSubBlocks (engine, 29);
    EXPECT_NEAR (engine.getOnAmount(), 1.0, 1.0e-12);
    processSubBlocks (engine, 1);
    EXPECT_EQ (engine.getOnAmount(), 1.0);
}

// With the engine off from prepare, NaN, infinity and a tiny 1e-31 all come out bit-identical.
TEST (OctaveEngineSignal, NonFiniteSamplePassesThroughOnlyWhileFullyOff)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 8.0f, full, false);

    std::vector<float> buffer (16, 0.25f);
    buffer[3] = std::numeric_limits<float>::quiet_NaN();
    buffer[4] = std::numeric_limits<float>::infinity();
    buffer[5] = 1.0e-31f;
    processInBlocks (engine, buffer, nullptr, 16);
    EXPECT_TRUE (std::isnan (buffer[3]));
    EXPECT_TRUE (std::isinf (buffer[4]));
    EXPECT_EQ (buffer[5], 1.0e-31f);
}

// At octave 0 each mode leaves both channels unchanged, including zero and ±1e-29, and the bank
// stays cleared with its state at zero.
TEST (OctaveEngineSignal, OctaveZeroLeavesInputUnchanged)
{
    for (int mode : { up, down, full })
    {
        SCOPED_TRACE (mode);
        OctaveEngine engine;
        engine.prepare (44100.0, 0.0f, mode, true);

        auto left = noise (1000, 7);
        left[10] = 0.0f;
        left[11] = 1.0e-29f;
        left[12] = -1.0e-29f;
        auto right = noise (1000, 8);
        const auto leftInput = left, rightInput = right;
        processInBlocks (engine, left, &right, 100);

        EXPECT_EQ (left, leftInput);
        EXPECT_EQ (right, rightInput);
        EXPECT_TRUE (engine.getChannel (0).bankCleared);
        EXPECT_EQ (engine.getChannel (0).stage2Re[0], 0.0);
    }
}

TEST (OctaveEngineSignal, NonFiniteInputsEnterAsZero)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    OctaveEngine silentVoices;
    silentVoices.prepare (48000.0, 0.0f, full, true);
    // With the voices silent at octave 0 but the engine on, NaN and ±infinity enter as 0. So does
    // 1e-31, while the octave-0 test above kept ±1e-29.
    std::vector<float> buffer { 0.5f, nan, inf, -inf, 1.0e-31f, -0.5f };
    processInBlocks (silentVoices, buffer, nullptr, 6);
    EXPECT_EQ (buffer, (std::vector<float> { 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f }));

    OctaveEngine engine;
    engine.prepare (48000.0, 8.0f, full, true);
    auto left = noise (4800, 9);
    // Every 97th sample from index 100 on alternates between NaN and -infinity. The output, the
    // stage-2 state and the oscillators must all stay finite.
    for (size_t i = 100; i < left.size(); i += 97)
        left[i] = (i / 97) % 2 == 0 ? nan : -inf;

    processInBlocks (engine, left, nullptr, 256);
    for (float sample : left)
        ASSERT_TRUE (std::isfinite (sample));

    const auto& channel = engine.getChannel (0);
    for (int k = 0; k < engine.getBinCount(); ++k)
    {
        ASSERT_TRUE (std::isfinite (channel.stage2Re[k]));
        ASSERT_TRUE (std::isfinite (channel.downOscRe[k]));
    }
}

using OctaveEngineHugeInput = LaneLevelTest;

TEST_P (OctaveEngineHugeInput, EntersAsZero)
{
    // Taken in, such samples rang the bank past the float range: infinite output, still far
    // too loud seconds later. Now the run must match the same run with zeros in their place,
    // bit for bit, the other channel included.
    constexpr int rate = 48000;
    constexpr float largest = std::numeric_limits<float>::max();
    // At 48 kHz the noise runs 2400 samples, then come 512 huge samples, then 24000 of silence and
    // 2400 more of noise: 29312 samples in all.
    const int hugeStart = rate / 20, hugeLength = 512, silenceEnd = hugeStart + hugeLength + rate / 2;
    const int total = silenceEnd + rate / 20;

    for (int mode : { up, down, full })
    {
        for (float huge : { 1.0e30f, 1.0e36f, largest, -largest })
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << ", input " << huge);

            auto left = noise (total, 21), right = noise (total, 22);
            // Both versions get silence after the burst, so any ringing it leaves shows up in the
            // comparison.
            std::fill (left.begin() + hugeStart + hugeLength, left.begin() + silenceEnd, 0.0f);
            std::fill (right.begin() + hugeStart + hugeLength, right.begin() + silenceEnd, 0.0f);
            auto zeroedLeft = left, zeroedRight = right;

            for (int i = hugeStart; i < hugeStart + hugeLength; ++i)
            {
                left[(size_t) i] = i % 3 == 0 ? -huge : huge;
                zeroedLeft[(size_t) i] = 0.0f;
            }

            // Before the burst, single huge samples also appear every 211 samples from index 37.
            for (int i = 37; i < hugeStart; i += 211)
            {
                left[(size_t) i] = huge;
                zeroedLeft[(size_t) i] = 0.0f;
            }

            // Each run uses a fresh engine at this lane level. The right channel is plain noise in
            // both runs, so matching it shows that nothing from the left leaks across.
            for (const auto& run : { std::pair { &left, &right }, std::pair { &zeroedLeft, &zeroedRight } })
            {
                OctaveEngine engine;
                engine.setLaneLevel (GetParam());
                engine.prepare ((double) rate, 8.0f, mode, true);
                processInBlocks (engine, *run.first, run.second, 256);
            }

            for (float sample : left)
                ASSERT_TRUE (std::isfinite (sample));

            EXPECT_TRUE (std::equal (left.begin(), left.end(), zeroedLeft.begin(), sameBits));
            EXPECT_TRUE (std::equal (right.begin(), right.end(), zeroedRight.begin(), sameBits));
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Lanes, OctaveEngineHugeInput, everyLaneLevel, laneLevelTestName);

TEST (OctaveEngineSignal, InputAtTheLimitRingsOutFinite)
{
    // 1e10 is the largest magnitude the engine takes in; a burst of it stays finite and has
    // rung out after two seconds of silence.
    constexpr int rate = 48000;

    for (int mode : { up, down, full })
    {
        SCOPED_TRACE (mode);
        OctaveEngine engine;
        engine.prepare ((double) rate, 8.0f, mode, true);

        std::vector<float> buffer (512 + 2 * rate, 0.0f);
        for (int i = 0; i < 512; ++i)
            buffer[(size_t) i] = i % 3 == 0 ? -1.0e10f : 1.0e10f;

        processInBlocks (engine, buffer, nullptr, 512);

        float loudest = 0.0f;
        for (float sample : buffer)
        {
            ASSERT_TRUE (std::isfinite (sample));
            loudest = std::max (loudest, std::abs (sample));
        }

        // The burst must come out above 1e9, yet the peak over the last 100 ms (rate / 10 samples)
        // must be below 1e-15.
        EXPECT_GT (loudest, 1.0e9f);
        const auto tail = std::max_element (buffer.end() - rate / 10, buffer.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_LT (std::abs (*tail), 1.0e-15f);
    }
}

TEST (OctaveEngineSignal, TinyOutputIsFlushedOnlyWhileTheUpVoiceSounds)
{
    // Near the top of the octave range the dry gain is small, so a faint first sample mixes to
    // well under 1e-30 whatever the voices add.
    struct Case { int mode; bool flushed; };
    const Case cases[] = { { down, false }, { full, true }, { up, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        OctaveEngine engine;
        engine.prepare (48000.0, 9.9f, c.mode, true);

        std::vector<float> buffer (16, 0.0f);
        buffer[0] = 1.0e-29f;
        processInBlocks (engine, buffer, nullptr, 16);

        EXPECT_LT (std::abs (buffer[0]), 1.0e-30f);
        // The first sample is exactly zero only in full and up mode; in down mode the tiny value
        // is left as it is.
        EXPECT_EQ (buffer[0] == 0.0f, c.flushed);
    }
}

TEST (OctaveEngineSignal, OnlyTheFirstTwoChannelsAreTouched)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 8.0f, full, true);

    std::vector<std::vector<float>> buffers;
    for (std::uint32_t c = 0; c < 4; ++c)
        buffers.push_back (noise (512, 20 + c));
    const auto inputs = buffers;

    // Four channels are passed, but only channels 0 and 1 may change; channels 2 and 3 must come
    // back identical.
    float* data[] = { buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data() };
    engine.process (data, 4, 512);

    EXPECT_NE (buffers[0], inputs[0]);
    EXPECT_NE (buffers[1], inputs[1]);
    EXPECT_EQ (buffers[2], inputs[2]);
    EXPECT_EQ (buffers[3], inputs[3]);
}

TEST (OctaveEngineSignal, VoicesSoundAnOctaveAboveAndBelow)
{
    constexpr double rate = 48000.0;
    constexpr int length = 48000;

    struct Case { int mode; double frequency, expected; };
    const Case cases[] = {
        { up, 220.0, 440.0 }, { up, 1000.0, 2000.0 },
        { down, 220.0, 110.0 }, { down, 110.0, 55.0 }, { down, 1000.0, 500.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " at " << c.frequency << " Hz");
        OctaveEngine engine;
        engine.prepare (rate, 10.0f, c.mode, true); // no dry signal at 10

        auto signal = sine (length, c.frequency, rate);
        processInBlocks (engine, signal, nullptr, 512);

        // Measures over the second half second only, leaving out the onset.
        const size_t from = length / 2, to = length;
        const double wanted = powerAt (signal, from, to, c.expected, rate);

        // The expected tone must carry over 30 times the power of each other candidate: the input,
        // its double, its half and 1.5 times it. Whichever of these equals the expected frequency
        // is skipped.
        for (double other : { c.frequency, c.frequency * 2.0, c.frequency * 0.5, c.frequency * 1.5 })
        {
            if (other == c.expected)
                continue;

            EXPECT_GT (wanted, 30.0 * powerAt (signal, from, to, other, rate)) << other;
        }
    }
}

TEST (OctaveEngineSignal, SilentChannelSettlesAndWakesOnOneSample)
{
    OctaveEngine engine;
    engine.prepare (48000.0, 8.0f, full, true);

    auto sound = noise (4800, 11);
    processInBlocks (engine, sound, nullptr, 256);

    std::vector<float> zeros (256, 0.0f);
    int blocks = 0;
    // Feeds zero blocks until the channel settles, giving up after 2000 blocks. More than 10
    // blocks are required, so settling is not immediate.
    for (; blocks < 2000 && ! engine.getChannel (0).settled; ++blocks)
    {
        auto block = zeros;
        processInBlocks (engine, block, nullptr, 256);
    }

    ASSERT_TRUE (engine.getChannel (0).settled);
    EXPECT_GT (blocks, 10);

    // Settled: silent blocks (tiny or non-finite samples too) are zeroed without touching the bank.
    const auto before = engine.getChannel (0);
    std::vector<float> quiet (256, 0.0f);
    quiet[3] = 1.0e-31f;
    quiet[9] = std::numeric_limits<float>::quiet_NaN();
    processInBlocks (engine, quiet, nullptr, 256);
    EXPECT_EQ (quiet, zeros);
    EXPECT_TRUE (engine.getChannel (0).settled);
    const auto& after = engine.getChannel (0);
    // Compares the 9 * maxBins doubles that start at stage1Re in the channel's layout, byte for
    // byte.
    EXPECT_EQ (std::memcmp (before.stage1Re, after.stage1Re, sizeof (double) * 9 * OctaveEngine::maxBins), 0);
    EXPECT_EQ (std::memcmp (before.downLowPassState, after.downLowPassState, sizeof (before.downLowPassState)), 0);

    // The first 16-sample sub-block of the poke is silent, so it comes out zero. The 0.5 at sample
    // 20 wakes the channel and reaches the bank.
    std::vector<float> poke (32, 0.0f);
    poke[20] = 0.5f;
    processInBlocks (engine, poke, nullptr, 32);
    EXPECT_FALSE (engine.getChannel (0).settled);
    EXPECT_EQ (std::vector<float> (poke.begin(), poke.begin() + 16), std::vector<float> (16, 0.0f));
    EXPECT_NE (poke[20], 0.0f);
    EXPECT_NE (engine.getChannel (0).stage2Re[0], 0.0);
}
