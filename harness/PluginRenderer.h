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

// The plug-in a test or tool means, as hosts know it: in LV2 by the URI it declares (JUCE's LV2
// hosting lists every LV2 plug-in on the machine, not only those in the bundle it is given), in
// VST3 by the name and maker it shows.
struct PluginIdentity
{
    juce::String lv2Uri;
    juce::String name;
    juce::String manufacturer;
};

// Loads a plug-in through JUCE's own hosting and renders audio through it block by block, the way
// a host does.
class PluginRenderer
{
public:
    PluginRenderer();

    // The plug-in `identity` names, from a VST3 or an LV2 bundle; null with a message in `error`
    // naming what was looked for and what the host listed when that is not the plug-in found, or
    // when an LV2 host would not know which of two installed copies it loads.
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, const PluginIdentity& identity,
                                                     double sampleRate, int blockSize, juce::String& error);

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
    std::unique_ptr<juce::PluginDescription> findLv2 (const juce::File& bundle, const PluginIdentity& identity,
                                                      juce::String& error);
    std::unique_ptr<juce::PluginDescription> findByName (const juce::File& bundle, const PluginIdentity& identity,
                                                         juce::String& error);

    juce::AudioPluginFormatManager formats;
    juce::AudioPluginFormat* lv2 = nullptr;
    // What JUCE's LV2 hosting found in the host's own folders (~/.lv2 and the system's) by itself.
    juce::StringArray lv2InHostFolders;
};

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate);
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
} // namespace zorbel::host
