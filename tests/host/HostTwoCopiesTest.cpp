// Two installed copies of the LV2 bundle in one host process, as when a user has a packaged copy
// and their own build. JUCE's LV2 hosting, pointed at both folders, takes the plug-in's library
// from one copy and the editor's from the other: each copy must stop what it started before the
// host unloads it, while the other copy keeps processing.

#include "harness/PluginRenderer.h"
#include "host/EditorCycle.h"
#include "host/RepeatingThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <set>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 64;
constexpr int openings = 2;
// A thread left running in an unloaded library wakes within this time (JUCE's timer thread waits
// at most 100 ms, or 300 ms for a message it posted).
constexpr int afterUnloadMs = 600;
constexpr int maxMixAttempts = 150;
constexpr size_t ballastBlockSize = 32;

// Folders that each hold a copy of the built bundle, removed again afterwards.
class BundleCopies
{
public:
    explicit BundleCopies (const juce::StringArray& names)
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("zorbel-copies", {}, false))
    {
        const juce::File bundle (ZORBEL_LV2_BUNDLE);
        for (const auto& name : names)
        {
            const auto copy = root.getChildFile (name).getChildFile (bundle.getFileName());
            copied = copy.createDirectory().wasOk() && bundle.copyDirectoryTo (copy) && copied;
        }
    }

    ~BundleCopies() { root.deleteRecursively(); }

    BundleCopies (const BundleCopies&) = delete;
    BundleCopies& operator= (const BundleCopies&) = delete;

    bool wereCopied() const { return copied; }
    juce::File folder (const juce::String& name) const { return root.getChildFile (name); }

    // Names of the copies whose libraries this process has mapped.
    std::set<juce::String> loaded() const
    {
        std::set<juce::String> names;
       #if JUCE_LINUX || JUCE_BSD
        juce::StringArray maps;
        maps.addLines (juce::File ("/proc/self/maps").loadFileAsString());
        const auto prefix = root.getFullPathName() + "/";
        for (const auto& line : maps)
            if (line.contains (prefix))
                names.insert (line.fromFirstOccurrenceOf (prefix, false, false).upToFirstOccurrenceOf ("/", false, false));
       #endif
        return names;
    }

    // Whether loaded() can see which libraries are mapped on this platform.
    static constexpr bool seesLoadedLibraries()
    {
       #if JUCE_LINUX || JUCE_BSD
        return true;
       #else
        return false;
       #endif
    }

private:
    juce::File root;
    bool copied = true;
};

// One host's view of the LV2 plug-ins in some folders, as a host pointed at them scans them.
std::unique_ptr<juce::AudioPluginInstance> loadFrom (juce::LV2PluginFormat& format,
                                                     const juce::Array<juce::File>& folders)
{
    juce::FileSearchPath path;
    for (const auto& folder : folders)
        path.add (folder);
    const auto uris = format.searchPathsForPlugins (path, false, false);
    if (uris.isEmpty())
    {
        ADD_FAILURE() << "no LV2 plug-in in " << path.toString();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, uris[0]);
    if (found.isEmpty())
    {
        ADD_FAILURE() << "no description of " << uris[0];
        return nullptr;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found.getFirst(), rate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    if (instance != nullptr)
    {
        instance->enableAllBuses();
        instance->setRateAndBufferSizeDetails (rate, blockSize);
        instance->prepareToPlay (rate, blockSize);
    }
    return instance;
}

// An instance with the host that loaded it.
struct HostedInstance
{
    std::unique_ptr<juce::LV2PluginFormat> format = std::make_unique<juce::LV2PluginFormat>();
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// lilv takes the plug-in's library from the copy whose path sorts first, and the editor's from
// whichever of the two copies' nodes it happened to allocate at the lower address. A new host loads
// again, with small blocks of the nodes' size held in between to shift the heap, until it has taken
// them from different copies.
HostedInstance loadMixed (const BundleCopies& copies)
{
    std::vector<std::unique_ptr<char[]>> ballast;
    for (int attempt = 0; attempt < maxMixAttempts; ++attempt)
    {
        {
            HostedInstance hosted;
            hosted.instance = loadFrom (*hosted.format, { copies.folder ("packaged"), copies.folder ("own") });
            if (hosted.instance == nullptr || ! BundleCopies::seesLoadedLibraries() || copies.loaded().size() == 2)
                return hosted;
        }
        ballast.push_back (std::make_unique<char[]> (ballastBlockSize));
    }
    ADD_FAILURE() << "the host took the plug-in and its editor from the same copy " << maxMixAttempts << " times";
    return {};
}

// Runs a sine through an instance block by block on a thread of its own until stopped, counting
// output samples that are not finite and blocks that came out silent.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& instance)
        : thread (std::make_unique<RepeatingThread> ([this, &instance] { runBlocks (instance); }))
    {
    }

    void stop() { thread.reset(); }

    int blocks() const { return numBlocks.load(); }
    int unclean() const { return numUnclean.load(); }
    int silent() const { return numSilent.load(); }

private:
    static juce::AudioBuffer<float> sineInput()
    {
        juce::AudioBuffer<float> sine (2, blockSize * 16);
        for (int i = 0; i < sine.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                sine.setSample (channel, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / rate));
        return sine;
    }

    void runBlocks (juce::AudioPluginInstance& instance)
    {
        auto buffer = input;
        zorbel::host::PluginRenderer::processInBlocks (instance, buffer, { blockSize });
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                numUnclean += std::isfinite (buffer.getSample (channel, i)) ? 0 : 1;
        numSilent += buffer.getMagnitude (0, buffer.getNumSamples()) > 0.0f ? 0 : 1;
        ++numBlocks;
    }

    const juce::AudioBuffer<float> input = sineInput();
    std::atomic<int> numBlocks { 0 }, numUnclean { 0 }, numSilent { 0 };
    // Last: stopped and joined before anything it reads goes.
    std::unique_ptr<RepeatingThread> thread;
};
} // namespace

class HostTwoCopies : public ::testing::TestWithParam<const char*> {};

// JUCE's LV2 hosting takes the plug-in's library from one copy and the editor's from the other, so
// the copy that stays is, in one run or the other, each of the two.
TEST_P (HostTwoCopies, OneCopyUnloadsWhileTheOtherKeepsProcessing)
{
    const juce::String keptName (GetParam());
    const BundleCopies copies ({ "packaged", "own" });
    ASSERT_TRUE (copies.wereCopied());

    // A host that knows one copy only, and one pointed at both folders.
    juce::LV2PluginFormat oneFolder;
    auto kept = loadFrom (oneFolder, { copies.folder (keptName) });
    ASSERT_NE (kept, nullptr);
    auto mixed = loadMixed (copies);
    ASSERT_NE (mixed.instance, nullptr);

    AudioThread audio (*kept);
    openAndCloseEditor (*kept, openings);
    openAndCloseEditor (*mixed.instance, openings);
    openAndCloseEditor (*kept, openings);

    mixed.instance.reset();
    pumpMessagesFor (afterUnloadMs);
    if (BundleCopies::seesLoadedLibraries())
    {
        EXPECT_EQ (copies.loaded(), (std::set<juce::String> { keptName }));
    }

    const auto blocksBefore = audio.blocks();
    openAndCloseEditor (*kept, openings);
    pumpMessagesFor (afterUnloadMs);
    EXPECT_GT (audio.blocks(), blocksBefore);

    audio.stop();
    EXPECT_EQ (audio.unclean(), 0);
    EXPECT_EQ (audio.silent(), 0);
}

INSTANTIATE_TEST_SUITE_P (Kept, HostTwoCopies, ::testing::Values ("packaged", "own"),
                          [] (const ::testing::TestParamInfo<const char*>& info) { return std::string (info.param); });
