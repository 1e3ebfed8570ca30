// Input that is not ordinary audio: NaN, infinities, subnormals and huge values never make NaN,
// infinite or subnormal output, the output rings out in silence afterwards, and ordinary input then
// sounds as before. Loud input just below the engine's limit is played, not dropped.

#include "host/HostedFormat.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr float loudestOutput = 4.0f;
// Input the engine takes in comes out at no less than this share of its peak while it lasts.
constexpr float takenInShare = 0.1f;
// After two seconds of silence, the last quarter second lies below -120 dBFS, whatever came before.
constexpr int ringOutCheck = (int) rate / 4;
constexpr float rungOutLevel = 1.0e-6f;

class HostSignal : public HostedFormatTest {};

// JUCE's LV2 client asserts when a host hands it NaN or infinite audio, in debug builds only; the
// Release bundles, which the test run checks as well, take those cases.
bool clientAssertsOnNonFiniteInput (const HostedFormat& format)
{
   #if JUCE_DEBUG
    return juce::String (format.name) == "LV2";
   #else
    juce::ignoreUnused (format);
    return false;
   #endif
}
} // namespace

TEST_P (HostSignal, BadInputNeverMakesBadOutput)
{
    // `takenIn`: loud but still below the engine's input limit, so it is played, not dropped.
    struct Case { const char* name; float value; bool everyOtherSample; bool takenIn; };
    const Case cases[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), false, false },
        { "NaN now and then", std::numeric_limits<float>::quiet_NaN(), true, false },
        { "+infinity", std::numeric_limits<float>::infinity(), false, false },
        { "-infinity", -std::numeric_limits<float>::infinity(), true, false },
        { "subnormal", std::numeric_limits<float>::denorm_min() * 1000.0f, false, false },
        { "smallest subnormal", std::numeric_limits<float>::denorm_min(), true, false },
        { "just below the limit", 1.0e9f, true, true },
        { "just below the limit, negative", -1.0e9f, false, true },
        { "huge", 1.0e30f, true, false },
        { "largest float", std::numeric_limits<float>::max(), false, false },
        { "largest negative float", std::numeric_limits<float>::lowest(), true, false },
    };

    for (const auto* mode : { "Up", "Down", "Full" })
        for (const auto& test : cases)
        {
            if (! std::isfinite (test.value) && clientAssertsOnNonFiniteInput (GetParam()))
                continue;
            SCOPED_TRACE (juce::String (mode) + ", " + test.name);
            auto instance = load (rate, blockSize);
            ASSERT_NE (instance, nullptr);
            ASSERT_TRUE (setValues (*instance, "10.0", mode, "On"));

            auto buffer = sine (2, blockSize * 16, rate);
            for (int i = blockSize * 4; i < blockSize * 8; ++i)
                if (! test.everyOtherSample || i % 2 == 0)
                    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                        buffer.setSample (channel, i, test.value);
            process (*instance, buffer, { blockSize });
            EXPECT_EQ (countUnclean (buffer), 0);
            if (test.takenIn)
            {
                EXPECT_GT (buffer.getMagnitude (blockSize * 4, blockSize * 4), std::abs (test.value) * takenInShare);
            }

            // Silence, then ordinary input: nothing left over from the bad stretch.
            juce::AudioBuffer<float> silence (2, (int) rate * 2);
            silence.clear();
            process (*instance, silence, { blockSize });
            EXPECT_EQ (countUnclean (silence), 0);
            EXPECT_LT (silence.getMagnitude (silence.getNumSamples() - ringOutCheck, ringOutCheck), rungOutLevel);
            auto after = sine (2, blockSize * 16, rate);
            process (*instance, after, { blockSize });
            EXPECT_EQ (countUnclean (after), 0);
            EXPECT_LT (after.getMagnitude (0, after.getNumSamples()), loudestOutput);
        }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostSignal, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
