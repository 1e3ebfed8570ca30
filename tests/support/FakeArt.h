#pragma once

#include "kit/ArtSource.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <utility>
#include <vector>

// An in-memory resource table in the form JUCE's resource generator writes, for tests that need
// art: PNGs drawn on the spot and JSON manifests. The kit keeps pointers into the bytes while its
// cache lives, so tables are made once (function-local statics) and live until the process ends.
class FakeArt
{
public:
    struct Resource
    {
        std::string name;
        juce::MemoryBlock bytes;
    };

    // A PNG of one colour, e.g. png ("knob2x_png", 8, 8).
    static Resource png (const std::string& name, int width, int height,
                         juce::Colour colour = juce::Colours::orange);
    static Resource json (const std::string& name, const juce::String& text);

    explicit FakeArt (std::vector<Resource> resources);

    vx::ArtSource source() const;

private:
    const char* find (const char* name, int& size) const;

    template <size_t slot>
    static const char* lookupIn (const char* name, int& size);

    template <size_t... slots>
    static std::vector<vx::ArtSource::ResourceLookup> makeLookups (std::index_sequence<slots...>);

    std::vector<Resource> resources;
    std::vector<const char*> names;
    size_t slot = 0;

    JUCE_DECLARE_NON_COPYABLE (FakeArt)
};
