// LV2 lets a host make and free plug-in instances on any thread, while JUCE's message thread runs
// the copy's timers: JUCE's own thread when no editor is open, the host's UI thread, through its
// idle calls, while one is. An instance must be made and freed in order with that thread, or a
// timer callback may run on a processor half made or half freed. Run under ThreadSanitizer, a
// race on what they share fails the test.

#include "host/RepeatingThread.h"
#include "lv2host/BundleCopies.h"
#include "lv2host/HostLog.h"
#include "lv2host/Lv2Editor.h"
#include "lv2host/Lv2Library.h"
#include "lv2host/ParentWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Longer than the parameter tree's first timer tick (100 ms), so its callbacks run while instances
// live and are freed.
constexpr auto instanceLife = std::chrono::milliseconds (150);
constexpr int churnThreads = 3;
constexpr int churnsEach = 3;
constexpr int briefInstancesEach = 20;
constexpr int editorOpenings = 6;
constexpr int showingMs = 30;
constexpr int minimumChurns = 3;
// Far beyond the copy's bounded wait for the message thread: reaching it is a hang.
constexpr auto hangLimit = std::chrono::milliseconds (5 * ZORBEL_MESSAGE_THREAD_PATIENCE_MS);
constexpr auto idlePause = std::chrono::milliseconds (5);

class Lv2Threads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle = copies.add ("only");
        ASSERT_FALSE (bundle.empty());
        library = std::make_unique<Lv2Library> (BundleCopies::libraryIn (bundle));
        ASSERT_TRUE (library->isOpen()) << library->error();
        ASSERT_TRUE (window.isOpen()) << "no X display";
    }

    // An instance made here, run block by block for longer than the first timer tick, and freed
    // here; true when it was made and every block came out clean.
    bool passInstance()
    {
        Lv2Instance passing (*library->plugin(), bundle, uris, &log);
        if (! passing.isValid())
            return false;
        bool clean = true;
        const auto end = std::chrono::steady_clock::now() + instanceLife;
        while (std::chrono::steady_clock::now() < end)
        {
            clean = passing.runCleanBlock() && clean;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return clean;
    }

    // Runs `pass` this many times on each of several threads at once; how many passes failed.
    static int failuresOnThreads (int passesEach, const std::function<bool()>& pass)
    {
        std::atomic<int> failures { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < churnThreads; ++t)
            threads.emplace_back ([&]
            {
                for (int i = 0; i < passesEach; ++i)
                    failures += pass() ? 0 : 1;
            });
        for (auto& thread : threads)
            thread.join();
        return failures.load();
    }

    BundleCopies copies;
    std::string bundle;
    std::unique_ptr<Lv2Library> library;
    const ParentWindow window;
    UridMap uris;
    HostLog log;
};

// Instances made and freed on a thread of their own, counting those that failed, until stopped.
class Churn
{
public:
    explicit Churn (std::function<bool()> passInstance)
        : thread (std::make_unique<RepeatingThread> ([this, passInstance = std::move (passInstance)]
          {
              numFailed += passInstance() ? 0 : 1;
              ++numPassed;
          }))
    {
    }

    void stopAfter (int passes)
    {
        while (numPassed.load() < passes)
            std::this_thread::yield();
        thread.reset();
    }

    int failed() const { return numFailed.load(); }

private:
    std::atomic<int> numPassed { 0 }, numFailed { 0 };
    // Last: stopped and joined before the counts go.
    std::unique_ptr<RepeatingThread> thread;
};
} // namespace

TEST_F (Lv2Threads, InstancesComeAndGoOnSeveralThreadsWithNoEditorOpen)
{
    EXPECT_EQ (failuresOnThreads (churnsEach, [this] { return passInstance(); }), 0);
    EXPECT_EQ (log.text(), "");
}

// With no instance left between them, each first instance starts the copy's JUCE and each last one
// stops it, while the other threads make theirs.
TEST_F (Lv2Threads, TheCopysJuceStartsAndStopsWhileOtherThreadsMakeInstances)
{
    EXPECT_EQ (failuresOnThreads (briefInstancesEach, [this]
    {
        Lv2Instance brief (*library->plugin(), bundle, uris, &log);
        return brief.isValid() && brief.runCleanBlock();
    }), 0);
    EXPECT_EQ (log.text(), "");
}

// The host's UI thread runs JUCE's messages while an editor is open; instances are freed both by
// another thread and by the UI thread itself, between its idle calls.
TEST_F (Lv2Threads, InstancesComeAndGoWhileAnotherInstancesEditorIdles)
{
    auto shown = std::make_unique<Lv2Instance> (*library->plugin(), bundle, uris, &log);
    ASSERT_TRUE (shown->isValid());
    {
        Lv2Editor editor (*library->editor(), *shown, true, window.widget(), uris, &log);
        ASSERT_TRUE (editor.isOpen());
        Churn churn ([this] { return passInstance(); });
        for (int pass = 0; pass < churnsEach; ++pass)
        {
            editor.idleFor (showingMs);
            Lv2Instance onUiThread (*library->plugin(), bundle, uris, &log);
            EXPECT_TRUE (onUiThread.isValid() && onUiThread.runCleanBlock());
            editor.idleFor ((int) instanceLife.count());
        }
        // The churn waits for the message thread, which is this one: it idles until the churn stops.
        std::atomic<bool> stopped { false };
        auto stopping = std::async (std::launch::async, [&] { churn.stopAfter (minimumChurns); stopped = true; });
        while (! stopped.load())
            editor.idleFor (showingMs);
        stopping.get();
        EXPECT_EQ (churn.failed(), 0);
    }
    shown.reset();
    EXPECT_EQ (log.text(), "");
}

// Opening an editor hands JUCE's messages from its own thread to the UI thread, and closing it
// hands them back, while another thread makes and frees instances.
TEST_F (Lv2Threads, InstancesComeAndGoWhileEditorsOpenAndClose)
{
    // Editors need an instance to show; it goes last, after every other instance and editor.
    auto shown = std::make_unique<Lv2Instance> (*library->plugin(), bundle, uris, &log);
    ASSERT_TRUE (shown->isValid());

    Churn churn ([this] { return passInstance(); });
    for (int opening = 0; opening < editorOpenings; ++opening)
    {
        Lv2Editor editor (*library->editor(), *shown, opening % 2 == 0, window.widget(), uris, &log);
        EXPECT_TRUE (editor.isOpen());
        editor.idleFor (showingMs);
    }
    churn.stopAfter (minimumChurns);

    EXPECT_EQ (churn.failed(), 0);
    shown.reset();
    EXPECT_EQ (log.text(), "");
}

// A UI thread that is JUCE's message thread and waits for another thread making or freeing an
// instance, without idling, never answers it: the copy waits a bounded time, goes on and says so.
class Lv2ThreadsWaitedFor : public Lv2Threads, public ::testing::WithParamInterface<bool> {};

TEST_P (Lv2ThreadsWaitedFor, GivesUpOnAMessageThreadThatNeverAnswers)
{
    const bool freeing = GetParam();
    auto shown = std::make_unique<Lv2Instance> (*library->plugin(), bundle, uris, &log);
    ASSERT_TRUE (shown->isValid());
    auto other = freeing ? std::make_unique<Lv2Instance> (*library->plugin(), bundle, uris, &log) : nullptr;
    {
        Lv2Editor editor (*library->editor(), *shown, true, window.widget(), uris, &log);
        ASSERT_TRUE (editor.isOpen());
        editor.idleFor (showingMs);
        ASSERT_EQ (log.text(), "");

        auto done = std::async (std::launch::async, [&]
        {
            if (freeing)
                other.reset();
            else
                other = std::make_unique<Lv2Instance> (*library->plugin(), bundle, uris, &log);
        });
        const bool answered = done.wait_for (hangLimit) == std::future_status::ready;
        EXPECT_TRUE (answered) << "the other thread still waits for the message thread";
        while (done.wait_for (idlePause) != std::future_status::ready)
            editor.idleFor (showingMs);
        done.get();
        editor.idleFor (showingMs);
    }
    if (! freeing)
    {
        ASSERT_NE (other, nullptr);
        EXPECT_TRUE (other->isValid() && other->runCleanBlock());
        other.reset();
    }
    shown.reset();

    const auto lines = log.lines();
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_NE (lines[0].find ("message thread"), std::string::npos) << lines[0];
    EXPECT_EQ (lines[0].back(), '\n');
}

INSTANTIATE_TEST_SUITE_P (MakingOrFreeing, Lv2ThreadsWaitedFor, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& freeing)
                          { return freeing.param ? "Freeing" : "Making"; });
