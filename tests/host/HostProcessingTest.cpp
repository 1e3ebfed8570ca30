// Processing as hosts drive it: any rate from 22.05 to 192 kHz, any block size up to 4096, blocks
// of varying size, and prepare called again with or without a release in between.

#include "host/HostedFormat.h"

namespace
{
constexpr int maxBlockSize = 4096;
constexpr float loudestOutput = 4.0f; // a 0.5 sine with both octaves and the dry signal stays well below

class HostProcessing : public HostedFormatTest
{
protected:
    // A quarter second of a sine through a fresh instance at `rate`, in blocks of the sizes given.
    juce::AudioBuffer<float> render (double rate, const std::vector<int>& blockSizes)
    {
        auto instance = load (rate, maxBlockSize);
        if (instance == nullptr)
            return {};
        auto buffer = sine (2, (int) (rate / 4), rate);
        process (*instance, buffer, blockSizes);
        return buffer;
    }
};

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return largest;
}
} // namespace

TEST_P (HostProcessing, EveryRateAndBlockSizeGivesTheSameCleanSound)
{
    // A grid that meets every rate and, across the rates, every kind of block size once or more.
    struct Case { double rate; std::vector<int> blockSizes; };
    const Case cases[] = {
        { 22050.0, { 1 } },           { 22050.0, { 4096 } },        { 32000.0, { 7, 300, 1 } },
        { 44100.0, { 64 } },          { 44100.0, { 1, 4096, 17 } }, { 48000.0, { 128, 31, 4000 } },
        { 88200.0, { 512 } },         { 96000.0, { 4096, 3 } },     { 176400.0, { 1023, 1, 2048 } },
        { 192000.0, { 4096 } },       { 192000.0, { 33 } },
    };
    const std::vector<int> reference { 256 };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (juce::String (test.rate) + " Hz, first block " + juce::String (test.blockSizes.front()));
        const auto expected = render (test.rate, reference);
        const auto output = render (test.rate, test.blockSizes);
        ASSERT_EQ (output.getNumSamples(), expected.getNumSamples());

        EXPECT_EQ (countUnclean (output), 0);
        EXPECT_GT (output.getMagnitude (0, output.getNumSamples()), 0.1f);
        EXPECT_LT (output.getMagnitude (0, output.getNumSamples()), loudestOutput);
        // Block boundaries are not audible: the sound does not depend on how the host cuts it.
        EXPECT_LT (largestDifference (output, expected), 1.0e-4f);
    }
}

TEST_P (HostProcessing, PreparingAgainKeepsPlaying)
{
    // Only a release lets a VST3 host prepare again (its processing set-up is for inactive plug-ins),
    // so only then must the sound start as fresh as a new instance's.
    struct Case { const char* name; bool release; double firstRate; };
    const Case cases[] = { { "re-prepare without release", false, 48000.0 },
                           { "re-prepare at another rate", false, 96000.0 },
                           { "release, then prepare", true, 44100.0 } };
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    auto fresh = sine (2, (int) rate / 4, rate);
    {
        auto instance = load (rate, blockSize);
        ASSERT_NE (instance, nullptr);
        process (*instance, fresh, { blockSize });
    }

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        auto instance = load (test.firstRate, blockSize);
        ASSERT_NE (instance, nullptr);
        auto first = sine (2, (int) test.firstRate / 4, test.firstRate);
        process (*instance, first, { blockSize });

        if (test.release)
            instance->releaseResources();
        instance->setRateAndBufferSizeDetails (rate, blockSize);
        instance->prepareToPlay (rate, blockSize);

        auto again = sine (2, (int) rate / 4, rate);
        process (*instance, again, { blockSize });
        EXPECT_EQ (countUnclean (again), 0);
        EXPECT_GT (again.getMagnitude (0, again.getNumSamples()), 0.1f);
        EXPECT_LT (again.getMagnitude (0, again.getNumSamples()), loudestOutput);
        if (test.release)
        {
            EXPECT_LT (largestDifference (again, fresh), 1.0e-6f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostProcessing, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
