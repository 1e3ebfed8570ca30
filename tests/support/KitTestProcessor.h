#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A processor with a parameter tree shaped like a product's, for kit tests that need a host
// parameter: "octave" (0 to 10, text with one decimal), "mode" (choice) and "on" (bool).
class KitTestProcessor final : public juce::AudioProcessor
{
public:
    KitTestProcessor();

    // Made as if the given plug-in wrapper had created it.
    static std::unique_ptr<KitTestProcessor> createAs (juce::AudioProcessor::WrapperType wrapperType);

    const juce::String getName() const override { return "KitTestProcessor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KitTestProcessor)
};

// Records what a parameter reports: values and gesture edges, as a host would see them.
class ParameterRecorder final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder (juce::AudioProcessorParameter& parameterToWatch);
    ~ParameterRecorder() override;

    std::vector<float> values;
    int gestureStarts = 0;
    int gestureEnds = 0;

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool starting) override;

    juce::AudioProcessorParameter& parameter;
};
