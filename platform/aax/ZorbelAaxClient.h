#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

#include "platform/aax/ZorbelAaxHost.h"

// What the AAX layer's description and instances share: how the processor is made and how a
// pair of stem formats becomes a bus layout.
namespace ZorbelAaxClient
{
// A new processor made as an AAX plug-in, as JUCE's own client makes it.
std::unique_ptr<juce::AudioProcessor> createProcessor();

// The channel set of a stem format, or nothing for a value outside the enumeration.
std::optional<juce::AudioChannelSet> channelSetForStem (int32_t stem);

// The processor's full layout with these main buses and every other bus off, when it accepts it.
std::optional<juce::AudioProcessor::BusesLayout> acceptedLayout (const juce::AudioProcessor& processor,
                                                                 int32_t inputStem,
                                                                 int32_t outputStem);

// Copies text into a fixed-size field, always terminated; false when it had to be cut.
bool copyText (const juce::String& text, char* destination, int destinationSize);
} // namespace ZorbelAaxClient
