#pragma once

#include "kit/ArtLayer.h"
#include "kit/ArtManifest.h"

namespace vx
{

class ArtStore;

/** An editor's view of its art store: the standard layers, a copy of the manifest and the scale
    from design units to editor pixels. The pointers stay valid while the owning cache lives.
*/
struct ArtSet
{
    ArtLayer* knob = nullptr;
    ArtLayer* toggle = nullptr;
    ArtLayer* button = nullptr;
    ArtLayer* lamp = nullptr;
    ArtLayer* bezel = nullptr;
    ArtLayer* glyphs = nullptr;
    ArtLayer* panel = nullptr;
    ArtLayer* lettering = nullptr;
    ArtLayer* selector = nullptr;
    ArtManifest manifest;
    ArtStore* store = nullptr;
    float scale = 1.0f;

    /** Any layer of the store by name; null without a store. */
    ArtLayer* findLayer (const juce::String& name) const;

    /** Physical pixels per design pixel for drawing into this context. */
    float pixelScale (const juce::Graphics& g) const;
};

} // namespace vx
