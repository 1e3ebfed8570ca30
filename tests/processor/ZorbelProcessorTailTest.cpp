// The reported tail must cover the octave voices ringing on after the input stops: a host that
// stops processing a silent track after the tail would otherwise cut the ring. Measured here for
// every mode, octave amounts from low to full voice level, impulse and music-like input at full
// scale, and rates from 22.05 to 192 kHz.

#include "processor/ZorbelProcessor.h"
#include "support/TestProcessing.h"

#include <gtest/gtest.h>

#include <cmath>

using zorbel::test::setParameter;

namespace
{
constexpr double ringFloor = 3.1622776601683795e-5; // -90 dBFS
constexpr double inputSeconds = 0.3;  // the slowest resonators reach their full level
constexpr double listenSeconds = 0.7; // well beyond the reported tail
constexpr int hostBlock = 512;
constexpr double twoPi = 6.283185307179586;

using Fill = void (*) (float* samples, int length, double rate);

struct Input
{
    const char* name;
    Fill fill;
};

template <typename Wave>
void fillWith (float* samples, int length, double rate, Wave wave)
{
    for (int i = 0; i < length; ++i)
        samples[i] = (float) wave (i / rate);
}

double harmonics (double frequency, double t, int count)
{
    constexpr double peak = 1.8; // the sum's peak for 6 to 8 harmonics falling as 1/n
    double sum = 0.0;
    for (int n = 1; n <= count; ++n)
        sum += std::sin (twoPi * frequency * n * t) / n;
    return sum / peak;
}

// Full-scale signals that stop dead: the longest ring comes from the lowest, slowest resonators.
const Input inputs[] = {
    { "impulse", [] (float* x, int, double) { x[0] = 1.0f; } },
    { "20 Hz sine", [] (float* x, int n, double rate) { fillWith (x, n, rate, [] (double t) { return std::sin (twoPi * 20.0 * t); }); } },
    { "20 Hz square", [] (float* x, int n, double rate) {
          fillWith (x, n, rate, [] (double t) { return std::sin (twoPi * 20.0 * t) >= 0.0 ? 1.0 : -1.0; }); } },
    { "low E bass", [] (float* x, int n, double rate) { fillWith (x, n, rate, [] (double t) { return harmonics (41.2, t, 8); }); } },
    { "plucked E2", [] (float* x, int n, double rate) {
          fillWith (x, n, rate, [] (double t) { return harmonics (82.4, t, 6) * std::exp (-4.0 * t); }); } },
    { "A major chord", [] (float* x, int n, double rate) {
          fillWith (x, n, rate, [] (double t) {
              return (std::sin (twoPi * 110.0 * t) + std::sin (twoPi * 138.6 * t) + std::sin (twoPi * 164.8 * t)) / 3.0; }); } },
    { "noise", [] (float* x, int n, double) {
          juce::Random random (1);
          for (int i = 0; i < n; ++i)
              x[i] = random.nextFloat() * 2.0f - 1.0f; } },
};

// Seconds from the end of the input to the last output sample at or above -90 dBFS.
double ringOut (double rate, int mode, float octave, const Input& input)
{
    ZorbelProcessor processor;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    processor.setBusesLayout (mono);
    setParameter (processor, "mode", (float) mode);
    setParameter (processor, "octave", octave);
    processor.prepareToPlay (rate, hostBlock);

    const auto inputLength = (int) (inputSeconds * rate);
    const auto total = inputLength + (int) (listenSeconds * rate);
    juce::AudioBuffer<float> audio (1, total);
    audio.clear();
    input.fill (audio.getWritePointer (0), inputLength, rate);

    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += hostBlock)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 1, start, juce::jmin (hostBlock, total - start));
        processor.processBlock (block, midi);
    }

    int last = inputLength - 1;
    for (int i = inputLength; i < total; ++i)
        if (std::abs (audio.getSample (0, i)) >= ringFloor)
            last = i;
    EXPECT_LT (last, total - 1) << "the ring outlasts the listening time";
    return (last + 1 - inputLength) / rate;
}
} // namespace

TEST (ZorbelProcessorTail, ReportedTailCoversTheLongestRing)
{
    const double rates[] = { 22050.0, 48000.0, 192000.0 };
    const char* modeNames[] = { "Up", "Down", "Full" };
    // The voices' level rises with the octave amount up to 7 and stays there.
    const float octaves[] = { 1.0f, 5.0f, 8.5f };

    const auto reported = ZorbelProcessor().getTailLengthSeconds();
    double longest = 0.0;
    for (const auto rate : rates)
        for (int mode = 0; mode < 3; ++mode)
            for (const auto octave : octaves)
                for (const auto& input : inputs)
                {
                    const auto seconds = ringOut (rate, mode, octave, input);
                    longest = juce::jmax (longest, seconds);
                    EXPECT_LE (seconds, reported) << input.name << ", " << modeNames[mode] << ", octave " << octave
                                                  << ", " << rate << " Hz";
                }

    // Measured, not guessed: the reported figure stays close above the longest ring.
    constexpr double margin = 1.25;
    EXPECT_LE (reported, longest * margin) << "longest ring " << longest << " s";
}
