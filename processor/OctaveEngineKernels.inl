// The resonator bank's per-bin work, written once over a lane type (see SimdLanes.h).
// Included inside one namespace per lane type, by OctaveEngineBank.cpp and, for AVX2, by
// OctaveEngineAvx2.cpp; it includes nothing itself. Each operation is spelled out in the
// order a scalar expression would evaluate it, so every width gives the same bits.

constexpr double magnitudeFloor = 1.0e-30;
constexpr double halfStepFloor = 1.0e-24;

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

/** Writes one lane group of a sample's terms down that sample's column. */
template <typename Lanes>
ZORBEL_LANE_INLINE void storeColumn (BinTerms::Rows& rows, int firstBin, int sample, typename Lanes::Vector terms)
{
    alignas (32) double values[Lanes::width];
    Lanes::store (values, terms);

    for (int j = 0; j < Lanes::width; ++j)
        rows[firstBin + j][sample] = values[j];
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
template <typename L>
ZORBEL_LANE_INLINE void resonateGroup (const BinTables& tables, OctaveEngine::ChannelState& ch, double input, bool downActive,
                                       bool lastSample, int k, int sample, BinTerms& terms, ResonatorMagnitudes& out)
{
    using V = typename L::Vector;
    const V x = L::broadcast (input);
    const V one = L::broadcast (1.0);
    const V floor = L::broadcast (magnitudeFloor);

    const V c = L::load (tables.cos + k);
    const V s = L::load (tables.sin + k);
    const V g = L::load (tables.gain + k);

    // a1 = a c - b s + g x, b1 = a s + b c
    const V a = L::load (ch.stage1Re + k);
    const V b = L::load (ch.stage1Im + k);
    const V a1 = L::add (L::sub (L::mul (a, c), L::mul (b, s)), L::mul (g, x));
    const V b1 = L::add (L::mul (a, s), L::mul (b, c));
    L::store (ch.stage1Re + k, a1);
    L::store (ch.stage1Im + k, b1);

    // re = p c - q s + g a1, im = p s + q c + g b1
    const V p = L::load (ch.stage2Re + k);
    const V q = L::load (ch.stage2Im + k);
    const V re = L::add (L::sub (L::mul (p, c), L::mul (q, s)), L::mul (g, a1));
    const V im = L::add (L::add (L::mul (p, s), L::mul (q, c)), L::mul (g, b1));
    L::store (ch.stage2Re + k, re);
    L::store (ch.stage2Im + k, im);

    // Real part of z^2 / |z|: the bin at twice its frequency with its own amplitude.
    const V m = L::sqrt (L::add (L::mul (im, im), L::mul (re, re)));
    const V square = L::sub (L::mul (re, re), L::mul (im, im));
    storeColumn<L> (terms.up, k, sample, L::div (square, L::select (L::greater (m, floor), m, one)));

    if (downActive)
    {
        const V norm = L::mul (m, L::load (ch.prevStage2Mag + k));
        L::store (out.magnitudes + k, m);
        L::store (out.inverseNorms + k, L::select (L::greater (norm, floor), L::div (one, norm), one));
    }
    else if (lastSample) // nothing reads them before the down voice runs again
    {
        L::store (ch.prevStage2Re + k, re);
        L::store (ch.prevStage2Im + k, im);
        L::store (ch.prevStage2Mag + k, m);
    }
}

/** Turns one lane group of down oscillators by the resonators' latest sample and records
    its down terms.
*/
template <typename L>
ZORBEL_LANE_INLINE void turnOscillatorGroup (OctaveEngine::ChannelState& ch, int k, int sample, BinTerms& terms,
                                             const ResonatorMagnitudes& in)
{
    using V = typename L::Vector;
    const V one = L::broadcast (1.0);
    const V half = L::broadcast (0.5);
    const V threeHalves = L::broadcast (1.5);

    const V re = L::load (ch.stage2Re + k);
    const V im = L::load (ch.stage2Im + k);
    const V m = L::load (in.magnitudes + k);
    const V prevRe = L::load (ch.prevStage2Re + k);
    const V prevIm = L::load (ch.prevStage2Im + k);
    const V oscRe = L::load (ch.downOscRe + k);
    const V oscIm = L::load (ch.downOscIm + k);

    // H + iS = 1 + e^(i delta): its direction is half the phase step since the last sample.
    const auto valid = L::greater (L::mul (m, L::load (ch.prevStage2Mag + k)), L::broadcast (magnitudeFloor));
    const V f = L::load (in.inverseNorms + k);
    const V sinPart = L::mul (L::sub (L::mul (prevRe, im), L::mul (prevIm, re)), f);
    const V cosPart = L::add (L::mul (L::add (L::mul (prevIm, im), L::mul (prevRe, re)), f), one);
    const V lengthSquared = L::add (L::mul (sinPart, sinPart), L::mul (cosPart, cosPart));
    const auto ok = L::both (valid, L::greater (lengthSquared, L::broadcast (halfStepFloor)));

    const V l = L::div (one, L::sqrt (L::select (ok, lengthSquared, one)));
    const V nr = L::mul (L::sub (L::mul (oscRe, cosPart), L::mul (oscIm, sinPart)), l);
    const V ni = L::mul (L::add (L::mul (oscIm, cosPart), L::mul (oscRe, sinPart)), l);

    // One Newton step back towards unit length: 1.5 - |n|^2 / 2.
    const V correction = L::sub (threeHalves, L::mul (L::add (L::mul (ni, ni), L::mul (nr, nr)), half));
    const V newRe = L::select (ok, L::mul (correction, nr), oscRe);
    L::store (ch.downOscRe + k, newRe);
    L::store (ch.downOscIm + k, L::select (ok, L::mul (correction, ni), oscIm));

    L::store (ch.prevStage2Re + k, re);
    L::store (ch.prevStage2Im + k, im);
    L::store (ch.prevStage2Mag + k, m);

    storeColumn<L> (terms.down, k, sample, L::mul (newRe, m));
}

/** Sums each sample's terms from 0.0 in ascending bin order, as plain scalar code would,
    so every width gives the same bits. The lanes hold samples, not bins: the serial chain
    of adds is shared by a whole lane group, and the groups' chains run side by side.
*/
template <typename L>
ZORBEL_LANE_INLINE void sumInBinOrder (const BinTerms::Rows& rows, int binCount, double* sums)
{
    using V = typename L::Vector;
    constexpr int groups = OctaveEngine::subBlockLength / L::width;

    V accumulators[groups];

    for (auto& accumulator : accumulators)
        accumulator = L::broadcast (0.0);

    for (int k = 0; k < binCount; ++k)
        for (int group = 0; group < groups; ++group)
            accumulators[group] = L::add (accumulators[group], L::load (rows[k] + group * L::width));

    for (int group = 0; group < groups; ++group)
        L::store (sums + group * L::width, accumulators[group]);
}

/** Runs the bins over a sub-block's inputs and returns each sample's up and down sums. */
template <typename L>
void runBins (const BinTables& tables, OctaveEngine::ChannelState& ch, const double* inputs, int length,
              bool downActive, int binCount, double* upSums, double* downSums)
{
    const int laneCount = (binCount + L::width - 1) / L::width * L::width;
    BinTerms terms;
    ResonatorMagnitudes latest;

    auto resonate = [&] (int sample, int k)
    {
        resonateGroup<L> (tables, ch, inputs[sample], downActive, sample == length - 1, k, sample, terms, latest);
    };

    if (! downActive)
    {
        for (int sample = 0; sample < length; ++sample)
            for (int k = 0; k < laneCount; k += L::width)
                resonate (sample, k);
    }
    else
    {
        for (int k = 0; k < laneCount; k += L::width)
            resonate (0, k);

        // Each group's oscillators turn for one sample beside its resonators' next one:
        // independent work that keeps the divider busy. The turn goes first because it
        // reads the resonator state and magnitudes that the next sample overwrites.
        for (int sample = 0; sample < length; ++sample)
        {
            for (int k = 0; k < laneCount; k += L::width)
            {
                turnOscillatorGroup<L> (ch, k, sample, terms, latest);

                if (sample + 1 < length)
                    resonate (sample + 1, k);
            }
        }
    }

    // A short sub-block leaves columns unwritten; the sums run over all of them.
    for (int k = 0; k < binCount; ++k)
    {
        for (int sample = length; sample < OctaveEngine::subBlockLength; ++sample)
        {
            terms.up[k][sample] = 0.0;
            terms.down[k][sample] = 0.0;
        }
    }

    sumInBinOrder<L> (terms.up, binCount, upSums);

    if (downActive)
        sumInBinOrder<L> (terms.down, binCount, downSums);
}

/** Sets every value of the resonator and previous-sample arrays (all entries, live bins or
    not) whose magnitude is below the threshold to exactly zero. A NaN fails the test and stays.
*/
template <typename L>
void flushBankArrays (OctaveEngine::ChannelState& ch, double threshold)
{
    using V = typename L::Vector;
    const V limit = L::broadcast (threshold);
    const V zero = L::broadcast (0.0);
    double* const arrays[] = { ch.stage1Re, ch.stage1Im, ch.stage2Re, ch.stage2Im, ch.prevStage2Re, ch.prevStage2Im, ch.prevStage2Mag };

    for (auto* array : arrays)
    {
        for (int k = 0; k < OctaveEngine::maxBins; k += L::width)
        {
            const V v = L::load (array + k);
            L::store (array + k, L::select (L::greater (limit, L::abs (v)), zero, v));
        }
    }
}
