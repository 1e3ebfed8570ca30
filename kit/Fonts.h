#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vx
{

/** The default typeface at the given height. */
juce::Font plainFont (float height);

/** The default typeface in bold at the given height. */
juce::Font boldFont (float height);

} // namespace vx
