#include "OctaveEngine.h"

#include <algorithm>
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

constexpr double filterLimitRatio = 0.45;
constexpr double downLowPassHz = 4500.0;
constexpr double upLowPassHz = 16000.0;
constexpr double upHighPassHz = 25.0;

// Twice each section's Q: two sections make a fourth-order Butterworth, one a second-order.
constexpr double butterworth4Divisor1 = 1.0823922;
constexpr double butterworth4Divisor2 = 2.613126;
constexpr double butterworth2Divisor = 1.4142136;

constexpr double magnitudeFloor = 1.0e-30;
constexpr double halfStepFloor = 1.0e-24;
constexpr double flushThreshold = 1.0e-25;

enum class FilterKind { lowPass, highPass };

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

double runSection (const OctaveEngine::BiquadCoefficients& f, OctaveEngine::BiquadState& s, double v)
{
    const double y = v * f.b0 + s.s1;
    s.s1 = (v * f.b1 - y * f.a1) + s.s2;
    s.s2 = v * f.b2 - y * f.a2;
    return y;
}

void flushArray (double* values)
{
    for (int k = 0; k < OctaveEngine::maxBins; ++k)
        if (std::abs (values[k]) < flushThreshold)
            values[k] = 0.0;
}

void flushState (OctaveEngine::BiquadState& state)
{
    if (std::abs (state.s1) < flushThreshold)
        state.s1 = 0.0;

    if (std::abs (state.s2) < flushThreshold)
        state.s2 = 0.0;
}
} // namespace

void OctaveEngine::ChannelState::clearBank()
{
    for (auto* array : { stage1Re, stage1Im, stage2Re, stage2Im, prevStage2Re, prevStage2Im, prevStage2Mag, downOscIm })
        std::fill (array, array + maxBins, 0.0);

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

void OctaveEngine::designBank()
{
    // Each band spans a semitone either side of its centre.
    const double relativeWidth = std::pow (2.0, 1.0 / 12.0) - std::pow (2.0, -1.0 / 12.0);
    const double limit = std::min (sampleRate * bankLimitRatio, bankLimitHz);

    binCount = 0;
    double centre = firstCentre;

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

    const double filterLimit = filterLimitRatio * sampleRate;
    const double downCutoff = std::min (filterLimit, downLowPassHz);
    const double upCutoff = std::min (filterLimit, upLowPassHz);

    downLowPass[0] = designSection (FilterKind::lowPass, downCutoff, butterworth4Divisor1, sampleRate);
    downLowPass[1] = designSection (FilterKind::lowPass, downCutoff, butterworth4Divisor2, sampleRate);
    upLowPass[0] = designSection (FilterKind::lowPass, upCutoff, butterworth4Divisor1, sampleRate);
    upLowPass[1] = designSection (FilterKind::lowPass, upCutoff, butterworth4Divisor2, sampleRate);
    upHighPass = designSection (FilterKind::highPass, std::min (filterLimit, upHighPassHz), butterworth2Divisor, sampleRate);
}

double OctaveEngine::processBankSample (ChannelState& ch, double x, double& up)
{
    up = 0.0;
    double upSum = 0.0;

    for (int k = 0; k < binCount; ++k)
    {
        const double c = resonatorCos[k];
        const double s = resonatorSin[k];
        const double g = resonatorGain[k];

        const double a = ch.stage1Re[k];
        const double b = ch.stage1Im[k];
        const double a1 = a * c - b * s + g * x;
        const double b1 = a * s + b * c;
        ch.stage1Re[k] = a1;
        ch.stage1Im[k] = b1;

        const double p = ch.stage2Re[k];
        const double q = ch.stage2Im[k];
        const double re = p * c - q * s + g * a1;
        const double im = p * s + q * c + g * b1;
        ch.stage2Re[k] = re;
        ch.stage2Im[k] = im;

        // Real part of z^2 / |z|: the bin at twice its frequency with its own amplitude.
        const double m = std::sqrt (im * im + re * re);
        upSum += (re * re - im * im) / (m > magnitudeFloor ? m : 1.0);

        if (! downVoiceActive)
        {
            ch.prevStage2Re[k] = re;
            ch.prevStage2Im[k] = im;
            ch.prevStage2Mag[k] = m;
        }
    }

    double u = 2.0 * upSum;
    u = runSection (upLowPass[0], ch.upLowPassState[0], u);
    u = runSection (upLowPass[1], ch.upLowPassState[1], u);
    up = runSection (upHighPass, ch.upHighPassState, u);

    if (! downVoiceActive)
        return 0.0;

    double downSum = 0.0;

    for (int k = 0; k < binCount; ++k)
    {
        const double re = ch.stage2Re[k];
        const double im = ch.stage2Im[k];
        const double m = std::sqrt (re * re + im * im);
        const double prevRe = ch.prevStage2Re[k];
        const double prevIm = ch.prevStage2Im[k];
        const double prevMag = ch.prevStage2Mag[k];
        const double oscRe = ch.downOscRe[k];
        const double oscIm = ch.downOscIm[k];

        // H + iS = 1 + e^(i delta): its direction is half the phase step since the last sample.
        const double norm = m * prevMag;
        const bool valid = norm > magnitudeFloor;
        const double f = valid ? 1.0 / norm : 1.0;
        const double sinPart = (prevRe * im - prevIm * re) * f;
        const double cosPart = (prevIm * im + prevRe * re) * f + 1.0;
        double lengthSquared = sinPart * sinPart + cosPart * cosPart;
        const bool ok = valid && lengthSquared > halfStepFloor;

        if (! ok)
            lengthSquared = 1.0;

        const double l = 1.0 / std::sqrt (lengthSquared);
        const double nr = (oscRe * cosPart - oscIm * sinPart) * l;
        const double ni = (oscIm * cosPart + oscRe * sinPart) * l;
        const double correction = 1.5 - (ni * ni + nr * nr) * 0.5;

        if (ok)
        {
            ch.downOscRe[k] = correction * nr;
            ch.downOscIm[k] = correction * ni;
        }

        ch.prevStage2Re[k] = re;
        ch.prevStage2Im[k] = im;
        ch.prevStage2Mag[k] = m;

        downSum += ch.downOscRe[k] * m;
    }

    double d = 2.0 * downSum;
    d = runSection (downLowPass[0], ch.downLowPassState[0], d);
    return runSection (downLowPass[1], ch.downLowPassState[1], d);
}

void OctaveEngine::flushDenormals (ChannelState& ch)
{
    for (auto* array : { ch.stage1Re, ch.stage1Im, ch.stage2Re, ch.stage2Im, ch.prevStage2Re, ch.prevStage2Im, ch.prevStage2Mag })
        flushArray (array);

    for (auto& state : ch.downLowPassState)
        flushState (state);

    for (auto& state : ch.upLowPassState)
        flushState (state);

    flushState (ch.upHighPassState);
}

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
