/*
 * Stands in for a host's idle loop during tests: pumpMessagesFor dispatches queued messages
 * between short sleeps, and openAndCloseEditor calls it after showing and again after destroying
 * each editor, so that work the editor posts runs before the next step.
 */
#include "host/EditorCycle.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int pumpPauseMs = 5;
constexpr int showingMs = 50;
} // namespace

void pumpMessagesFor (int milliseconds)
{
    // The do-while runs once even for zero milliseconds; with 5 ms pauses, 50 ms gives roughly ten
    // dispatch passes.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    do
    {
        dispatchPendingMessages();
        juce::Thread::sleep (pumpPauseMs);
    } while (juce::Time::getMillisecondCounter() < end);
}

void openAndCloseEditor (juce::AudioPluginInstance& instance, int openings)
{
    for (int opening = 0; opening < openings; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (0);
        pumpMessagesFor (showingMs);
        EXPECT_TRUE (editor->isShowing());
        editor.reset();
        pumpMessagesFor (showingMs);
    }
}
