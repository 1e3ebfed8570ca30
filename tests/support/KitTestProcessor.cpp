/*
 * Builds the test processor's three-parameter tree, plus a listener that logs what one parameter
 * reports. createAs sets JUCE's process-wide next-plug-in wrapper type around construction, so the
 * new instance reports that wrapper, then resets it. ParameterRecorder registers itself on
 * construction and unregisters on destruction, so it must not outlive the parameter it watches.
 */
#include "KitTestProcessor.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    // Shows the plain value with one decimal, e.g. 5 reads "5.0".
    auto oneDecimal = juce::AudioParameterFloatAttributes().withStringFromValueFunction (
        [] (float value, int) { return juce::String (value, 1); });

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Values 0 to 10 in steps of 0.01, defaulting to 5.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "octave", 1 }, "Octave",
                                                             juce::NormalisableRange<float> (0.0f, 10.0f, 0.01f),
                                                             5.0f, oneDecimal));
    // The default is index 1, "Down".
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                              juce::StringArray { "Up", "Down", "Full" }, 1));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "on", 1 }, "On", true));
    return layout;
}
} // namespace

// The bus layout is stereo in and out, and the tree has no undo manager.
KitTestProcessor::KitTestProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo())
                                .withOutput ("Output", juce::AudioChannelSet::stereo())),
      apvts (*this, nullptr, "STATE", createLayout())
{
}

std::unique_ptr<KitTestProcessor> KitTestProcessor::createAs (juce::AudioProcessor::WrapperType wrapperType)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapperType);
    auto processor = std::make_unique<KitTestProcessor>();
    // Reset so that processors made later are not marked with this wrapper type.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

ParameterRecorder::ParameterRecorder (juce::AudioProcessorParameter& parameterToWatch)
    : parameter (parameterToWatch)
{
    parameter.addListener (this);
}

ParameterRecorder::~ParameterRecorder()
{
    parameter.removeListener (this);
}

void ParameterRecorder::parameterValueChanged (int, float newValue)
{
    // One normalised value per report, kept in order of arrival.
    values.push_back (newValue);
}

void ParameterRecorder::parameterGestureChanged (int, bool starting)
{
    // Increments whichever counter matches the edge.
    ++(starting ? gestureStarts : gestureEnds);
}
