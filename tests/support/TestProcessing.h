#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zorbel::test
{
// Deterministic stereo noise in [-amplitude, amplitude).
inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude = 0.5f,
                                           juce::int64 seed = 1)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * amplitude);
    return buffer;
}

// Sets a parameter the way a host does: normalised value, inside one complete gesture.
inline void setParameter (juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == id)
            {
                ranged->beginChangeGesture();
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (plainValue));
                ranged->endChangeGesture();
                return;
            }
    jassertfalse;
}

// Host automation from a thread of the host's own: a value without a gesture (gestures belong to an
// editor).
inline void automateParameter (juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == id)
            {
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (plainValue));
                return;
            }
    jassertfalse;
}
} // namespace zorbel::test
