#pragma once

#include "kit/ArtSet.h"

namespace vx
{

/** Draws text from the art set's glyph sheet, one cell per character scaled to the area's height,
    falling back to the plain font when the sheet can't serve. Returns the width the text takes.
*/
float drawGlyphText (juce::Graphics& g,
                     const ArtSet& art,
                     const juce::String& text,
                     juce::Rectangle<float> area,
                     juce::Justification justification,
                     float pixelScale,
                     juce::Colour fallbackColour);

} // namespace vx
