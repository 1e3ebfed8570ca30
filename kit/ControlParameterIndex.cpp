/*
 * Tags a component with its parameter's index under one fixed property name; the editor reads it
 * back to tell the host which parameter a control drives.
 */
#include "kit/ControlParameterIndex.h"

namespace vx
{

const juce::Identifier& controlParameterIndexProperty()
{
    static const juce::Identifier name { "vxControlParameterIndex" };
    return name;
}

void setControlParameterIndex (juce::Component& component, juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return;

    const auto index = parameter->getParameterIndex();

    if (index >= 0)
        component.getProperties().set (controlParameterIndexProperty(), index);
}

} // namespace vx
