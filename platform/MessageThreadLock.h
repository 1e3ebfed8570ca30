#pragma once

#include <juce_events/juce_events.h>

#include <chrono>

// Keeps JUCE's message thread waiting for as long as it lives, so that no message or timer callback
// runs meanwhile, as JUCE requires around timers made or destroyed off the message thread. On the
// message thread, or with no message manager, there is nothing to wait for.
//
// It posts a message that holds the message thread until released, as JUCE's message-manager lock
// does, and reads which thread is the message thread only under the message manager's own mutex:
// a host-driven message loop sets it anew at every idle call. A message thread that never answers
// (a host's UI thread that stopped its idle calls, or waits for this thread) would block forever:
// after `patience` the wait ends unlocked, and the message left behind returns at once whenever
// the message thread comes to it.
class MessageThreadLock
{
public:
    explicit MessageThreadLock (std::chrono::milliseconds patience);
    ~MessageThreadLock();

    MessageThreadLock (const MessageThreadLock&) = delete;
    MessageThreadLock& operator= (const MessageThreadLock&) = delete;

    // False only when the message thread did not answer in time.
    bool isLocked() const { return locked; }

private:
    class Hold;

    juce::ReferenceCountedObjectPtr<Hold> hold;
    bool locked = true;
};
