#pragma once

#include <cstdint>

/** The octave pedal's signal path.

    Derives an octave-down and an octave-up voice from a bank of complex
    resonators and mixes them under the dry signal. Control values move once
    per 16-sample sub-block; gains ramp linearly per sample within it.
    Plain data only: no heap, no locks, double precision on float buffers.
*/
class OctaveEngine
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int maxBins = 64;
    static constexpr int subBlockLength = 16;

    /** How many bins the bank advances at once; every level gives the same bits. */
    enum class LaneLevel
    {
        scalar,   // one bin at a time
        baseline, // two: SSE2 on x86-64, NEON on arm64 (one bin elsewhere)
        wide      // four: AVX2, where the processor has it
    };

    struct MixGains
    {
        double dry = 1.0;
        double down = 0.0;
        double up = 0.0;
    };

    /** One biquad section, normalised so that a0 = 1; a1 and a2 are subtracted. */
    struct BiquadCoefficients
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    /** Transposed direct form II state of one section. */
    struct BiquadState
    {
        double s1 = 0.0, s2 = 0.0;
    };

    struct ChannelState
    {
        alignas (32) double stage1Re[maxBins];
        alignas (32) double stage1Im[maxBins];
        alignas (32) double stage2Re[maxBins];
        alignas (32) double stage2Im[maxBins];
        alignas (32) double prevStage2Re[maxBins];
        alignas (32) double prevStage2Im[maxBins];
        alignas (32) double prevStage2Mag[maxBins];
        alignas (32) double downOscIm[maxBins];
        alignas (32) double downOscRe[maxBins];
        BiquadState downLowPassState[2];
        BiquadState upLowPassState[2];
        BiquadState upHighPassState;
        bool settled;
        bool settleCheck;
        bool bankCleared;

        /** Zeroes the resonators and filters and restarts every down oscillator at (1, 0). */
        void clearBank();
    };

    OctaveEngine();

    /** Designs the bank for the rate and starts from the given values without a ramp. */
    void prepare (double newSampleRate, float octave, int modeIndex, bool on);

    /** Called once per audio block, before process(). */
    void setTargets (float octave, int modeIndex, bool on);

    /** Clears both channels and snaps every smoothed value to its target. */
    void reset();

    /** Runs the block in place on at most the first two channels. */
    void process (float* const* channelData, int numChannels, int numSamples);

    /** The mix law: gains of the dry signal and both voices for an octave amount (0..10),
        a blend (0 = Down, pi/4 = Full, pi/2 = Up) and an on amount (0..1).
    */
    static MixGains computeMix (double octave, double blendAngle, double on);

    /** The widest level the processor runs, within the limit below; a new engine starts at it. */
    static LaneLevel widestLaneLevel() noexcept;

    /** For tests only: from now on every engine in this process runs as on a processor whose
        widest level is the given one, so that an older processor's path runs on a newer one.
    */
    static void limitLaneLevels (LaneLevel widest) noexcept;

    /** Runs the bank at the given level, or at the widest the processor has if that is
        narrower. For comparing the levels in tests and benchmarks.
    */
    void setLaneLevel (LaneLevel level) noexcept;
    LaneLevel getLaneLevel() const noexcept             { return laneLevel; }

    double getSampleRate() const noexcept               { return sampleRate; }
    int getBinCount() const noexcept                    { return binCount; }
    double getResonatorCos (int bin) const noexcept     { return resonatorCos[bin]; }
    double getResonatorSin (int bin) const noexcept     { return resonatorSin[bin]; }
    double getResonatorGain (int bin) const noexcept    { return resonatorGain[bin]; }
    const BiquadCoefficients& getDownLowPass (int section) const noexcept { return downLowPass[section]; }
    const BiquadCoefficients& getUpLowPass (int section) const noexcept   { return upLowPass[section]; }
    const BiquadCoefficients& getUpHighPass() const noexcept              { return upHighPass; }

    double getOctaveCoefficient() const noexcept        { return octaveCoefficient; }
    double getBlendStep() const noexcept                { return blendStep; }
    double getOnStep() const noexcept                   { return onStep; }
    double getOctaveTarget() const noexcept             { return octaveTarget; }
    double getBlendTarget() const noexcept              { return blendTarget; }
    double getOnTarget() const noexcept                 { return onTarget; }
    double getOctaveFirstStage() const noexcept         { return octaveFirstStage; }
    double getOctaveSmoothed() const noexcept           { return octaveSmoothed; }
    double getBlend() const noexcept                    { return blend; }
    double getOnAmount() const noexcept                 { return onAmount; }
    MixGains getGains() const noexcept                  { return { dryGain, downGain, upGain }; }
    const ChannelState& getChannel (int index) const noexcept { return channels[index]; }

private:
    friend class OctaveEngineProbe;

    struct SubBlockMix;

    /** One channel's sub-block on its way through the driver. */
    struct ChannelPass
    {
        ChannelState* state = nullptr;
        float* samples = nullptr;
        alignas (32) double inputs[subBlockLength];
        alignas (32) double up[subBlockLength];   // the bins' sums, then the finished voice
        alignas (32) double down[subBlockLength]; // likewise; zero while the down voice rests
    };

    void processSubBlock (float* const* channelData, int numChannels, int start, int length);
    bool beginChannel (ChannelState& channel, float* samples, int length, const SubBlockMix& mix);
    void mixSamples (ChannelPass& pass, int length, const SubBlockMix& mix);
    void endChannel (ChannelState& channel, const SubBlockMix& mix);
    bool hasSettled (const ChannelState& channel) const noexcept;
    MixGains mixFor (double octave, double blendAngle, double on) noexcept;

    void initChannels();
    void designBank();
    /** Runs the channels' sub-block inputs through their banks and then their voice filters,
        the channels' filters side by side.
    */
    void processBank (ChannelPass* passes, int count, int length);
    void runBins (ChannelPass& pass, int length);
    /** The bank's per-bin work at the wide level: each sample's up and down sums. */
    void runBinsWide (ChannelState& channel, const double* inputs, int length, double* upSums, double* downSums) const;
    template <int channelCount, bool withDown>
    void filterVoices (ChannelPass* passes, int length);
    void flushDenormals (ChannelState& channel) const;
    static void flushBankArraysWide (ChannelState& channel, double threshold);

    ChannelState channels[maxChannels];

    double sampleRate = 48000.0;
    double octaveCoefficient = 0.1;
    double octaveTarget = 5.0;
    double octaveSmoothed = 5.0;
    double octaveFirstStage = 5.0;
    double dryGain = 1.0;
    double downGain = 0.0;
    double blendTarget = 0.0;
    double blend = 0.0;
    double blendStep = 0.01;
    double onTarget = 1.0;
    double onAmount = 1.0;
    double onStep = 0.01;
    double upGain = 0.0;

    std::int32_t binCount = 0;
    alignas (32) double resonatorCos[maxBins] {};
    alignas (32) double resonatorSin[maxBins] {};
    alignas (32) double resonatorGain[maxBins] {};
    BiquadCoefficients downLowPass[2];
    BiquadCoefficients upLowPass[2];
    BiquadCoefficients upHighPass;

    bool downVoiceActive = true;
    LaneLevel laneLevel = LaneLevel::scalar;

    // The last mix law result: held values need no pow or sin per sub-block.
    double mixOctave = -1.0, mixBlend = -1.0, mixOn = -1.0;
    MixGains mixGains;
};
