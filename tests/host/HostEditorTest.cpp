// The editor opened and closed again and again while the audio thread automates every parameter.

#include "host/EditorCycle.h"
#include "host/HostedFormat.h"
#include "host/RepeatingThread.h"

#include <atomic>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int automationStep = 32;
constexpr int openings = 2;

class HostEditor : public HostedFormatTest {};
} // namespace

TEST_P (HostEditor, OpensAndClosesWhileParametersAreAutomated)
{
    auto instance = load (rate, automationStep);
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    // Added to from the audio thread's lambda and read only after that thread is gone.
    std::atomic<int> uncleanSamples { 0 };
    juce::Random random (3);
    auto& parameters = instance->getParameters();
    // 32 steps of 32 samples, so each pass processes 1024 samples of stereo sine.
    const auto buffer = sine (2, automationStep * 32, rate);
    auto audio = std::make_unique<RepeatingThread> ([&]
    {
        // Copied each time, so every pass starts from the same unprocessed sine.
        auto block = buffer;
        process (*instance, block, { automationStep }, [&] (int)
        {
            // Every parameter gets a fresh random value at each 32-sample block while the editor
            // is open or closing.
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost (random.nextFloat());
        });
        uncleanSamples += countUnclean (block);
    });

    openAndCloseEditor (*instance, openings);

    // Destroys the thread before the count is read, and before instance, random and buffer, which
    // the lambda holds by reference, go away.
    audio.reset();
    EXPECT_EQ (uncleanSamples.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostEditor, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
