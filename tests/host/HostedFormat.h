#pragma once

#include "harness/ZorbelIdentity.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One built plug-in format as a host loads it, and a fixture that runs a test once per format.
struct HostedFormat
{
    const char* name;
    const char* bundle;
    bool reportsTail; // LV2 has no way to tell a host the tail, so JUCE's LV2 hosting reports none
    bool hostChoosesLayout; // an LV2 plug-in's channels are its ports: the host cannot change them
    // Octave's value as this format's host shows it: the plug-in's own text, or a plain number.
    juce::String (*octaveText) (float);
};

void PrintTo (const HostedFormat& format, std::ostream* stream);

std::vector<HostedFormat> hostedFormats();
std::string hostedFormatName (const ::testing::TestParamInfo<HostedFormat>& info);

class HostedFormatTest : public ::testing::TestWithParam<HostedFormat>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize);

    // Runs `buffer` through the instance in place, cutting it into blocks of the sizes given in
    // turn; `beforeBlock` is called with each block's first sample.
    static void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer,
                         const std::vector<int>& blockSizes,
                         const std::function<void (int)>& beforeBlock = {});

    // Hosts hear from a plug-in between blocks; one block of silence lets every message through.
    static void runOneBlock (juce::AudioPluginInstance& instance);

    // Number of samples that are NaN, infinite or subnormal.
    static int countUnclean (const juce::AudioBuffer<float>& buffer);

    static juce::AudioBuffer<float> sine (int numChannels, int numSamples, double sampleRate,
                                          double frequency = 220.0, float amplitude = 0.5f);

    static juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance);
    // Octave, Mode and On as the host shows them, as "octave / mode / on".
    static std::string valueTextsOf (juce::AudioPluginInstance& instance);

    // Octave, Mode (Up, Down or Full) and On as this format's host shows them, in that form.
    static std::string texts (const char* octave, const char* mode, const char* on);

    // Sets the three as a host does (Octave and Mode from their texts, On as 1 or 0), each with a
    // complete gesture.
    static bool setValues (juce::AudioPluginInstance& instance, const char* octave, const char* mode, const char* on);

    zorbel::host::PluginRenderer renderer;
};
