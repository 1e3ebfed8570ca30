// zorbel-render: renders a WAV file through Zorbel, loaded from the VST3 or LV2 bundle P by JUCE's
// own plug-in hosting; it refuses a bundle in which the host does not find Zorbel.
//
//   zorbel-render --plugin P --in IN.wav --out OUT.wav [--block N] [--set NAME=TEXT]...
//                 [--change SAMPLE:NAME=TEXT]...
//   zorbel-render --plugin P --list

#include "harness/ZorbelIdentity.h"

#include <iostream>

namespace
{
constexpr int defaultBlockSize = 512;
// Listing reads no WAV, so this rate is used to load the plug-in; when rendering, readWav replaces
// it with the file's rate.
constexpr double listingSampleRate = 48000.0;

// Prints both forms and gives exit code 2, which marks bad arguments.
int usage()
{
    std::cerr << "usage: zorbel-render --plugin P --in IN.wav --out OUT.wav [--block N]"
                 " [--set NAME=TEXT]... [--change SAMPLE:NAME=TEXT]...\n"
                 "       zorbel-render --plugin P --list\n";
    return 2;
}

// E.g. "mode=Full" gives name "mode" and text "Full". Text without '=' or with an empty name is
// rejected, but an empty value is allowed.
bool parseChange (const juce::String& text, int sample, zorbel::host::ParameterChange& change)
{
    if (! text.containsChar ('='))
        return false;
    change = { sample, text.upToFirstOccurrenceOf ("=", false, false),
               text.fromFirstOccurrenceOf ("=", false, false) };
    return change.name.isNotEmpty();
}

int run (const juce::StringArray& args)
{
    juce::File plugin, input, output;
    int blockSize = defaultBlockSize;
    bool list = false;
    std::vector<zorbel::host::ParameterChange> changes;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Takes the option's value and moves i past it, so the loop does not read it as an option.
        // With no argument left it returns an empty string.
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : juce::String(); };
        const auto cwd = juce::File::getCurrentWorkingDirectory();

        // Each path is taken from the working directory.
        if (arg == "--plugin")      plugin = cwd.getChildFile (next());
        else if (arg == "--in")     input = cwd.getChildFile (next());
        else if (arg == "--out")    output = cwd.getChildFile (next());
        else if (arg == "--block")  blockSize = next().getIntValue();
        else if (arg == "--list")   list = true;
        else if (arg == "--set" || arg == "--change")
        {
            auto value = next();
            int sample = 0;
            if (arg == "--change")
            {
                // E.g. "48000:mode=Full" gives sample 48000 and "mode=Full". Without ':' the value
                // becomes empty and parseChange rejects it. --set changes take effect at sample 0.
                sample = value.upToFirstOccurrenceOf (":", false, false).getIntValue();
                value = value.fromFirstOccurrenceOf (":", false, false);
            }
            zorbel::host::ParameterChange change;
            if (! parseChange (value, sample, change))
                return usage();
            changes.push_back (change);
        }
        else
            return usage();
    }

    // --plugin is always required, but --in and --out are required only when rendering.
    if (plugin == juce::File() || blockSize <= 0 || (! list && (input == juce::File() || output == juce::File())))
        return usage();

    juce::AudioBuffer<float> audio;
    double sampleRate = listingSampleRate;
    if (! list && ! zorbel::host::readWav (input, audio, sampleRate))
    {
        std::cerr << "cannot read " << input.getFullPathName() << "\n";
        return 1;
    }

    zorbel::host::PluginRenderer renderer;
    juce::String error;
    // A null result means the bundle could not be loaded or Zorbel was not found in it, and error
    // says why.
    auto instance = renderer.load (plugin, zorbel::host::zorbelIdentity(), sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        std::cerr << error << "\n";
        return 1;
    }

    if (list)
    {
        // One line per parameter, its name and its default value as text, separated by a tab.
        for (auto* parameter : instance->getParameters())
            std::cout << parameter->getName (256) << "\t" << parameter->getText (parameter->getDefaultValue(), 256) << "\n";
        return 0;
    }

    // Every name is checked before rendering, so a misspelt name fails before any output is
    // written.
    for (const auto& change : changes)
        if (zorbel::host::PluginRenderer::findParameter (*instance, change.name) == nullptr)
        {
            std::cerr << "no parameter named " << change.name << "\n";
            return 1;
        }

    const auto rendered = zorbel::host::PluginRenderer::render (*instance, audio, blockSize, changes);
    // Resources are released once rendering is done, before the file is written.
    instance->releaseResources();

    // The output uses the input's sample rate.
    if (! zorbel::host::writeWav (output, rendered, sampleRate))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Plug-in hosting needs an initialised JUCE message thread, so one lives for the whole run.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return run (args);
}
