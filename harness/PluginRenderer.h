#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace zorbel::host
{
// A parameter value given as text ("8.0", "Full", "Off") to a parameter found by name, applied
// before the block that holds the given sample.
struct ParameterChange
{
    int sample = 0;
    juce::String name;
    juce::String text;
};

// Loads a plug-in through JUCE's own hosting and renders audio through it block by block, the way
// a host does.
class PluginRenderer
{
public:
    PluginRenderer();

    // A VST3 or an LV2 bundle; null with a message in `error` when it holds no loadable plug-in.
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& plugin, double sampleRate,
                                                     int blockSize, juce::String& error);

    static juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor,
                                                         const juce::String& name);

    // Sets a parameter from its text as a host would, with a complete gesture; false when the
    // parameter does not exist.
    static bool setParameterText (juce::AudioProcessor& processor, const juce::String& name,
                                  const juce::String& text);

    // Runs `buffer` through `processor` (already prepared) in place, cut into blocks of the sizes
    // given in turn; `beforeBlock` is called with each block's first sample and length.
    static void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                                 const std::vector<int>& blockSizes,
                                 const std::function<void (int start, int length)>& beforeBlock = {});

    // Runs `input` through `processor` (already prepared for its rate) in blocks of `blockSize`.
    static juce::AudioBuffer<float> render (juce::AudioProcessor& processor,
                                            const juce::AudioBuffer<float>& input, int blockSize,
                                            std::vector<ParameterChange> changes);

private:
    juce::AudioPluginFormatManager formats;
};

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate);
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
} // namespace zorbel::host
