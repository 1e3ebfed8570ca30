/*
 * Builds a hidden component that ignores clicks; update() and paint() do nothing.
 */
#include "kit/DevReadout.h"

namespace vx
{

DevReadout::DevReadout()
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setVisible (false);
}

DevReadout::~DevReadout() = default;

void DevReadout::update()
{
}

void DevReadout::paint (juce::Graphics&)
{
}

} // namespace vx
