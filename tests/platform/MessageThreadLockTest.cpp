// The test's main thread is JUCE's message thread; other threads take the lock while it either
// dispatches messages or never does.

#include "platform/MessageThreadLock.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace
{
constexpr auto patience = std::chrono::milliseconds (200);
// Far beyond the patience: a lock still waiting then hangs.
constexpr auto hangLimit = std::chrono::seconds (30);
constexpr auto heldFor = std::chrono::milliseconds (50);
constexpr auto pumpPause = std::chrono::milliseconds (1);

// Dispatches messages on this, the message thread, until the other thread's work is done.
template <typename Result>
Result pumpUntilReady (std::future<Result>& work)
{
    while (work.wait_for (pumpPause) != std::future_status::ready)
        dispatchPendingMessages();
    return work.get();
}
} // namespace

TEST (MessageThreadLock, OnTheMessageThreadHoldsAtOnce)
{
    const MessageThreadLock lock (patience);
    EXPECT_TRUE (lock.isLocked());
}

TEST (MessageThreadLock, NoMessageRunsWhileAnotherThreadHoldsIt)
{
    std::atomic<bool> held { false }, ranWhileHeld { false }, ran { false };
    auto work = std::async (std::launch::async, [&]
    {
        bool locked = false;
        {
            const MessageThreadLock lock (patience);
            locked = lock.isLocked();
            held = true;
            juce::MessageManager::callAsync ([&] { ranWhileHeld = held.load(); ran = true; });
            std::this_thread::sleep_for (heldFor);
            held = false;
        }
        return locked;
    });

    EXPECT_TRUE (pumpUntilReady (work));
    while (! ran.load())
        dispatchPendingMessages();
    EXPECT_FALSE (ranWhileHeld.load());
}

TEST (MessageThreadLock, GivesUpOnAMessageThreadThatNeverAnswers)
{
    auto work = std::async (std::launch::async, []
    {
        const MessageThreadLock lock (patience);
        return lock.isLocked();
    });

    // This thread waits without dispatching, as a host's UI thread waiting for a freeing thread.
    ASSERT_EQ (work.wait_for (hangLimit), std::future_status::ready);
    EXPECT_FALSE (work.get());

    // The message left behind is answered at once, and a later lock is held as usual.
    dispatchPendingMessages();
    auto later = std::async (std::launch::async, []
    {
        const MessageThreadLock lock (patience);
        return lock.isLocked();
    });
    EXPECT_TRUE (pumpUntilReady (later));
}
