#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Delivers the messages queued on the message thread for a while, as a host's idle loop does.
void pumpMessagesFor (int milliseconds);

// Opens the plug-in's editor on the desktop, lets it show, and closes it again, as often as asked.
void openAndCloseEditor (juce::AudioPluginInstance& instance, int openings);
