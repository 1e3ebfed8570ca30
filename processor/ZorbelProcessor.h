/*
 * Declares the audio processor that owns the parameter tree and the octave engine. Both
 * processBlock and processBlockBypassed go through runBlock, which reads the three parameters
 * through raw atomic pointers taken once in the constructor. A saved state passes through
 * restoredState before it replaces the tree. Under the LV2 wrapper, every parameter is announced
 * again after prepare and after a restore.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/OctaveEngine.h"

// The plug-in: three parameters, a saved state and the octave engine running in place.
class ZorbelProcessor final : public juce::AudioProcessor
{
public:
    ZorbelProcessor();
    ~ZorbelProcessor() override = default;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // A single fixed program with an empty name; selecting or renaming it does nothing, and the
    // saved state carries all settings.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState apvts;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The one render path. The bypassed entry point calls it with on forced to false, so a
    // bypassed block still runs through the engine rather than being skipped.
    void runBlock (juce::AudioBuffer<float>& buffer, bool on);
    juce::ValueTree restoredState (const juce::XmlElement& xml) const;
    void announceParameterValuesToLv2Host();

    // These point into the tree's own atomic values and are fetched once in the constructor. The
    // audio thread loads them with relaxed ordering on every block, so they must be set before
    // prepareToPlay or any render.
    std::atomic<float>* octaveValue = nullptr;
    std::atomic<float>* modeValue = nullptr;
    std::atomic<float>* onValue = nullptr;

    OctaveEngine engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorbelProcessor)
};
