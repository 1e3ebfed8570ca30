/*
 * Renders the octave effect one sample and one bin at a time, in 16-sample sub-blocks, taking only
 * targets, coefficient tables and the mix law from an OctaveEngine. Each sub-block smooths the
 * octave value through two cascaded one-pole steps, moves blend and on amount linearly, and ramps
 * from the old mix gains to new ones from computeMix. Each channel runs a bank of two-stage
 * complex resonators. These feed an up voice built from each bin at doubled phase and a down voice
 * from per-bin oscillators turned by half the phase advance. prepare must run before process.
 */
#include "harness/ReferenceOctaveEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
using Biquad = OctaveEngine::BiquadCoefficients;
using BiquadState = OctaveEngine::BiquadState;

// Beyond 1e10 (some 200 dB over full scale) a finite sample is taken as corrupt, like a NaN.
bool isSilentSample (float sample)
{
    return ! std::isfinite (sample) || std::abs (sample) <= 1.0e-30f || std::abs (sample) > 1.0e10f;
}

double moveTowards (double current, double target, double step)
{
    // Moves by at most step and never overshoots: current 0.2, target 1.0 and step 0.3 give 0.5,
    // and current 0.9 gives 1.0.
    return target > current ? std::min (target, current + step) : std::max (target, current - step);
}

// One biquad in transposed direct form II: the output uses s1, then both states are rebuilt from
// the input and that output.
double runSection (const Biquad& f, BiquadState& s, double v)
{
    const double y = v * f.b0 + s.s1;
    s.s1 = (v * f.b1 - y * f.a1) + s.s2;
    s.s2 = v * f.b2 - y * f.a2;
    return y;
}

bool isTiny (double value)
{
    return std::abs (value) < 1.0e-25;
}

// Zeroing values under 1e-25 lets decaying state reach exact zero, which hasSettled requires.
void flush (double& value)
{
    if (isTiny (value))
        value = 0.0;
}
} // namespace

void ReferenceOctaveEngine::prepare (double sampleRate, float octave, int modeIndex, bool on)
{
    design.prepare (sampleRate, octave, modeIndex, on);

    for (auto& channel : channels)
    {
        channel.clearBank();
        channel.settled = channel.settleCheck = channel.bankCleared = false;
    }

    // The smoothers jump straight to the targets and the gains are computed from them, so the
    // first sub-block after prepare has no ramp.
    octaveSmoothed = octaveFirstStage = design.getOctaveTarget();
    blend = design.getBlendTarget();
    onAmount = design.getOnTarget();
    gains = OctaveEngine::computeMix (octaveSmoothed, blend, onAmount);
}

void ReferenceOctaveEngine::setTargets (float octave, int modeIndex, bool on)
{
    design.setTargets (octave, modeIndex, on);
}

void ReferenceOctaveEngine::process (float* const* channelData, int numChannels, int numSamples)
{
    const int n = std::clamp (numChannels, 0, OctaveEngine::maxChannels);

    if (channelData == nullptr || n == 0 || numSamples <= 0)
        return;

    // The 16-sample grid restarts at each call, so 40 samples run as 16, 16 and 8.
    for (int start = 0; start < numSamples; start += 16)
        processSubBlock (channelData, n, start, std::min (16, numSamples - start));
}

void ReferenceOctaveEngine::processSubBlock (float* const* channelData, int numChannels, int start, int length)
{
    double a = design.getOctaveCoefficient(), blendMove = design.getBlendStep(), onMove = design.getOnStep();

    // A short sub-block advances the smoothers by its share of 16. With a = 0.1 and 8 samples, a
    // becomes 1 − 0.9^0.5 ≈ 0.0513, so two halves equal one full step; the linear steps scale by
    // 8/16.
    if (length < 16)
    {
        const double f = length / 16.0;
        a = 1.0 - std::pow (1.0 - a, f);
        blendMove *= f;
        onMove *= f;
    }

    const double target = design.getOctaveTarget();

    // Snapping once both stages are within 1e-5 makes the exponential approach end exactly on the
    // target.
    if (std::abs (target - octaveFirstStage) < 1.0e-5 && std::abs (target - octaveSmoothed) < 1.0e-5)
    {
        octaveFirstStage = octaveSmoothed = target;
    }
    else
    {
        octaveFirstStage += a * (target - octaveFirstStage);
        octaveSmoothed += a * (octaveFirstStage - octaveSmoothed);
    }

    blend = moveTowards (blend, design.getBlendTarget(), blendMove);
    const double previousOn = onAmount;
    onAmount = moveTowards (onAmount, design.getOnTarget(), onMove);

    const auto g = OctaveEngine::computeMix (octaveSmoothed, blend, onAmount);

    Ramp ramp;
    ramp.start = gains;
    // Sample k uses k + 1 steps, so the ramp reaches the new gains on the last sample: dry going
    // from 0 to 1 over 16 samples gives 1/16 first and 1 last.
    ramp.increment = { (g.dry - gains.dry) / length, (g.down - gains.down) / length, (g.up - gains.up) / length };
    ramp.upSilent = g.up == 0.0 && gains.up == 0.0;
    // When the on amount is zero at both ends, processChannel writes nothing and the input passes
    // through unchanged.
    ramp.fullyOff = previousOn == 0.0 && onAmount == 0.0;
    const bool downSilent = g.down == 0.0 && gains.down == 0.0;
    ramp.runBank = ! ramp.fullyOff && ! (downSilent && ramp.upSilent);
    // Read by processBankSample, which skips the down loop while this is false.
    downVoiceActive = ! downSilent;

    for (int c = 0; c < numChannels; ++c)
        processChannel (channels[c], channelData[c] + start, length, ramp);

    gains = g;
}

void ReferenceOctaveEngine::processChannel (OctaveEngine::ChannelState& ch, float* samples, int length, const Ramp& ramp)
{
    bool silent = true;
    for (int k = 0; k < length; ++k)
        silent = silent && isSilentSample (samples[k]);

    if (silent && ch.settled)
    {
        if (! ramp.fullyOff)
            std::fill (samples, samples + length, 0.0f);
        return;
    }

    ch.settled = false;

    if (ramp.runBank)
    {
        ch.bankCleared = false;
    }
    else if (! ch.bankCleared)
    {
        // Cleared once when the bank stops, so it restarts from rest rather than from stale state.
        ch.clearBank();
        ch.bankCleared = true;
    }

    if (silent)
        ch.settleCheck = true;

    for (int k = 0; k < length; ++k)
    {
        const double x = isSilentSample (samples[k]) ? 0.0 : (double) samples[k];
        double d = 0.0, u = 0.0;

        if (ramp.runBank)
            d = 0.6666666666666666 * processBankSample (ch, x, u);

        if (! ramp.fullyOff)
        {
            const double step = k + 1;
            double y = (ramp.start.dry + step * ramp.increment.dry) * x + (ramp.start.down + step * ramp.increment.down) * d;

            if (! ramp.upSilent)
            {
                y += (ramp.start.up + step * ramp.increment.up) * u;

                if (std::abs (y) < 1.0e-30)
                    y = 0.0;
            }

            samples[k] = (float) y;
        }
    }

    for (int k = 0; k < OctaveEngine::maxBins; ++k)
        for (auto* array : { ch.stage1Re, ch.stage1Im, ch.stage2Re, ch.stage2Im, ch.prevStage2Re, ch.prevStage2Im, ch.prevStage2Mag })
            flush (array[k]);

    for (auto* state : { &ch.downLowPassState[0], &ch.downLowPassState[1], &ch.upLowPassState[0], &ch.upLowPassState[1], &ch.upHighPassState })
    {
        // Under pair, a section is flushed only when both of its states are tiny at once.
        if (sectionFlush == SectionFlush::eachValue || (isTiny (state->s1) && isTiny (state->s2)))
        {
            flush (state->s1);
            flush (state->s2);
        }
    }

    if (ch.settleCheck)
    {
        ch.settleCheck = false;
        ch.settled = hasSettled (ch);
    }
}

double ReferenceOctaveEngine::processBankSample (OctaveEngine::ChannelState& ch, double x, double& up) const
{
    const int n = design.getBinCount();
    up = 0.0;
    double upSum = 0.0;

    for (int k = 0; k < n; ++k)
    {
        const double c = design.getResonatorCos (k), s = design.getResonatorSin (k), g = design.getResonatorGain (k);
        const double a = ch.stage1Re[k], b = ch.stage1Im[k];
        // Each bin is two complex one-pole stages that rotate by the bin's cos and sin; the first
        // is fed g·x and the second g times the first.
        ch.stage1Re[k] = a * c - b * s + g * x;
        ch.stage1Im[k] = a * s + b * c;

        const double p = ch.stage2Re[k], q = ch.stage2Im[k];
        ch.stage2Re[k] = p * c - q * s + g * ch.stage1Re[k];
        ch.stage2Im[k] = p * s + q * c + g * ch.stage1Im[k];

        const double re = ch.stage2Re[k], im = ch.stage2Im[k];
        const double m = std::sqrt (im * im + re * re);
        // (re² − im²)/m equals m·cos 2θ for phase θ, the bin's magnitude at doubled phase; near
        // zero magnitude it divides by 1 instead.
        upSum += m > 1.0e-30 ? (re * re - im * im) / m : (re * re - im * im) / 1.0;

        if (! downVoiceActive)
        {
            // While the down voice is off, the previous values are still tracked, so the phase
            // step is current when it resumes.
            ch.prevStage2Re[k] = re;
            ch.prevStage2Im[k] = im;
            ch.prevStage2Mag[k] = m;
        }
    }

    double u = runSection (design.getUpLowPass (0), ch.upLowPassState[0], 2.0 * upSum);
    u = runSection (design.getUpLowPass (1), ch.upLowPassState[1], u);
    up = runSection (design.getUpHighPass(), ch.upHighPassState, u);

    if (! downVoiceActive)
        return 0.0;

    double downSum = 0.0;

    for (int k = 0; k < n; ++k)
    {
        const double re = ch.stage2Re[k], im = ch.stage2Im[k];
        const double m = std::sqrt (re * re + im * im);
        const double pr = ch.prevStage2Re[k], pi = ch.prevStage2Im[k], pm = ch.prevStage2Mag[k];
        const double oscRe = ch.downOscRe[k], oscIm = ch.downOscIm[k];

        const double norm = m * pm;
        const bool valid = norm > 1.0e-30;
        const double f = valid ? 1.0 / norm : 1.0;
        const double sinPart = (pr * im - pi * re) * f;
        // sinPart and cosPart − 1 are the sine and cosine of the phase change since the last
        // sample; adding 1 makes (cosPart, sinPart) point at half that change.
        const double cosPart = (pi * im + pr * re) * f + 1.0;
        double q = sinPart * sinPart + cosPart * cosPart;
        const bool ok = valid && q > 1.0e-24;

        // When a magnitude is near zero or the change is near ±π, q is near 0, and the oscillator
        // keeps its phase instead of dividing by almost nothing.
        if (! ok)
            q = 1.0;

        const double l = 1.0 / std::sqrt (q);
        const double nr = (oscRe * cosPart - oscIm * sinPart) * l;
        const double ni = (oscIm * cosPart + oscRe * sinPart) * l;
        // One Newton step toward unit length keeps the oscillator's magnitude from drifting.
        const double h = 1.5 - (ni * ni + nr * nr) * 0.5;

        if (ok)
        {
            ch.downOscRe[k] = h * nr;
            ch.downOscIm[k] = h * ni;
        }

        ch.prevStage2Re[k] = re;
        ch.prevStage2Im[k] = im;
        ch.prevStage2Mag[k] = m;
        downSum += ch.downOscRe[k] * m;
    }

    const double d = runSection (design.getDownLowPass (0), ch.downLowPassState[0], 2.0 * downSum);
    return runSection (design.getDownLowPass (1), ch.downLowPassState[1], d);
}

bool ReferenceOctaveEngine::hasSettled (const OctaveEngine::ChannelState& ch) const
{
    for (const auto* state : { &ch.downLowPassState[0], &ch.downLowPassState[1], &ch.upLowPassState[0], &ch.upLowPassState[1], &ch.upHighPassState })
        if (! (state->s1 == 0.0 && state->s2 == 0.0))
            return false;

    // Only the active bin count is checked here, while flushing in processChannel covers all
    // maxBins.
    for (int k = 0; k < design.getBinCount(); ++k)
        for (const auto* array : { ch.stage1Re, ch.stage1Im, ch.stage2Re, ch.stage2Im, ch.prevStage2Re, ch.prevStage2Im, ch.prevStage2Mag })
            if (! (array[k] == 0.0))
                return false;

    return true;
}
