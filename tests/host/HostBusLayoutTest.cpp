// Bus layouts as hosts offer them: mono and stereo pass through matched, everything else is refused,
// and the plug-in plays in each layout it accepts.

#include "host/HostedFormat.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

class HostBusLayout : public HostedFormatTest {};

juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST_P (HostBusLayout, AcceptsMatchedMonoAndStereoOnly)
{
    using Set = juce::AudioChannelSet;
    struct Case { const char* name; Set in, out; bool pluginAccepts; };
    const Case cases[] = {
        { "stereo", Set::stereo(), Set::stereo(), true },
        { "mono", Set::mono(), Set::mono(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        auto instance = load (rate, blockSize);
        ASSERT_NE (instance, nullptr);
        // An LV2 host has the stereo ports it was given; only a VST3 host may ask for another layout.
        const auto expected = test.pluginAccepts && (GetParam().hostChoosesLayout || test.in == Set::stereo());
        // Setting the layout asks the plug-in itself; JUCE's VST3 hosting answers a mere check
        // from the bus counts alone.
        instance->releaseResources();
        const auto accepted = instance->setBusesLayout (layoutOf (test.in, test.out));
        EXPECT_EQ (accepted, expected);
        if (! accepted)
            continue;
        instance->prepareToPlay (rate, blockSize);
        ASSERT_EQ (instance->getTotalNumInputChannels(), test.in.size());
        ASSERT_EQ (instance->getTotalNumOutputChannels(), test.out.size());

        auto buffer = sine (test.out.size(), blockSize * 8, rate);
        process (*instance, buffer, { blockSize });
        EXPECT_EQ (countUnclean (buffer), 0);
        EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostBusLayout, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
