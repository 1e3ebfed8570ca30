// Two copies of the LV2 bundle in one process, driven by a host of our own that decides which
// copy each part comes from: the plug-in instance from one, the editor's descriptor from the
// other, with or without the host's access to the instance's extensions. An editor must run in
// its instance's copy or not at all, and once one copy is unloaded nothing of it may stay behind
// while the other keeps processing.

#include "host/RepeatingThread.h"
#include "lv2host/BundleCopies.h"
#include "lv2host/HostLog.h"
#include "lv2host/Lv2Editor.h"
#include "lv2host/Lv2Library.h"
#include "lv2host/ParentWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
constexpr int openings = 2;
constexpr int showingMs = 100;
// A thread left running in an unloaded library wakes within this time (JUCE's timer thread waits
// at most 100 ms, or 300 ms for a message it posted).
constexpr int afterUnloadMs = 600;
constexpr auto audioPause = std::chrono::milliseconds (1);

enum class Copy { kept, unloaded };

struct CrossCopyCase
{
    const char* name;
    Copy instanceFrom;
    Copy editorFrom;
    bool dataAccess;
    bool editorOpens; // in the instance's copy
};

void PrintTo (const CrossCopyCase& c, std::ostream* stream)
{
    *stream << c.name;
}

// Runs an instance block by block on a thread of its own, counting blocks that came out unclean
// or silent, until stopped.
class AudioThread
{
public:
    explicit AudioThread (Lv2Instance& instance)
        : thread (std::make_unique<RepeatingThread> ([this, &instance]
          {
              numUnclean += instance.runCleanBlock() ? 0 : 1;
              ++numBlocks;
              std::this_thread::sleep_for (audioPause);
          }))
    {
    }

    void stop() { thread.reset(); }
    int blocks() const { return numBlocks.load(); }
    int unclean() const { return numUnclean.load(); }

private:
    std::atomic<int> numBlocks { 0 }, numUnclean { 0 };
    // Last: stopped and joined before the counts go.
    std::unique_ptr<RepeatingThread> thread;
};
} // namespace

class Lv2CopiesTest : public ::testing::TestWithParam<CrossCopyCase> {};

TEST_P (Lv2CopiesTest, EditorRunsInItsInstancesCopyAndAnUnloadedCopyLeavesNothing)
{
    const auto& c = GetParam();
    BundleCopies copies;
    const auto keptBundle = copies.add ("kept");
    const auto unloadedBundle = copies.add ("unloaded");
    ASSERT_FALSE (keptBundle.empty() || unloadedBundle.empty());

    Lv2Library kept (BundleCopies::libraryIn (keptBundle));
    Lv2Library unloaded (BundleCopies::libraryIn (unloadedBundle));
    ASSERT_TRUE (kept.isOpen()) << kept.error();
    ASSERT_TRUE (unloaded.isOpen()) << unloaded.error();
    ASSERT_NE (kept.plugin(), nullptr);
    ASSERT_NE (unloaded.plugin(), nullptr);

    const ParentWindow window;
    ASSERT_TRUE (window.isOpen()) << "no X display";
    UridMap uris;
    HostLog log;

    Lv2Instance keptInstance (*kept.plugin(), keptBundle, uris);
    ASSERT_TRUE (keptInstance.isValid());
    AudioThread audio (keptInstance);

    auto unloadedInstance = c.instanceFrom == Copy::unloaded
                                ? std::make_unique<Lv2Instance> (*unloaded.plugin(), unloadedBundle, uris)
                                : nullptr;
    const auto& instance = unloadedInstance != nullptr ? *unloadedInstance : keptInstance;
    ASSERT_TRUE (instance.isValid());
    const auto& instanceCopy = c.instanceFrom == Copy::kept ? kept : unloaded;
    const auto& editorCopy = c.editorFrom == Copy::kept ? kept : unloaded;

    for (int opening = 0; opening < openings; ++opening)
    {
        const auto linesBefore = log.lines().size();
        Lv2Editor editor (*editorCopy.editor(), instance, c.dataAccess, window.widget(), uris, &log);
        ASSERT_EQ (editor.isOpen(), c.editorOpens);
        const auto lines = log.lines();
        if (editor.isOpen())
        {
            EXPECT_TRUE (instanceCopy.holds (editor.code())) << "the editor runs in another copy than its instance's";
            EXPECT_EQ (lines.size(), linesBefore);
        }
        else
        {
            // A refused editor says why, in one line of the host's log.
            ASSERT_EQ (lines.size(), linesBefore + 1);
            EXPECT_NE (lines.back().find ("data-access"), std::string::npos) << lines.back();
        }
        editor.idleFor (showingMs);
    }

    unloadedInstance.reset();
    const auto unloadedPath = unloaded.path();
    unloaded.close();
    const auto blocksBefore = audio.blocks();
    std::this_thread::sleep_for (std::chrono::milliseconds (afterUnloadMs));
    EXPECT_FALSE (Lv2Library::isMapped (unloadedPath));

    // The kept copy opens its own editor as before, and its audio went on throughout.
    {
        Lv2Editor editor (*kept.editor(), keptInstance, c.dataAccess, window.widget(), uris);
        EXPECT_TRUE (editor.isOpen());
        editor.idleFor (showingMs);
    }
    EXPECT_GT (audio.blocks(), blocksBefore);
    audio.stop();
    EXPECT_EQ (audio.unclean(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, Lv2CopiesTest,
    ::testing::Values (
        CrossCopyCase { "SameCopy", Copy::kept, Copy::kept, false, true },
        CrossCopyCase { "SameCopyWithDataAccess", Copy::kept, Copy::kept, true, true },
        CrossCopyCase { "KeptInstanceOtherEditorWithDataAccess", Copy::kept, Copy::unloaded, true, true },
        CrossCopyCase { "KeptInstanceOtherEditorWithoutDataAccess", Copy::kept, Copy::unloaded, false, false },
        CrossCopyCase { "UnloadedInstanceOtherEditorWithDataAccess", Copy::unloaded, Copy::kept, true, true },
        CrossCopyCase { "UnloadedInstanceOtherEditorWithoutDataAccess", Copy::unloaded, Copy::kept, false, false }),
    [] (const ::testing::TestParamInfo<CrossCopyCase>& testCase) { return std::string (testCase.param.name); });

// What a host asks of both descriptors, before any instance exists.
TEST (Lv2Descriptors, ExtensionDataAnswersNullForANullOrUnknownUri)
{
    BundleCopies copies;
    const auto bundle = copies.add ("only");
    ASSERT_FALSE (bundle.empty());
    Lv2Library library (BundleCopies::libraryIn (bundle));
    ASSERT_TRUE (library.isOpen()) << library.error();

    const auto* plugin = library.plugin();
    const auto* editor = library.editor();
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (plugin->extension_data (nullptr), nullptr);
    EXPECT_EQ (editor->extension_data (nullptr), nullptr);
    EXPECT_EQ (plugin->extension_data ("urn:example:unknown"), nullptr);
    EXPECT_EQ (editor->extension_data ("urn:example:unknown"), nullptr);
    EXPECT_NE (plugin->extension_data (ZORBEL_LV2_URI "#editorOwner"), nullptr);
    EXPECT_NE (editor->extension_data (LV2_UI__idleInterface), nullptr);
}
