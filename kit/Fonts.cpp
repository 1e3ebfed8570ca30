/*
 * Builds the default typeface at a given height, plain or bold.
 */
#include "kit/Fonts.h"

namespace vx
{

juce::Font plainFont (float height)
{
    return juce::Font (height, juce::Font::plain);
}

juce::Font boldFont (float height)
{
    return juce::Font (height, juce::Font::bold);
}

} // namespace vx
