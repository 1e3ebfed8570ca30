/*
 * Defines each palette colour as a 32-bit ARGB value, all with 0xff alpha, so every colour is
 * opaque and any translucency is added with withAlpha where it is drawn.
 */
#include "kit/Palette.h"

namespace vx
{

const juce::Colour Palette::ink        { 0xff1f1d1b };
const juce::Colour Palette::surface    { 0xff2a2724 };
const juce::Colour Palette::edge       { 0xff4a453f };
const juce::Colour Palette::cream      { 0xfff2e9dc };
const juce::Colour Palette::muted      { 0xff9a918a };
const juce::Colour Palette::accent     { 0xffff7a3d };
const juce::Colour Palette::accentDeep { 0xff8a4a2a };
const juce::Colour Palette::green      { 0xff7ed07e };
const juce::Colour Palette::amber      { 0xffffc857 };

} // namespace vx
