#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace vx
{

/** The layered JSON manifests of one art store. Lookups search the documents from the last
    loaded to the first, so a product's manifest overrides the kit's common one leaf by leaf.
*/
class ArtManifest
{
public:
    /** Parsed top-level objects in load order; shared, never changed after loading. */
    std::vector<juce::var> documents;

    /** Parses the bytes as JSON and keeps them only when the top level is an object. */
    void addDocument (const char* data, int size);

    /** The value at a dotted path from the last document that has it; void when none does. */
    juce::var lookup (const juce::String& dottedPath) const;

    juce::Rectangle<float> layoutRect (const juce::String& name, juce::Rectangle<float> fallback) const;
    bool hasLayout (const juce::String& name) const;
    int frameCount (const juce::String& name, int fallback) const;
    juce::String glyphOrder (const juce::String& fallback) const;

    /** Start and end angles in radians, or the fallback unless both are present. */
    std::pair<float, float> knobRange (std::pair<float, float> fallback) const;

    /** Design width and height, or the fallback unless both are present. */
    std::pair<int, int> designSize (std::pair<int, int> fallback) const;
};

} // namespace vx
