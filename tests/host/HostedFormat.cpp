/*
 * Supplies the two formats the host tests run under and the fixture helpers that load, drive and
 * inspect a built plug-in through JUCE's hosting. Each parameterised suite instantiates over
 * hostedFormats and names its cases with hostedFormatName. Parameter lookups and text entry go
 * through zorbel::host::PluginRenderer. texts and setValues both pass the octave through the
 * current format's octaveText, so the values a test enters and the values it expects take the form
 * that format's host shows.
 */
#include "host/HostedFormat.h"

#include <cmath>

std::vector<HostedFormat> hostedFormats()
{
    // VST3 comes first because HostValues takes front() as its reference. Its Octave text has one
    // decimal place, so 5 becomes "5.0"; LV2 formats the float without a fixed count of decimals.
    return { { "VST3", ZORBEL_VST3_BUNDLE, true, true, [] (float octave) { return juce::String (octave, 1); } },
             { "LV2", ZORBEL_LV2_BUNDLE, false, false, [] (float octave) { return juce::String (octave); } } };
}

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo (const HostedFormat& format, std::ostream* stream)
{
    *stream << format.name;
}

std::string hostedFormatName (const ::testing::TestParamInfo<HostedFormat>& info)
{
    // Becomes the case suffix, as in Formats/HostState.RoundTripKeepsEveryByte/VST3.
    return info.param.name;
}

std::unique_ptr<juce::AudioPluginInstance> HostedFormatTest::load (double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = renderer.load (juce::File (GetParam().bundle), zorbel::host::zorbelIdentity(), sampleRate, blockSize, error);
    // EXPECT reports the loader's error text, and null is still returned so the caller's ASSERT_NE
    // can stop the test.
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

void HostedFormatTest::process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer,
                                const std::vector<int>& blockSizes,
                                const std::function<void (int)>& beforeBlock)
{
    // processInBlocks passes each block's start and length; only the start is forwarded, and an
    // empty beforeBlock is skipped.
    zorbel::host::PluginRenderer::processInBlocks (instance, buffer, blockSizes, [&beforeBlock] (int start, int)
    {
        if (beforeBlock)
            beforeBlock (start);
    });
}

void HostedFormatTest::runOneBlock (juce::AudioPluginInstance& instance)
{
    // At least 2 channels and 1 sample, so a zero channel count or block size still gives a real
    // block to process.
    juce::AudioBuffer<float> silence (juce::jmax (2, instance.getTotalNumOutputChannels()),
                                      juce::jmax (1, instance.getBlockSize()));
    silence.clear();
    juce::MidiBuffer midi;
    instance.processBlock (silence, midi);
}

int HostedFormatTest::countUnclean (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto kind = std::fpclassify (buffer.getSample (channel, i));
            // Subnormals are counted along with NaN and infinity.
            count += kind == FP_NAN || kind == FP_INFINITE || kind == FP_SUBNORMAL ? 1 : 0;
        }
    return count;
}

juce::AudioBuffer<float> HostedFormatTest::sine (int numChannels, int numSamples, double sampleRate,
                                                 double frequency, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        // Each channel gets the same value; at i = 0 the sine is 0.
        const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, value);
    }
    return buffer;
}

juce::MemoryBlock HostedFormatTest::stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

std::string HostedFormatTest::valueTextsOf (juce::AudioPluginInstance& instance)
{
    juce::StringArray texts;
    for (const auto* name : { "Octave", "Mode", "On" })
    {
        auto* parameter = zorbel::host::PluginRenderer::findParameter (instance, name);
        // The placeholder keeps the string comparable, so a missing parameter fails the equality
        // instead of crashing.
        texts.add (parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String ("<missing>"));
    }
    return texts.joinIntoString (" / ").toStdString();
}

namespace
{
juce::StringArray textsIn (const HostedFormat& format, const char* octave, const char* mode, const char* on)
{
    // The octave is parsed and then reformatted, so "3.5" becomes 3.5f and then "3.5" under VST3's
    // one-decimal form.
    return { format.octaveText (juce::String (octave).getFloatValue()), mode, on };
}
} // namespace

std::string HostedFormatTest::texts (const char* octave, const char* mode, const char* on)
{
    return textsIn (GetParam(), octave, mode, on).joinIntoString (" / ").toStdString();
}

bool HostedFormatTest::setValues (juce::AudioPluginInstance& instance, const char* octave, const char* mode,
                                  const char* on)
{
    const auto values = textsIn (GetParam(), octave, mode, on);
    auto* onParameter = zorbel::host::PluginRenderer::findParameter (instance, "On");
    if (onParameter == nullptr)
        return false;
    onParameter->beginChangeGesture();
    // On is set as a normalised 1 or 0, not from its text; any string other than "On" gives 0.
    onParameter->setValueNotifyingHost (juce::String (on) == "On" ? 1.0f : 0.0f);
    onParameter->endChangeGesture();
    // && short-circuits, so Mode is left unset when Octave fails and false is returned.
    return zorbel::host::PluginRenderer::setParameterText (instance, "Octave", values[0])
        && zorbel::host::PluginRenderer::setParameterText (instance, "Mode", values[1]);
}
