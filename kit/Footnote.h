#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vx
{

/** The standalone application's short legal footnote, at the bottom of the area. Plug-ins show none. */
void drawFootnote (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour);

} // namespace vx
