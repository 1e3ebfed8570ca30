// The resonator bank's per-bin work, written once over a lane type (see SimdLanes.h).
// Included by OctaveEngineBank.cpp inside one namespace per instruction set; it includes
// nothing itself.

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
