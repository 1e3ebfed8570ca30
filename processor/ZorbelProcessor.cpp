#include "processor/ZorbelProcessor.h"

#include "editor/ZorbelEditor.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::String productName { "Zorbel" };
const juce::Identifier stateType { "STATE" };
const juce::Identifier parameterType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

constexpr float octaveMin = 0.0f;
constexpr float octaveMax = 10.0f;
constexpr float octaveInterval = 0.01f;
constexpr float octaveDefault = 5.0f;
constexpr int modeDefaultIndex = 1; // "Down"
constexpr float onThreshold = 0.5f;
constexpr int parameterVersion = 1;

// The octave voices ring on after the input stops. The longest ring to -90 dBFS measured (the tail
// test's grid of modes, octave amounts, inputs and rates) is 0.376 s, after a full-scale 20 Hz
// square wave in Full mode at full voice level; the rest covers inputs hotter than full scale.
constexpr double tailSeconds = 0.45;

// JUCE's state container: a magic number and the text's length, then the XML text.
constexpr juce::uint32 stateContainerMagic = 0x21324356;
constexpr int stateContainerHeaderBytes = 8;

// JUCE's state reader asserts on text that is not valid UTF-8; such a block is no save of ours.
bool hasInvalidText (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= stateContainerHeaderBytes || juce::ByteOrder::littleEndianInt (data) != stateContainerMagic)
        return false;
    const auto declaredBytes = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto textBytes = std::min (sizeInBytes - stateContainerHeaderBytes, declaredBytes);
    return textBytes > 0
        && ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data) + stateContainerHeaderBytes, textBytes);
}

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
    announceParameterValuesToLv2Host();
}

double ZorbelProcessor::getTailLengthSeconds() const
{
    return tailSeconds;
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
    if (hasInvalidText (data, sizeInBytes))
        return;
    // Any spelling of the root's case is ours; JUCE's hasTagName would accept it too, but asserts.
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->getTagName().equalsIgnoreCase (stateType.toString()))
            apvts.replaceState (restoredState (*xml));
    announceParameterValuesToLv2Host();
}

// The tree always takes the saved form, whatever the block looked like: the root spelled as we
// write it and every parameter, in id order, with the value the parameter will really hold. A
// parameter the block lacks, or whose value is missing or no finite number, takes its default.
juce::ValueTree ZorbelProcessor::restoredState (const juce::XmlElement& xml) const
{
    juce::Array<juce::RangedAudioParameter*> parameters;
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.add (ranged);
    std::sort (parameters.begin(), parameters.end(),
               [] (auto* a, auto* b) { return a->getParameterID() < b->getParameterID(); });

    juce::ValueTree state (stateType);
    for (auto* parameter : parameters)
    {
        const auto& id = parameter->getParameterID();
        auto value = parameter->convertFrom0to1 (parameter->getDefaultValue());
        if (const auto* element = xml.getChildByAttribute (idProperty.toString(), id))
        {
            const auto restored = element->getStringAttribute (valueProperty.toString()).getFloatValue();
            if (element->hasAttribute (valueProperty.toString()) && std::isfinite (restored))
                value = parameter->convertFrom0to1 (parameter->convertTo0to1 (restored));
        }
        state.appendChild (juce::ValueTree (parameterType, { { idProperty, id }, { valueProperty, value } }), nullptr);
    }
    return state;
}

// JUCE's LV2 client tells the host a value only when it changes inside the plug-in, so after
// instantiation (its only prepare) and after a restore the host would keep showing stale values.
// A change message for every parameter makes the client send them all with the next block.
void ZorbelProcessor::announceParameterValuesToLv2Host()
{
    if (wrapperType != wrapperType_LV2)
        return;
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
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
