/*
 * Named colours shared across the kit, defined in Palette.cpp; the look-and-feel installs them as
 * JUCE colour IDs and draws its vector fallbacks with them.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vx
{

/** The kit's fixed colours. */
struct Palette
{
    static const juce::Colour ink;
    static const juce::Colour surface;
    static const juce::Colour edge;
    static const juce::Colour cream;
    static const juce::Colour muted;
    static const juce::Colour accent;
    static const juce::Colour accentDeep;
    static const juce::Colour green;
    static const juce::Colour amber;
};

} // namespace vx
