// A host's other threads call the plug-in while its audio thread runs: parameter changes and reads,
// state saves and restores, at the same time as processing.

#include "host/HostedFormat.h"

#include <atomic>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 64;
constexpr int backgroundRounds = 200;
constexpr int blocksWhileCalling = 16;

class HostThreading : public HostedFormatTest {};
} // namespace

TEST_P (HostThreading, ParameterAndStateCallsWhileAudioRuns)
{
    auto instance = load (rate, blockSize);
    ASSERT_NE (instance, nullptr);
    const auto savedState = stateOf (*instance);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, uncleanSamples { 0 };
    std::thread audio ([&]
    {
        auto buffer = sine (2, blockSize * 64, rate);
        while (! stop.load())
        {
            auto block = buffer;
            process (*instance, block, { blockSize });
            uncleanSamples += countUnclean (block);
            ++blocks;
        }
    });

    juce::Random random (7);
    auto& parameters = instance->getParameters();
    // The calls go on until the audio thread has really run beside them, however fast they are.
    for (int round = 0; round < backgroundRounds || blocks.load() < blocksWhileCalling; ++round)
    {
        auto* parameter = parameters[random.nextInt (parameters.size())];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (random.nextFloat());
        parameter->endChangeGesture();
        (void) parameter->getCurrentValueAsText();

        if (round % 10 == 0)
        {
            (void) stateOf (*instance);
            instance->setStateInformation (savedState.getData(), (int) savedState.getSize());
        }
    }

    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (uncleanSamples.load(), 0);

    // Afterwards the instance still saves and restores as before. A host delivers its last edits
    // with the next block, so one block goes first: a restore after them must win.
    runOneBlock (*instance);
    instance->setStateInformation (savedState.getData(), (int) savedState.getSize());
    runOneBlock (*instance);
    EXPECT_EQ (valueTextsOf (*instance), texts ("5.0", "Down", "On"));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostThreading, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
