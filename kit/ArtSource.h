#pragma once

#include <juce_core/juce_core.h>

namespace vx
{

/** What a product hands the kit to find its embedded art: the resource generator's name table and
    lookup function. The kit keeps pointers into the returned bytes and never copies or frees them.
*/
struct ArtSource
{
    using ResourceLookup = const char* (*) (const char* resourceName, int& size);

    /** The table's address also identifies the art: the cache keys its stores by it. */
    const char* const* names = nullptr;
    int count = 0;
    ResourceLookup getNamedResource = nullptr;
};

/** Splits a generated resource name such as "knob2x_png" into layer or manifest name, scale and
    lower-case extension. Returns false, possibly leaving the outputs untouched, for a name that
    has no usable base.
*/
bool parseResourceName (const juce::String& resourceName,
                        juce::String& base,
                        int& scale,
                        juce::String& extension);

} // namespace vx
