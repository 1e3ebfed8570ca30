// What a host shows for the parameters: the plug-in's own values, after instantiation and after a
// restore, whatever the host had before; and each mode a host offers plays the mode it names.

#include "host/HostedFormat.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr float distinctModes = 0.01f;

class HostValues : public HostedFormatTest
{
protected:
    // A quarter second of a sine through a fresh instance of `format` with Mode chosen by its name.
    juce::AudioBuffer<float> renderMode (const HostedFormat& format, const char* mode)
    {
        juce::String error;
        auto instance = renderer.load (juce::File (format.bundle), zorbel::host::zorbelIdentity(), rate, blockSize, error);
        if (instance == nullptr)
            return {};
        zorbel::host::PluginRenderer::setParameterText (*instance, "Mode", mode);
        zorbel::host::PluginRenderer::setParameterText (*instance, "Octave", "9.0");
        auto buffer = sine (2, (int) rate / 4, rate, 110.0);
        process (*instance, buffer, { blockSize });
        return buffer;
    }
};
} // namespace

TEST_P (HostValues, ShowsThePluginsValuesAfterInstantiation)
{
    auto instance = load (rate, blockSize);
    ASSERT_NE (instance, nullptr);
    runOneBlock (*instance);
    EXPECT_EQ (valueTextsOf (*instance), texts ("5.0", "Down", "On"));
}

TEST_P (HostValues, EachModeChosenByItsNamePlaysThatMode)
{
    // The VST3 host shows the plug-in's own names, so its sound is the reference for each mode; the
    // three sound different, so a name the host does not know cannot pass for another mode.
    const auto vst3 = hostedFormats().front();
    std::vector<juce::AudioBuffer<float>> references;
    for (const auto* mode : { "Up", "Down", "Full" })
    {
        SCOPED_TRACE (mode);
        const auto expected = renderMode (vst3, mode);
        for (const auto& other : references)
        {
            auto difference = expected;
            difference.addFrom (0, 0, other, 0, 0, other.getNumSamples(), -1.0f);
            EXPECT_GT (difference.getMagnitude (0, 0, difference.getNumSamples()), distinctModes);
        }
        references.push_back (expected);

        const auto output = renderMode (GetParam(), mode);
        ASSERT_EQ (output.getNumSamples(), expected.getNumSamples());
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_NEAR (output.getSample (channel, i), expected.getSample (channel, i), 1.0e-6f) << "sample " << i;
    }
}

TEST_P (HostValues, ShowsTheRestoredValuesAfterARestore)
{
    struct Case { const char* octave; const char* mode; const char* on; };
    const Case cases[] = { { "7.5", "Full", "Off" }, { "5.0", "Down", "On" }, { "0.0", "Up", "On" } };

    for (const auto& saved : cases)
    {
        SCOPED_TRACE (juce::String (saved.octave) + " " + saved.mode + " " + saved.on);
        auto source = load (rate, blockSize);
        ASSERT_NE (source, nullptr);
        ASSERT_TRUE (setValues (*source, saved.octave, saved.mode, saved.on));
        runOneBlock (*source);
        const auto state = stateOf (*source);

        // The target's host shows other values first, as after the user touched them.
        auto target = load (rate, blockSize);
        ASSERT_NE (target, nullptr);
        ASSERT_TRUE (setValues (*target, "2.0", "Up", "On"));
        runOneBlock (*target);

        target->setStateInformation (state.getData(), (int) state.getSize());
        runOneBlock (*target);
        EXPECT_EQ (valueTextsOf (*target), texts (saved.octave, saved.mode, saved.on));
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostValues, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
