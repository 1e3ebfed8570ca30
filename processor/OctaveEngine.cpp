/*
 * Mixes each channel's audio in place from the dry signal and a down and an up voice taken from a
 * filter bank. The gains come from an octave setting clamped to 0..10, a mode that sets the blend
 * angle between the voices, and an on amount. prepare must come before process: it derives the
 * per-sub-block smoothing steps from the sample rate, designs the bank and resets. setTargets only
 * moves targets. process splits each buffer into sub-blocks; each one advances the smoothers once
 * and ramps the gains linearly to their new values, skipping the bank, or whole channels, while
 * they would add nothing.
 */
#include "OctaveEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double minOctave = 0.0;
constexpr double maxOctave = 10.0;
// When both smoothing stages are this close to the target they jump onto it exactly, so the
// equality-keyed gain cache in mixFor stops recomputing.
constexpr double snapDistance = 1.0e-5;
constexpr float silenceThreshold = 1.0e-30f;
// Some 200 dB over full scale: no real signal comes near it. Beyond it a finite sample is as
// corrupt as a NaN and enters as zero like one. Taken in, it would ring the bank past the float
// range for seconds (infinite output, and far too loud long after); a clamp would still ring at
// the bound. Below it the bank's ring stays finite and has died away within a couple of seconds.
constexpr float inputLimit = 1.0e10f;
// Applied to the output only while the up voice sounds.
constexpr double outputFlushThreshold = 1.0e-30;
// The down voice is scaled by two thirds before its gain applies.
constexpr double downVoiceScale = 0.6666666666666666;
constexpr double fallbackSampleRate = 48000.0;

constexpr double quarterPi = 0.7853981633974483;
constexpr double halfPi = 1.5707963267948966;
// Gives blendStep as the angle per sub-block, so that a full quarter turn takes blendTime when a
// sub-block holds the 16 samples counted here.
constexpr double quarterTurnTimesSubBlock = 25.132741228718345; // pi/2 x 16 samples
constexpr double octaveTimeConstant = 0.01;
constexpr double blendTime = 0.03;
constexpr double onFadeTime = 0.01;

constexpr double fullLevelOctave = 7.0;
constexpr double decibelLawFloor = 1.0;
constexpr double decibelsPerOctaveUnit = 4.0;
constexpr double decibelsPerAmplitudeDecade = 20.0;
// Below octave 1 the level follows o^(ln10/5) times -24 dB, reaching 0 at octave 0. At o = 1 this
// gives 0.0631, the same as the 4 dB-per-unit law gives there: 10^((1-7)*4/20) = 10^-1.2.
constexpr double lowCurveExponent = 0.46051701859880917; // ln 10 / 5
constexpr double lowCurveFactor = 0.06309573444801933;   // -24 dB
constexpr double downLevel1 = 1.5;
constexpr double downLevel2 = 1.574;
constexpr double upLevel = 0.8324;

// Dry fade from octave 7 to 10: 0, -4, -9, -15 dB, then silence.
constexpr int dryKnotCount = 5;
// The knots, values and end slopes feed the cubic Hermite segments in dryCurve.
constexpr double dryKnots[dryKnotCount] = { 7.0, 8.0, 9.0, 9.5, 10.0 };
constexpr double dryValues[dryKnotCount] = { 1.0, 0.6309573444801932, 0.35481338923357547, 0.1778279410038923, 0.0 };
constexpr double drySlopes[dryKnotCount] = { 0.0, -0.31590518727254974, -0.3145681373503726,
                                             -0.3548113887620709, -0.3564983747819937 };

// NaN or infinity becomes octave 0, then the value is clamped into 0..10.
double sanitiseOctave (float octave)
{
    const double value = std::isfinite (octave) ? static_cast<double> (octave) : 0.0;
    return std::clamp (value, minOctave, maxOctave);
}

// Mode 0 gives only the up voice and mode 2 gives both at full. Any other index, including an
// out-of-range one, falls back to the down voice.
double blendForMode (int modeIndex)
{
    switch (modeIndex)
    {
        case 0:  return halfPi;    // Up
        case 2:  return quarterPi; // Full
        default: return 0.0;       // Down
    }
}

// Steps by at most step and never overshoots the target, so a ramp ends exactly on it.
double moveTowards (double current, double target, double step)
{
    return target > current ? std::min (target, current + step)
                            : std::max (target, current - step);
}

double dryCurve (double octave)
{
    if (octave <= dryKnots[0])
        return 1.0;

    if (octave >= dryKnots[dryKnotCount - 1])
        return 0.0;

    // Counts the inner knots already passed to pick the segment. At octave 8.5 this gives i = 1, h
    // = 1 and u = 0.5, and the Hermite weights 0.5, 0.125, 0.5 and -0.125 give about 0.493,
    // roughly -6 dB.
    const int i = (octave >= dryKnots[1] ? 1 : 0) + (octave >= dryKnots[2] ? 1 : 0) + (octave >= dryKnots[3] ? 1 : 0);
    const double h = dryKnots[i + 1] - dryKnots[i];
    const double u = std::clamp ((octave - dryKnots[i]) / h, 0.0, 1.0);
    const double u2 = u * u;
    const double u3 = u2 * u;

    const double dry = (2.0 * u3 - 3.0 * u2 + 1.0) * dryValues[i]
                     + (u3 - 2.0 * u2 + u) * h * drySlopes[i]
                     + (3.0 * u2 - 2.0 * u3) * dryValues[i + 1]
                     + (u3 - u2) * h * drySlopes[i + 1];
    // Keeps the interpolated curve from dipping below zero.
    return std::max (dry, 0.0);
}

// Enters the bank and the dry path as zero. A NaN fails both comparisons.
bool isSilentSample (float sample)
{
    const float magnitude = std::abs (sample);
    // Tiny values, NaN, infinities and anything beyond inputLimit all count as silent.
    return ! (magnitude > silenceThreshold && magnitude <= inputLimit);
}

// Without early exit, so that the common full-length case vectorises.
bool isSilentBlock (const float* samples, int length)
{
    bool loud = false;

    for (int k = 0; k < length; ++k)
        loud |= ! isSilentSample (samples[k]);

    return ! loud;
}
} // namespace

// Per-sub-block gain ramps and skip flags shared by every channel's begin, mix and end steps.
struct OctaveEngine::SubBlockMix
{
    MixGains start, increment;
    bool upSilent, fullyOff, runBank;
};

OctaveEngine::OctaveEngine()
    : laneLevel (widestLaneLevel())
{
    initChannels();
}

void OctaveEngine::prepare (double newSampleRate, float octave, int modeIndex, bool on)
{
    blendTarget = blendForMode (modeIndex);
    onTarget = on ? 1.0 : 0.0;

    // A zero or negative rate falls back to 48 kHz, which keeps the divisions below finite.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    // One-pole coefficient for a 10 ms time constant, applied once per sub-block. processSubBlock
    // cascades two such stages.
    octaveCoefficient = 1.0 - std::exp (-subBlockLength / (octaveTimeConstant * sampleRate));
    blendStep = quarterTurnTimesSubBlock / (blendTime * sampleRate);
    // The on amount travels from 0 to 1 in 10 ms.
    onStep = subBlockLength / (onFadeTime * sampleRate);

    octaveTarget = octaveSmoothed = octaveFirstStage = sanitiseOctave (octave);

    designBank();
    reset();
}

void OctaveEngine::setTargets (float octave, int modeIndex, bool on)
{
    octaveTarget = sanitiseOctave (octave);
    blendTarget = blendForMode (modeIndex);
    onTarget = on ? 1.0 : 0.0;
}

void OctaveEngine::reset()
{
    for (auto& channel : channels)
    {
        channel.clearBank();
        channel.settled = false;
        channel.settleCheck = false;
        channel.bankCleared = false;
    }

    blend = blendTarget;
    onAmount = onTarget;
    // The smoothers and gains jump straight to their targets, so the first sub-block after a reset
    // does not ramp.
    octaveSmoothed = octaveFirstStage = octaveTarget;

    const auto gains = computeMix (octaveTarget, blendTarget, onTarget);
    dryGain = gains.dry;
    downGain = gains.down;
    upGain = gains.up;
}

void OctaveEngine::process (float* const* channelData, int numChannels, int numSamples)
{
    // Channels beyond maxChannels are left untouched.
    const int n = std::clamp (numChannels, 0, maxChannels);

    if (channelData == nullptr || n == 0 || numSamples <= 0)
        return;

    for (int start = 0; start < numSamples; start += subBlockLength)
        processSubBlock (channelData, n, start, std::min (subBlockLength, numSamples - start));
}

void OctaveEngine::processSubBlock (float* const* channelData, int numChannels, int start, int length)
{
    auto smoothing = octaveCoefficient;
    auto blendMove = blendStep;
    auto onMove = onStep;

    if (length < subBlockLength)
    {
        const double fraction = static_cast<double> (length) / subBlockLength;
        // A short sub-block gets the fraction of a full step in exponential terms. With
        // coefficient 0.5 and half the length, this gives 1 - sqrt(0.5) ≈ 0.293, and two such
        // halves together give 0.5.
        smoothing = 1.0 - std::pow (1.0 - octaveCoefficient, fraction);
        blendMove = blendStep * fraction;
        onMove = onStep * fraction;
    }

    if (std::abs (octaveTarget - octaveFirstStage) < snapDistance && std::abs (octaveTarget - octaveSmoothed) < snapDistance)
    {
        octaveFirstStage = octaveSmoothed = octaveTarget;
    }
    else
    {
        octaveFirstStage += smoothing * (octaveTarget - octaveFirstStage);
        octaveSmoothed += smoothing * (octaveFirstStage - octaveSmoothed);
    }

    blend = moveTowards (blend, blendTarget, blendMove);
    const auto previousOn = onAmount;
    onAmount = moveTowards (onAmount, onTarget, onMove);

    const auto gains = mixFor (octaveSmoothed, blend, onAmount);

    SubBlockMix mix;
    mix.start = { dryGain, downGain, upGain };
    // Sample k gets start + (k+1) * increment, so the last sample of the sub-block lands exactly
    // on the new gain.
    mix.increment = { (gains.dry - dryGain) / length, (gains.down - downGain) / length, (gains.up - upGain) / length };
    mix.upSilent = gains.up == 0.0 && upGain == 0.0;
    mix.fullyOff = previousOn == 0.0 && onAmount == 0.0;
    const bool downSilent = gains.down == 0.0 && downGain == 0.0;
    // The bank runs only while the engine is not fully off and a voice has a nonzero gain at
    // either end of the ramp.
    mix.runBank = ! mix.fullyOff && ! (downSilent && mix.upSilent);
    downVoiceActive = ! downSilent;

    // Every channel's bank first, then their filters side by side, then each one's mix.
    ChannelPass passes[maxChannels];
    int count = 0;

    for (int c = 0; c < numChannels; ++c)
    {
        // A channel that is settled and silent is dealt with inside beginChannel and gets no end
        // step.
        if (beginChannel (channels[c], channelData[c] + start, length, mix))
        {
            passes[count].state = &channels[c];
            passes[count].samples = channelData[c] + start;
            ++count;
        }
    }

    // Fully off, the buffers pass untouched. Without the bank the state is as cleared, so
    // there is nothing to flush.
    if (! mix.fullyOff)
    {
        // Silent samples, NaN and out-of-range samples enter as zero.
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < length; ++k)
                passes[i].inputs[k] = isSilentSample (passes[i].samples[k]) ? 0.0 : static_cast<double> (passes[i].samples[k]);

        if (mix.runBank)
            processBank (passes, count, length);

        for (int i = 0; i < count; ++i)
            mixSamples (passes[i], length, mix);
    }

    for (int i = 0; i < count; ++i)
        endChannel (*passes[i].state, mix);

    dryGain = gains.dry;
    downGain = gains.down;
    upGain = gains.up;
}

bool OctaveEngine::beginChannel (ChannelState& channel, float* samples, int length, const SubBlockMix& mix)
{
    const bool silent = isSilentBlock (samples, length);

    if (silent && channel.settled)
    {
        // Silent samples would mix to zero anyway, so writing zeros skips the work. When fully
        // off, the buffer stays as the host gave it.
        if (! mix.fullyOff)
            std::fill (samples, samples + length, 0.0f);

        return false;
    }

    channel.settled = false;

    if (mix.runBank)
    {
        channel.bankCleared = false;
    }
    else if (! channel.bankCleared)
    {
        channel.clearBank();
        channel.bankCleared = true;
    }

    // After a silent block, endChannel checks whether the bank has died away enough to skip the
    // channel next time.
    if (silent)
        channel.settleCheck = true;

    return true;
}

void OctaveEngine::endChannel (ChannelState& channel, const SubBlockMix& mix)
{
    // Only a bank that ran this sub-block can hold fresh tiny values.
    if (mix.runBank)
        flushDenormals (channel);

    if (channel.settleCheck)
    {
        channel.settleCheck = false;
        channel.settled = hasSettled (channel);
    }
}

void OctaveEngine::mixSamples (ChannelPass& pass, int length, const SubBlockMix& mix)
{
    for (int k = 0; k < length; ++k)
    {
        const double x = pass.inputs[k];
        const double down = mix.runBank ? downVoiceScale * pass.down[k] : 0.0;
        const double up = mix.runBank ? pass.up[k] : 0.0;

        const double step = k + 1;
        double y = (mix.start.dry + step * mix.increment.dry) * x + (mix.start.down + step * mix.increment.down) * down;

        // The flush belongs to the up voice: dry and down alone pass as mixed.
        if (! mix.upSilent)
        {
            y += (mix.start.up + step * mix.increment.up) * up;

            if (std::abs (y) < outputFlushThreshold)
                y = 0.0;
        }

        pass.samples[k] = static_cast<float> (y);
    }
}

// The cache is keyed on exact equality, so once the smoothers have snapped onto their targets the
// pow and sin calls stop.
OctaveEngine::MixGains OctaveEngine::mixFor (double octave, double blendAngle, double on) noexcept
{
    if (octave != mixOctave || blendAngle != mixBlend || on != mixOn)
    {
        mixGains = computeMix (octave, blendAngle, on);
        mixOctave = octave;
        mixBlend = blendAngle;
        mixOn = on;
    }

    return mixGains;
}

OctaveEngine::MixGains OctaveEngine::computeMix (double octave, double blendAngle, double on)
{
    const double o = std::clamp (octave, minOctave, maxOctave);

    double level = 1.0;

    if (o < decibelLawFloor)
        level = std::pow (o, lowCurveExponent) * lowCurveFactor;
    else if (o < fullLevelOctave)
        level = std::pow (10.0, (o - fullLevelOctave) * decibelsPerOctaveUnit / decibelsPerAmplitudeDecade);

    MixGains gains;
    gains.dry = dryCurve (o);

    // Below a quarter turn the up gain rises as sin(2·angle) while the down gain stays full. Above
    // it the down gain falls as sin(2·angle) while the up gain stays full. At the quarter turn
    // itself both are full.
    const bool crossfading = blendAngle != 0.0 && blendAngle < halfPi;
    const double sine = crossfading ? std::sin (2.0 * blendAngle) : 1.0;

    if (blendAngle < halfPi)
        gains.down = level * downLevel1 * downLevel2 * (blendAngle <= quarterPi ? 1.0 : sine);

    if (blendAngle != 0.0)
        gains.up = level * upLevel * (blendAngle <= quarterPi ? sine : 1.0);

    if (on != 1.0)
    {
        // Fading off moves dry towards 1 and both voices towards 0. For example, on = 0.5 at
        // octave 10 gives dry 0.5.
        gains.dry = (1.0 - on) + on * gains.dry;
        gains.down *= on;
        gains.up *= on;
    }

    return gains;
}
