#include "platform/MessageThreadLock.h"

#include <condition_variable>
#include <mutex>

// The message that keeps the message thread waiting, until released or, when it arrives too late,
// not at all.
class MessageThreadLock::Hold : public juce::MessageManager::MessageBase
{
public:
    void messageCallback() override
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (abandoned)
            return;
        arrived = true;
        changed.notify_all();
        changed.wait (lock, [this] { return released; });
    }

    bool waitForArrival (std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock (mutex);
        abandoned = ! changed.wait_for (lock, patience, [this] { return arrived; });
        return ! abandoned;
    }

    void release()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            released = true;
        }
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false, released = false, abandoned = false;
};

MessageThreadLock::MessageThreadLock (std::chrono::milliseconds patience)
{
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
        return;

    hold = new Hold();
    // A message manager that is shutting down takes no message: nobody is there to answer.
    locked = hold->post() && hold->waitForArrival (patience);
    if (! locked)
        hold = nullptr;
}

MessageThreadLock::~MessageThreadLock()
{
    if (hold != nullptr)
        hold->release();
}
