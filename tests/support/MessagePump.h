#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own message pump, which its plug-in clients also declare this way.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Delivers every message already queued on the message thread (async parameter reports, clicks).
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
