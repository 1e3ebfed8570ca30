#include "harness/PluginRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>

namespace zorbel::host
{
PluginRenderer::PluginRenderer()
{
    formats.addDefaultFormats();
}

namespace
{
// An LV2 bundle is a folder with a manifest; its plug-in is known to hosts by the URI it declares.
juce::String lv2PluginUriIn (const juce::File& bundle)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    const auto declaration = manifest.indexOf ("a lv2:Plugin");
    if (declaration < 0)
        return {};
    const auto start = manifest.substring (0, declaration).lastIndexOfChar ('<');
    const auto end = manifest.indexOfChar (start, '>');
    return start >= 0 && end > start ? manifest.substring (start + 1, end) : juce::String();
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> PluginRenderer::load (const juce::File& plugin,
                                                                 double sampleRate, int blockSize,
                                                                 juce::String& error)
{
    for (auto* format : formats.getFormats())
    {
        auto identifier = plugin.getFullPathName();
        if (format->getName() == "LV2")
        {
            if (! plugin.getChildFile ("manifest.ttl").existsAsFile())
                continue;
            format->searchPathsForPlugins (juce::FileSearchPath (plugin.getParentDirectory().getFullPathName()),
                                           false, false);
            identifier = lv2PluginUriIn (plugin);
        }

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifier);
        if (found.isEmpty())
            continue;

        auto instance = formats.createPluginInstance (*found.getFirst(), sampleRate, blockSize, error);
        if (instance == nullptr)
            return nullptr;

        // Match the bus layout to the plug-in's first input bus, as a host track would.
        instance->enableAllBuses();
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
        return instance;
    }

    error = "no plug-in found in " + plugin.getFullPathName();
    return nullptr;
}

juce::AudioProcessorParameter* PluginRenderer::findParameter (juce::AudioProcessor& processor,
                                                              const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (256).equalsIgnoreCase (name))
            return parameter;
    return nullptr;
}

bool PluginRenderer::setParameterText (juce::AudioProcessor& processor, const juce::String& name,
                                       const juce::String& text)
{
    auto* parameter = findParameter (processor, name);
    if (parameter == nullptr)
        return false;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
    parameter->endChangeGesture();
    return true;
}

void PluginRenderer::processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                                      const std::vector<int>& blockSizes,
                                      const std::function<void (int, int)>& beforeBlock)
{
    if (blockSizes.empty())
        return;

    const auto numChannels = juce::jmax (buffer.getNumChannels(), processor.getTotalNumInputChannels(),
                                         processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (numChannels, juce::jmax (1, *std::max_element (blockSizes.begin(), blockSizes.end())));
    juce::MidiBuffer midi;
    size_t nextSize = 0;

    for (int start = 0; start < buffer.getNumSamples();)
    {
        const auto size = juce::jmax (1, blockSizes[nextSize++ % blockSizes.size()]);
        const auto length = juce::jmin (size, buffer.getNumSamples() - start);
        if (beforeBlock)
            beforeBlock (start, length);

        block.setSize (numChannels, length, false, false, true);
        block.clear();
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, buffer, channel, start, length);

        processor.processBlock (block, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, start, block, channel, 0, length);
        start += length;
    }
}

juce::AudioBuffer<float> PluginRenderer::render (juce::AudioProcessor& processor,
                                                 const juce::AudioBuffer<float>& input,
                                                 int blockSize, std::vector<ParameterChange> changes)
{
    std::stable_sort (changes.begin(), changes.end(),
                      [] (const auto& a, const auto& b) { return a.sample < b.sample; });

    auto output = input;
    auto nextChange = changes.begin();
    processInBlocks (processor, output, { blockSize }, [&] (int start, int length)
    {
        for (; nextChange != changes.end() && nextChange->sample < start + length; ++nextChange)
            setParameterText (processor, nextChange->name, nextChange->text);
    });
    return output;
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return false;

    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    sampleRate = reader->sampleRate;
    return reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    constexpr int floatBits = 32;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), floatBits, {}, 0));
    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
} // namespace zorbel::host
