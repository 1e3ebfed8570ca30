#include "OctaveEngine.h"
#include "SimdLanes.h"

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

// Branch-free so that it vectorises; a NaN fails the test and stays.
double flushed (double value)
{
    return std::abs (value) < flushThreshold ? 0.0 : value;
}

void flushArray (double* values)
{
    for (int k = 0; k < OctaveEngine::maxBins; ++k)
        values[k] = flushed (values[k]);
}

void flushState (OctaveEngine::BiquadState& state)
{
    state.s1 = flushed (state.s1);
    state.s2 = flushed (state.s2);
}

struct BinTables
{
    const double* cos;
    const double* sin;
    const double* gain;
};

/** Each bin's up and down terms for every sample of a sub-block, one row per bin.
    Samples run along the rows so that the sums can take several samples per lane group.
*/
struct BinTerms
{
    using Rows = double[OctaveEngine::maxBins][OctaveEngine::subBlockLength];

    alignas (32) Rows up;
    alignas (32) Rows down;
};

#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wpsabi" // only ever inlined into a caller built for its lanes
#endif

/** Writes one lane group of a sample's terms down that sample's column. */
template <typename Lanes>
inline void storeColumn (BinTerms::Rows& rows, int firstBin, int sample, const typename Lanes::Vector& terms)
{
    for (int j = 0; j < Lanes::width; ++j)
        rows[firstBin + j][sample] = Lanes::lane (terms, j);
}

/** What the down oscillators take over from the resonators of the same sample. */
struct ResonatorMagnitudes
{
    alignas (32) double magnitudes[OctaveEngine::maxBins];
    alignas (32) double inverseNorms[OctaveEngine::maxBins];
};

/** Advances one lane group of resonators by a sample and records its up terms.

    Bins are padded to whole lanes; the padding has zero coefficients, so its state stays
    as cleared and its terms are never summed.
*/
template <typename Lanes>
inline void resonateGroup (const BinTables& tables, OctaveEngine::ChannelState& ch, double input, bool downActive,
                           bool lastSample, int k, int sample, BinTerms& terms, ResonatorMagnitudes& out)
{
    using V = typename Lanes::Vector;
    const V x = Lanes::broadcast (input);
    const V one = Lanes::broadcast (1.0);

    const V c = Lanes::load (tables.cos + k);
    const V s = Lanes::load (tables.sin + k);
    const V g = Lanes::load (tables.gain + k);

    const V a = Lanes::load (ch.stage1Re + k);
    const V b = Lanes::load (ch.stage1Im + k);
    const V a1 = a * c - b * s + g * x;
    const V b1 = a * s + b * c;
    Lanes::store (ch.stage1Re + k, a1);
    Lanes::store (ch.stage1Im + k, b1);

    const V p = Lanes::load (ch.stage2Re + k);
    const V q = Lanes::load (ch.stage2Im + k);
    const V re = p * c - q * s + g * a1;
    const V im = p * s + q * c + g * b1;
    Lanes::store (ch.stage2Re + k, re);
    Lanes::store (ch.stage2Im + k, im);

    // Real part of z^2 / |z|: the bin at twice its frequency with its own amplitude.
    const V m = Lanes::sqrt (im * im + re * re);
    storeColumn<Lanes> (terms.up, k, sample, (re * re - im * im) / (m > magnitudeFloor ? m : one));

    if (downActive)
    {
        const V norm = m * Lanes::load (ch.prevStage2Mag + k);
        Lanes::store (out.magnitudes + k, m);
        Lanes::store (out.inverseNorms + k, norm > magnitudeFloor ? one / norm : one);
    }
    else if (lastSample) // nothing reads them before the down voice runs again
    {
        Lanes::store (ch.prevStage2Re + k, re);
        Lanes::store (ch.prevStage2Im + k, im);
        Lanes::store (ch.prevStage2Mag + k, m);
    }
}

/** Turns one lane group of down oscillators by the resonators' latest sample and records
    its down terms.
*/
template <typename Lanes>
inline void turnOscillatorGroup (OctaveEngine::ChannelState& ch, int k, int sample, BinTerms& terms,
                                 const ResonatorMagnitudes& in)
{
    using V = typename Lanes::Vector;
    const V one = Lanes::broadcast (1.0);

    const V re = Lanes::load (ch.stage2Re + k);
    const V im = Lanes::load (ch.stage2Im + k);
    const V m = Lanes::load (in.magnitudes + k);
    const V prevRe = Lanes::load (ch.prevStage2Re + k);
    const V prevIm = Lanes::load (ch.prevStage2Im + k);
    const V oscRe = Lanes::load (ch.downOscRe + k);
    const V oscIm = Lanes::load (ch.downOscIm + k);

    // H + iS = 1 + e^(i delta): its direction is half the phase step since the last sample.
    const auto valid = m * Lanes::load (ch.prevStage2Mag + k) > magnitudeFloor;
    const V f = Lanes::load (in.inverseNorms + k);
    const V sinPart = (prevRe * im - prevIm * re) * f;
    const V cosPart = (prevIm * im + prevRe * re) * f + 1.0;
    const V lengthSquared = sinPart * sinPart + cosPart * cosPart;
    const auto ok = valid & (lengthSquared > halfStepFloor);

    const V l = one / Lanes::sqrt (ok ? lengthSquared : one);
    const V nr = (oscRe * cosPart - oscIm * sinPart) * l;
    const V ni = (oscIm * cosPart + oscRe * sinPart) * l;
    const V correction = 1.5 - (ni * ni + nr * nr) * 0.5;
    const V newRe = ok ? correction * nr : oscRe;
    Lanes::store (ch.downOscRe + k, newRe);
    Lanes::store (ch.downOscIm + k, ok ? correction * ni : oscIm);

    Lanes::store (ch.prevStage2Re + k, re);
    Lanes::store (ch.prevStage2Im + k, im);
    Lanes::store (ch.prevStage2Mag + k, m);

    storeColumn<Lanes> (terms.down, k, sample, newRe * m);
}

/** Sums each sample's terms from 0.0 in ascending bin order, as plain scalar code would,
    so every width gives the same bits. The lanes hold samples, not bins: the serial chain
    of adds is shared by a whole lane group, and the groups' chains run side by side.
*/
template <typename Lanes>
inline void sumInBinOrder (const BinTerms::Rows& rows, int binCount, double* sums)
{
    using V = typename Lanes::Vector;
    constexpr int groups = OctaveEngine::subBlockLength / Lanes::width;

    V accumulators[groups];

    for (auto& accumulator : accumulators)
        accumulator = Lanes::broadcast (0.0);

    for (int k = 0; k < binCount; ++k)
    {
       #pragma GCC unroll 16
        for (int group = 0; group < groups; ++group)
            accumulators[group] += Lanes::load (rows[k] + group * Lanes::width);
    }

    for (int group = 0; group < groups; ++group)
        Lanes::store (sums + group * Lanes::width, accumulators[group]);
}

/** Runs the bins over a sub-block's inputs and returns each sample's up and down sums. */
template <typename Lanes>
inline void runBins (const BinTables& tables, OctaveEngine::ChannelState& ch, const double* inputs, int length,
                     bool downActive, int binCount, double* upSums, double* downSums)
{
    const int laneCount = (binCount + Lanes::width - 1) / Lanes::width * Lanes::width;
    BinTerms terms;
    ResonatorMagnitudes latest;

    auto resonate = [&] (int sample, int k)
    {
        resonateGroup<Lanes> (tables, ch, inputs[sample], downActive, sample == length - 1, k, sample, terms, latest);
    };

    if (! downActive)
    {
        for (int sample = 0; sample < length; ++sample)
            for (int k = 0; k < laneCount; k += Lanes::width)
                resonate (sample, k);
    }
    else
    {
        for (int k = 0; k < laneCount; k += Lanes::width)
            resonate (0, k);

        // Each group's oscillators turn for one sample beside its resonators' next one:
        // independent work that keeps the divider busy. The turn goes first because it
        // reads the resonator state and magnitudes that the next sample overwrites.
        for (int sample = 0; sample < length; ++sample)
        {
            for (int k = 0; k < laneCount; k += Lanes::width)
            {
                turnOscillatorGroup<Lanes> (ch, k, sample, terms, latest);

                if (sample + 1 < length)
                    resonate (sample + 1, k);
            }
        }
    }

    // A short sub-block leaves columns unwritten; the sums run over all of them.
    for (int k = 0; k < binCount; ++k)
    {
        std::fill (terms.up[k] + length, terms.up[k] + OctaveEngine::subBlockLength, 0.0);
        std::fill (terms.down[k] + length, terms.down[k] + OctaveEngine::subBlockLength, 0.0);
    }

    sumInBinOrder<Lanes> (terms.up, binCount, upSums);

    if (downActive)
        sumInBinOrder<Lanes> (terms.down, binCount, downSums);
}

#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic pop
#endif

#if ZORBEL_X86_LANES
__attribute__ ((flatten)) void runBinsSse2 (const BinTables& tables, OctaveEngine::ChannelState& ch, const double* inputs,
                                            int length, bool downActive, int binCount, double* upSums, double* downSums)
{
    runBins<Sse2Lanes> (tables, ch, inputs, length, downActive, binCount, upSums, downSums);
}

__attribute__ ((target ("avx2"), flatten)) void runBinsAvx2 (const BinTables& tables, OctaveEngine::ChannelState& ch,
                                                             const double* inputs, int length, bool downActive,
                                                             int binCount, double* upSums, double* downSums)
{
    runBins<Avx2Lanes> (tables, ch, inputs, length, downActive, binCount, upSums, downSums);
}
#endif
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

    // The lanes run past the last bin; zero coefficients keep that padding silent.
    std::fill (resonatorCos + binCount, resonatorCos + maxBins, 0.0);
    std::fill (resonatorSin + binCount, resonatorSin + maxBins, 0.0);
    std::fill (resonatorGain + binCount, resonatorGain + maxBins, 0.0);

    const double filterLimit = filterLimitRatio * sampleRate;
    const double downCutoff = std::min (filterLimit, downLowPassHz);
    const double upCutoff = std::min (filterLimit, upLowPassHz);

    downLowPass[0] = designSection (FilterKind::lowPass, downCutoff, butterworth4Divisor1, sampleRate);
    downLowPass[1] = designSection (FilterKind::lowPass, downCutoff, butterworth4Divisor2, sampleRate);
    upLowPass[0] = designSection (FilterKind::lowPass, upCutoff, butterworth4Divisor1, sampleRate);
    upLowPass[1] = designSection (FilterKind::lowPass, upCutoff, butterworth4Divisor2, sampleRate);
    upHighPass = designSection (FilterKind::highPass, std::min (filterLimit, upHighPassHz), butterworth2Divisor, sampleRate);
}

void OctaveEngine::processBank (ChannelState& ch, const double* inputs, int length, double* down, double* up)
{
    const BinTables tables { resonatorCos, resonatorSin, resonatorGain };
    alignas (32) double upSums[subBlockLength];
    alignas (32) double downSums[subBlockLength];

   #if ZORBEL_X86_LANES
    if (wideLanes)
        runBinsAvx2 (tables, ch, inputs, length, downVoiceActive, binCount, upSums, downSums);
    else
        runBinsSse2 (tables, ch, inputs, length, downVoiceActive, binCount, upSums, downSums);
   #else
    runBins<ScalarLanes> (tables, ch, inputs, length, downVoiceActive, binCount, upSums, downSums);
   #endif

    for (int k = 0; k < length; ++k)
    {
        double u = 2.0 * upSums[k];
        u = runSection (upLowPass[0], ch.upLowPassState[0], u);
        u = runSection (upLowPass[1], ch.upLowPassState[1], u);
        up[k] = runSection (upHighPass, ch.upHighPassState, u);
    }

    if (! downVoiceActive)
    {
        std::fill (down, down + length, 0.0);
        return;
    }

    for (int k = 0; k < length; ++k)
    {
        double d = 2.0 * downSums[k];
        d = runSection (downLowPass[0], ch.downLowPassState[0], d);
        down[k] = runSection (downLowPass[1], ch.downLowPassState[1], d);
    }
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
