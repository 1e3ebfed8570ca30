/*
 * Designs the resonator bank and voice filters for the sample rate and runs them for each
 * sub-block. The per-bin kernels come from OctaveEngineKernels.inl, compiled here into a scalar
 * copy and a baseline copy; runBins and flushDenormals pick the scalar, baseline or AVX2 copy by
 * laneLevel. processBank runs every channel's bins first, then the Butterworth voice filters over
 * the sums, using the coefficients designBank wrote. flushDenormals turns tiny leftovers into
 * exact zeros, which is what lets hasSettled test for exact zero.
 */
#include "OctaveEngine.h"
#include "SimdLanes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;

constexpr double firstCentre = 20.0;
constexpr double minBandwidth = 12.0;
constexpr double bankLimitRatio = 0.225;
constexpr double bankLimitHz = 8000.0;

// At an 8 kHz rate the cap is 3600 Hz, so the down low-pass runs at 3600 Hz instead of 4500 Hz.
constexpr double filterLimitRatio = 0.45;
constexpr double downLowPassHz = 4500.0;
constexpr double upLowPassHz = 16000.0;
constexpr double upHighPassHz = 25.0;

// Twice each section's Q: two sections make a fourth-order Butterworth, one a second-order.
constexpr double butterworth4Divisor1 = 1.0823922;
constexpr double butterworth4Divisor2 = 2.613126;
constexpr double butterworth2Divisor = 1.4142136;

// Below this magnitude bank and filter values are set to exactly zero.
constexpr double flushThreshold = 1.0e-25;

// Process-wide cap read by every engine; it starts at wide, so by default only the processor
// limits the level.
std::atomic<OctaveEngine::LaneLevel> laneLevelLimit { OctaveEngine::LaneLevel::wide };

enum class FilterKind { lowPass, highPass };

// Cookbook low- or high-pass biquad with alpha = sin(w0) / divisor, the divisor being 2Q, and
// every coefficient divided by a0. b2 equals b0 for both kinds.
OctaveEngine::BiquadCoefficients designSection (FilterKind kind, double cutoff, double divisor, double sampleRate)
{
    const double w0 = cutoff * twoPi / sampleRate;
    const double c = std::cos (w0);
    const double alpha = std::sin (w0) / divisor;
    const double a0 = 1.0 + alpha;

    OctaveEngine::BiquadCoefficients section;

    if (kind == FilterKind::lowPass)
    {
        section.b0 = (1.0 - c) * 0.5 / a0;
        section.b1 = (1.0 - c) / a0;
    }
    else
    {
        section.b0 = (1.0 + c) * 0.5 / a0;
        section.b1 = -(1.0 + c) / a0;
    }

    section.b2 = section.b0;
    section.a1 = -2.0 * c / a0;
    section.a2 = (1.0 - alpha) / a0;
    return section;
}

// Transposed direct form II: the output uses only the input and s1, and the new state is built
// from that output. Every lane level filters through this same scalar code.
double runSection (const OctaveEngine::BiquadCoefficients& f, OctaveEngine::BiquadState& s, double v)
{
    const double y = v * f.b0 + s.s1;
    s.s1 = (v * f.b1 - y * f.a1) + s.s2;
    s.s2 = v * f.b2 - y * f.a2;
    return y;
}

// A section's two values are one state: zeroing one while the other lives on lets the
// zero-input recursion grow it back, a limit cycle that never settles. Only the pair goes.
void flushState (OctaveEngine::BiquadState& state)
{
    // Both values must be tiny before either is cleared; see the comment above.
    if (std::abs (state.s1) < flushThreshold && std::abs (state.s2) < flushThreshold)
        state = {};
}

// The kernels are compiled once per lane type, each copy in its own namespace. The AVX2
// copy lives in a translation unit of its own, built for that instruction set.
namespace scalar
{
#include "OctaveEngineKernels.inl"
} // namespace scalar

namespace baseline
{
#include "OctaveEngineKernels.inl"

#if ZORBEL_SSE2_LANES
using Lanes = Sse2Lanes;
#elif ZORBEL_NEON_LANES
using Lanes = NeonLanes;
#else
using Lanes = ScalarLanes;
#endif
} // namespace baseline

} // namespace

OctaveEngine::LaneLevel OctaveEngine::widestLaneLevel() noexcept
{
    // The enum order scalar < baseline < wide lets std::min pick the narrower level. Without AVX2
    // the result is baseline even when the limit is wide; a limit of scalar always gives scalar.
    const auto processorLevel = cpuHasAvx2() ? LaneLevel::wide : LaneLevel::baseline;
    return std::min (processorLevel, laneLevelLimit.load (std::memory_order_relaxed));
}

void OctaveEngine::limitLaneLevels (LaneLevel widest) noexcept
{
    laneLevelLimit.store (widest, std::memory_order_relaxed);
}

void OctaveEngine::setLaneLevel (LaneLevel level) noexcept
{
    // A request wider than the processor or the test limit allows falls back to the widest
    // permitted level.
    laneLevel = std::min (level, widestLaneLevel());
}

void OctaveEngine::ChannelState::clearBank()
{
    // Every resonator and history array goes to zero; downOscRe is handled separately below.
    for (auto* array : { stage1Re, stage1Im, stage2Re, stage2Im, prevStage2Re, prevStage2Im, prevStage2Mag, downOscIm })
        std::fill (array, array + maxBins, 0.0);

    // A unit phasor, so each down oscillator restarts at phase zero with magnitude one.
    std::fill (downOscRe, downOscRe + maxBins, 1.0);

    for (auto& state : downLowPassState)
        state = {};

    for (auto& state : upLowPassState)
        state = {};

    upHighPassState = {};
}

void OctaveEngine::initChannels()
{
    for (auto& channel : channels)
    {
        channel.clearBank();
        std::fill (channel.downOscRe, channel.downOscRe + maxBins, 0.0);
        channel.settled = false;
        channel.settleCheck = false;
        channel.bankCleared = false;
    }
}

// relativeWidth is about 0.1156, so the 12 Hz floor holds below about 104 Hz: centres run 20, 32,
// 44 ... and then grow by about 11.6% per bin. Each band starts where the last one ended. At 48
// kHz a 12 Hz band gives radius exp(-pi * 12 / 48000), about 0.99921, and a gain of about 0.00079.
void OctaveEngine::designBank()
{
    // Each band spans a semitone either side of its centre.
    const double relativeWidth = std::pow (2.0, 1.0 / 12.0) - std::pow (2.0, -1.0 / 12.0);
    const double limit = std::min (sampleRate * bankLimitRatio, bankLimitHz);

    binCount = 0;
    double centre = firstCentre;

    // Stops at the frequency limit or after 64 bins, whichever comes first.
    while (centre <= limit && binCount < maxBins)
    {
        const double bandwidth = std::max (minBandwidth, centre * relativeWidth);
        const double radius = std::exp (bandwidth * (-pi) / sampleRate);
        const double w = centre * twoPi / sampleRate;

        resonatorCos[binCount] = std::cos (w) * radius;
        resonatorSin[binCount] = std::sin (w) * radius;
        resonatorGain[binCount] = 1.0 - radius;

        ++binCount;
        centre += bandwidth;
    }

    // The lanes run past the last bin; zero coefficients keep that padding silent.
    std::fill (resonatorCos + binCount, resonatorCos + maxBins, 0.0);
    std::fill (resonatorSin + binCount, resonatorSin + maxBins, 0.0);
    std::fill (resonatorGain + binCount, resonatorGain + maxBins, 0.0);

    const double filterLimit = filterLimitRatio * sampleRate;
    const double downCutoff = std::min (filterLimit, downLowPassHz);
    const double upCutoff = std::min (filterLimit, upLowPassHz);

    // Two sections with divisors 1.0824 and 2.6131 at the same cutoff make a fourth-order
    // Butterworth.
    downLowPass[0] = designSection (FilterKind::lowPass, downCutoff, butterworth4Divisor1, sampleRate);
    downLowPass[1] = designSection (FilterKind::lowPass, downCutoff, butterworth4Divisor2, sampleRate);
    upLowPass[0] = designSection (FilterKind::lowPass, upCutoff, butterworth4Divisor1, sampleRate);
    upLowPass[1] = designSection (FilterKind::lowPass, upCutoff, butterworth4Divisor2, sampleRate);
    upHighPass = designSection (FilterKind::highPass, std::min (filterLimit, upHighPassHz), butterworth2Divisor, sampleRate);
}

// runBinsWide is an empty body in builds without AVX2; setLaneLevel never allows wide there
// because cpuHasAvx2 reports false.
void OctaveEngine::runBins (ChannelPass& pass, int length)
{
    switch (laneLevel)
    {
        case LaneLevel::wide:
            runBinsWide (*pass.state, pass.inputs, length, pass.up, pass.down);
            break;
        case LaneLevel::baseline:
            baseline::runBins<baseline::Lanes> ({ resonatorCos, resonatorSin, resonatorGain }, *pass.state, pass.inputs,
                                                length, downVoiceActive, binCount, pass.up, pass.down);
            break;
        case LaneLevel::scalar:
            scalar::runBins<ScalarLanes> ({ resonatorCos, resonatorSin, resonatorGain }, *pass.state, pass.inputs, length,
                                          downVoiceActive, binCount, pass.up, pass.down);
            break;
    }
}

template <int channelCount, bool withDown>
void OctaveEngine::filterVoices (ChannelPass* passes, int length)
{
    // The sample loop is outside and the channel loop inside, so the two channels' filter chains
    // are interleaved.
    for (int k = 0; k < length; ++k)
    {
        for (int i = 0; i < channelCount; ++i)
        {
            auto& ch = *passes[i].state;
            double u = 2.0 * passes[i].up[k];
            u = runSection (upLowPass[0], ch.upLowPassState[0], u);
            u = runSection (upLowPass[1], ch.upLowPassState[1], u);
            // The up voice gets a fourth-order low-pass and then a second-order 25 Hz high-pass.
            passes[i].up[k] = runSection (upHighPass, ch.upHighPassState, u);

            if constexpr (withDown)
            {
                double d = 2.0 * passes[i].down[k];
                d = runSection (downLowPass[0], ch.downLowPassState[0], d);
                passes[i].down[k] = runSection (downLowPass[1], ch.downLowPassState[1], d);
            }
            else
            {
                // While the down voice rests, its filter states are neither advanced nor cleared.
                passes[i].down[k] = 0.0;
            }
        }
    }
}

void OctaveEngine::processBank (ChannelPass* passes, int count, int length)
{
    // Every channel's bin sums are finished before any filtering starts. A count other than 1 or 2
    // runs the bins but no filters.
    for (int i = 0; i < count; ++i)
        runBins (passes[i], length);

    // Each filter section is a chain of dependent operations from sample to sample. The
    // channels' chains are independent: side by side, each fills the other's latency.
    if (count == 2)
        downVoiceActive ? filterVoices<2, true> (passes, length) : filterVoices<2, false> (passes, length);
    else if (count == 1)
        downVoiceActive ? filterVoices<1, true> (passes, length) : filterVoices<1, false> (passes, length);
}

// Bank arrays are flushed by the same lane kernel that ran the bins, and the biquad states pair by
// pair.
void OctaveEngine::flushDenormals (ChannelState& ch) const
{
    switch (laneLevel)
    {
        case LaneLevel::wide:     flushBankArraysWide (ch, flushThreshold); break;
        case LaneLevel::baseline: baseline::flushBankArrays<baseline::Lanes> (ch, flushThreshold); break;
        case LaneLevel::scalar:   scalar::flushBankArrays<ScalarLanes> (ch, flushThreshold); break;
    }

    for (auto& state : ch.downLowPassState)
        flushState (state);

    for (auto& state : ch.upLowPassState)
        flushState (state);

    flushState (ch.upHighPassState);
}

// Tests for exact zeros, so it relies on flushDenormals having cleared tiny values. It checks only
// the first binCount entries and leaves out the down oscillators.
bool OctaveEngine::hasSettled (const ChannelState& ch) const noexcept
{
    auto isZero = [] (const BiquadState& state) { return state.s1 == 0.0 && state.s2 == 0.0; };

    if (! (isZero (ch.downLowPassState[0]) && isZero (ch.downLowPassState[1])
           && isZero (ch.upLowPassState[0]) && isZero (ch.upLowPassState[1]) && isZero (ch.upHighPassState)))
        return false;

    for (const auto* array : { ch.stage1Re, ch.stage1Im, ch.stage2Re, ch.stage2Im, ch.prevStage2Re, ch.prevStage2Im, ch.prevStage2Mag })
        if (! std::all_of (array, array + binCount, [] (double v) { return v == 0.0; }))
            return false;

    return true;
}
