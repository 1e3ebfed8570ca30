#include "processor/ZorbelProcessor.h"

#include "editor/ZorbelEditor.h"

namespace
{
const juce::String productName { "Zorbel" };
const juce::Identifier stateType { "STATE" };

constexpr float octaveMin = 0.0f;
constexpr float octaveMax = 10.0f;
constexpr float octaveInterval = 0.01f;
constexpr float octaveDefault = 5.0f;
constexpr int modeDefaultIndex = 1; // "Down"
constexpr float onThreshold = 0.5f;
constexpr int parameterVersion = 1;

bool isOn (const std::atomic<float>* value)
{
    return value->load (std::memory_order_relaxed) > onThreshold;
}

int modeIndexOf (const std::atomic<float>* value)
{
    return juce::roundToInt (value->load (std::memory_order_relaxed));
}
} // namespace

ZorbelProcessor::ZorbelProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, stateType, createParameterLayout())
{
    octaveValue = apvts.getRawParameterValue ("octave");
    modeValue = apvts.getRawParameterValue ("mode");
    onValue = apvts.getRawParameterValue ("on");
    setLatencySamples (0);
}

juce::AudioProcessorValueTreeState::ParameterLayout ZorbelProcessor::createParameterLayout()
{
    auto octaveText = [] (float value, int /*maximumLength*/) { return juce::String (value, 1); };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "octave", parameterVersion },
        "Octave",
        juce::NormalisableRange<float> (octaveMin, octaveMax, octaveInterval, 1.0f, false),
        octaveDefault,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (octaveText)));
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "mode", parameterVersion },
        "Mode",
        juce::StringArray { "Up", "Down", "Full" },
        modeDefaultIndex));
    layout.add (std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID { "on", parameterVersion }, "On", true));
    return layout;
}

const juce::String ZorbelProcessor::getName() const
{
    return productName;
}

void ZorbelProcessor::prepareToPlay (double sampleRate, int /*maximumExpectedSamplesPerBlock*/)
{
    engine.prepare (sampleRate,
                    octaveValue->load (std::memory_order_relaxed),
                    modeIndexOf (modeValue),
                    isOn (onValue));
    setLatencySamples (0);
}

void ZorbelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runBlock (buffer, isOn (onValue));
}

void ZorbelProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runBlock (buffer, false);
}

void ZorbelProcessor::runBlock (juce::AudioBuffer<float>& buffer, bool on)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    engine.setTargets (octaveValue->load (std::memory_order_relaxed), modeIndexOf (modeValue), on);

    const auto numChannels = juce::jmin (buffer.getNumChannels(), OctaveEngine::maxChannels);
    engine.process (buffer.getArrayOfWritePointers(), numChannels, numSamples);
}

juce::AudioProcessorEditor* ZorbelProcessor::createEditor()
{
    return new ZorbelEditor (*this);
}

void ZorbelProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void ZorbelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

bool ZorbelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZorbelProcessor();
}
