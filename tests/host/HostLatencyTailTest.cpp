// Latency and tail as reported to a host against what the output shows: the sound starts where the
// input does, and the reported tail covers the ring-out after the input stops.

#include "host/HostedFormat.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
// Sample 1000 lies at offset 232 in the fourth 256-sample block, so the impulse does not start a
// block.
constexpr int impulseAt = 1000;
constexpr float audible = 1.0e-6f;
// -90 dB is a gain of about 3.16e-5: the ring-out is measured to that level, well above the 1e-6
// used to find the onset.
const float ringOutLevel = juce::Decibels::decibelsToGain (-90.0f);

class HostLatencyTail : public HostedFormatTest {};

struct Setting { const char* octave; const char* mode; const char* on; };
// The last setting has On set to Off, so latency and tail are checked there as well.
const Setting settings[] = { { "8.5", "Full", "On" }, { "10.0", "Full", "On" }, { "5.0", "Down", "On" },
                             { "0.0", "Up", "On" },   { "10.0", "Down", "On" }, { "5.0", "Full", "Off" } };

juce::AudioBuffer<float> impulse (int length)
{
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.setSample (channel, impulseAt, 1.0f);
    return buffer;
}

// Scans sample by sample across all channels; returns the first index where any channel exceeds
// level, or -1 if none does.
int firstSampleAbove (const juce::AudioBuffer<float>& buffer, float level)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            if (std::abs (buffer.getSample (channel, i)) > level)
                return i;
    return -1;
}

// Scans from the end; -1 means the whole buffer stayed at or below level.
int lastSampleAbove (const juce::AudioBuffer<float>& buffer, float level)
{
    for (int i = buffer.getNumSamples(); --i >= 0;)
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            if (std::abs (buffer.getSample (channel, i)) > level)
                return i;
    return -1;
}
} // namespace

TEST_P (HostLatencyTail, ReportedLatencyIsTheMeasuredDelay)
{
    for (const auto& setting : settings)
    {
        SCOPED_TRACE (juce::String (setting.octave) + " " + setting.mode + " " + setting.on);
        auto instance = load (rate, blockSize);
        ASSERT_NE (instance, nullptr);
        ASSERT_TRUE (setValues (*instance, setting.octave, setting.mode, setting.on));
        auto buffer = impulse (blockSize * 16);
        process (*instance, buffer, { blockSize });
        // If the first audible sample is at 1064, the plug-in must report 64; a silent output
        // gives -1 - 1000 = -1001 and fails.
        EXPECT_EQ (firstSampleAbove (buffer, audible) - impulseAt, instance->getLatencySamples());
    }
}

TEST_P (HostLatencyTail, ReportedTailCoversTheMeasuredRingOut)
{
    // Formats whose flag says they cannot report a tail are skipped rather than failed.
    if (! GetParam().reportsTail)
        GTEST_SKIP() << GetParam().name << " has no way to report a tail to the host";

    double longestRingOut = 0.0, reportedTail = 0.0;
    for (const auto& setting : settings)
    {
        auto instance = load (rate, blockSize);
        ASSERT_NE (instance, nullptr);
        ASSERT_TRUE (setValues (*instance, setting.octave, setting.mode, setting.on));
        // Two seconds at 48 kHz is 96000 samples, so the longest ring-out this can measure is just
        // under 1.98 s.
        auto buffer = impulse ((int) rate * 2);
        process (*instance, buffer, { blockSize });
        // A last loud sample at the buffer's very end means the sound was cut off, and its
        // ring-out length would come out too short.
        ASSERT_LT (lastSampleAbove (buffer, ringOutLevel), buffer.getNumSamples() - 1) << "still ringing";
        // In seconds: a last sample above -90 dB at 49000 gives (49000 - 1000) / 48000 = 1.0 s.
        longestRingOut = juce::jmax (longestRingOut, (lastSampleAbove (buffer, ringOutLevel) - impulseAt) / rate);
        reportedTail = instance->getTailLengthSeconds();
    }
    EXPECT_GE (reportedTail, longestRingOut);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostLatencyTail, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
