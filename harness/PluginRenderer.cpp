/*
 * Loads a plug-in through JUCE's format manager and drives it as a host would. Loading looks up
 * .lv2 bundles by URI when LV2 hosting exists, and otherwise scans the other formats for a match
 * on name and maker. Either path fills `error` with what was sought and what was listed. Rendering
 * copies the input and feeds it block by block through processInBlocks, whose beforeBlock hook
 * applies sorted parameter changes as text before the block that holds their sample. The LV2
 * listing of the host's folders is taken once, in the constructor, and findLv2 relies on it.
 */
#include "harness/PluginRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>

namespace zorbel::host
{
PluginRenderer::PluginRenderer()
{
    // Only formats this JUCE build can host are added, so lv2 stays null without LV2 hosting, and
    // load then sends .lv2 bundles down the name-and-maker path.
    formats.addDefaultFormats();
    for (auto* format : formats.getFormats())
        if (format->getName() == "LV2")
            lv2 = format;

    // Searching no folder lists what the LV2 hosting read from the host's own folders on creation.
    if (lv2 != nullptr)
        lv2InHostFolders = lv2->searchPathsForPlugins ({}, false, false);
}

namespace
{
// An empty list reads as "nothing", so an error message never ends in a bare "lists ".
juce::String listing (const juce::StringArray& names)
{
    return names.isEmpty() ? juce::String ("nothing") : names.joinIntoString (", ");
}

juce::String nameAndMaker (const juce::String& name, const juce::String& manufacturer)
{
    return "\"" + name + "\" by \"" + manufacturer + "\"";
}
} // namespace

std::unique_ptr<juce::PluginDescription> PluginRenderer::findLv2 (const juce::File& bundle,
                                                                  const PluginIdentity& identity,
                                                                  juce::String& error)
{
    const auto folder = bundle.getParentDirectory().getFullPathName();
    const auto uri = "<" + identity.lv2Uri + ">";

    // A bundle in the host's own folders was read when the host started. Of two bundles with one URI
    // the host keeps whichever it read first, so a copy there may stand in for one elsewhere.
    const auto hostFolders = lv2->getDefaultLocationsToSearch();
    // With recursion off, the bundle counts as being in the host's folders only when it sits
    // directly inside one of them; any other bundle is searched through its parent folder.
    const auto inHostFolders = hostFolders.isFileInPath (bundle, false);
    const auto listed = inHostFolders ? lv2InHostFolders
                                      : lv2->searchPathsForPlugins (juce::FileSearchPath (folder), false, false);
    // A URI found both in the host's folders and beside the given bundle is refused, because the
    // host could load either copy.
    if (! inHostFolders && lv2InHostFolders.contains (identity.lv2Uri))
    {
        error = "LV2 plug-in " + uri + " is also installed in the host's own folders (" + hostFolders.toString()
              + "): the host may load that copy instead of " + bundle.getFullPathName();
        return nullptr;
    }

    // This check comes before describing because findAllTypesForFile is given the URI, not the
    // file, so only the listing ties the URI to the searched folder.
    if (! listed.contains (identity.lv2Uri))
    {
        error = "no LV2 plug-in " + uri + " after searching " + folder + " for " + bundle.getFileName()
              + "; JUCE's LV2 hosting lists " + listing (listed);
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    // LV2 hosting identifies plug-ins by URI, so the URI is passed as the identifier; the first
    // description is copied because `found` owns and deletes its entries.
    lv2->findAllTypesForFile (found, identity.lv2Uri);
    if (found.isEmpty())
    {
        error = "JUCE's LV2 hosting lists " + uri + " but cannot describe it";
        return nullptr;
    }
    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

std::unique_ptr<juce::PluginDescription> PluginRenderer::findByName (const juce::File& bundle,
                                                                     const PluginIdentity& identity,
                                                                     juce::String& error)
{
    juce::StringArray listed;
    for (auto* format : formats.getFormats())
    {
        // LV2 is left out because findLv2 handles it by URI; other formats are asked only when the
        // path might hold their type.
        if (format == lv2 || ! format->fileMightContainThisPluginType (bundle.getFullPathName()))
            continue;

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, bundle.getFullPathName());
        for (const auto* description : found)
        {
            // The match is exact and case-sensitive on both name and maker, and the first match
            // across formats wins; each miss is kept for the error, e.g. "Foo" by "Bar" (VST3).
            if (description->name == identity.name && description->manufacturerName == identity.manufacturer)
                return std::make_unique<juce::PluginDescription> (*description);
            listed.add (nameAndMaker (description->name, description->manufacturerName) + " ("
                        + description->pluginFormatName + ")");
        }
    }

    error = "no plug-in " + nameAndMaker (identity.name, identity.manufacturer) + " in "
          + bundle.getFullPathName() + "; the host lists " + listing (listed);
    return nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> PluginRenderer::load (const juce::File& bundle,
                                                                 const PluginIdentity& identity,
                                                                 double sampleRate, int blockSize,
                                                                 juce::String& error)
{
    // An .lv2 bundle goes by URI only when LV2 hosting exists; every other case goes by name and
    // maker.
    const auto description = lv2 != nullptr && bundle.hasFileExtension ("lv2") ? findLv2 (bundle, identity, error)
                                                                                : findByName (bundle, identity, error);
    if (description == nullptr)
        return nullptr;

    // On failure createPluginInstance writes its own reason into `error`, so the null is just
    // passed on.
    auto instance = formats.createPluginInstance (*description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return nullptr;

    // Match the bus layout to the plug-in's first input bus, as a host track would.
    instance->enableAllBuses();
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

juce::AudioProcessorParameter* PluginRenderer::findParameter (juce::AudioProcessor& processor,
                                                              const juce::String& name)
{
    // Returns the first parameter whose name, cut to 256 characters, matches ignoring case; any
    // later parameter with the same name is never reached.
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

    // getValueForText turns the text into the parameter's normalised value, and the begin/end pair
    // wraps the change as one gesture.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
    parameter->endChangeGesture();
    return true;
}

void PluginRenderer::processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                                      const std::vector<int>& blockSizes,
                                      const std::function<void (int, int)>& beforeBlock)
{
    // An empty size list would make the modulo below divide by zero, so nothing is processed.
    if (blockSizes.empty())
        return;

    // The work buffer covers the plug-in's input and output channel counts too, so a mono buffer
    // through a stereo plug-in gets a silent second channel; only the buffer's own channels are
    // copied back.
    const auto numChannels = juce::jmax (buffer.getNumChannels(), processor.getTotalNumInputChannels(),
                                         processor.getTotalNumOutputChannels());
    // Allocated once at the largest size, so setSize below can shrink it for each block without
    // reallocating.
    juce::AudioBuffer<float> block (numChannels, juce::jmax (1, *std::max_element (blockSizes.begin(), blockSizes.end())));
    juce::MidiBuffer midi;
    size_t nextSize = 0;

    for (int start = 0; start < buffer.getNumSamples();)
    {
        // Sizes cycle and are raised to at least 1; sizes {3, 5} over 10 samples give blocks of 3,
        // 5 and 2, the last cut short by the buffer's end.
        const auto size = juce::jmax (1, blockSizes[nextSize++ % blockSizes.size()]);
        const auto length = juce::jmin (size, buffer.getNumSamples() - start);
        if (beforeBlock)
            beforeBlock (start, length);

        block.setSize (numChannels, length, false, false, true);
        // Cleared because setSize is told not to keep contents, and the extra plug-in channels
        // must start silent in every block.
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
    // A stable sort keeps changes at the same sample in their given order, so the later one is
    // applied last and wins.
    std::stable_sort (changes.begin(), changes.end(),
                      [] (const auto& a, const auto& b) { return a.sample < b.sample; });

    auto output = input;
    auto nextChange = changes.begin();
    // Before each block, every pending change whose sample falls before the block's end is
    // applied. With blockSize 64, a change at sample 100 is set before the block covering 64 to
    // 127. Changes at or past the buffer's end are never applied.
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
    // The reader takes ownership of the stream, and with true it also deletes it if opening fails,
    // so the stream is released in both cases.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return false;

    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    sampleRate = reader->sampleRate;
    return reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // Deleted first because a JUCE FileOutputStream on an existing file writes from its end, which
    // would append to the old data.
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

    // Released only once the writer exists; if creation fails, the unique_ptr still owns and
    // closes the stream.
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
} // namespace zorbel::host
