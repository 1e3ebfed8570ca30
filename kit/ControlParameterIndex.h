#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vx
{

// Name of the component property through which a control tells the host which parameter it drives.
const juce::Identifier& controlParameterIndexProperty();

// Stores the parameter's index on the component; a null parameter or a negative index leaves it alone.
void setControlParameterIndex (juce::Component& component, juce::RangedAudioParameter* parameter);

} // namespace vx
