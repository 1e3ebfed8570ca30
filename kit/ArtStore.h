#pragma once

#include "kit/ArtLayer.h"
#include "kit/ArtManifest.h"
#include "kit/ArtSource.h"

#include <map>
#include <memory>
#include <string>

namespace vx
{

struct ArtSet;

/** The parsed art of one resource table. After construction only the layers' decoded images
    change.
*/
class ArtStore
{
public:
    explicit ArtStore (const ArtSource& source);

    /** The layer of exactly that name, or null when absent or without any image. */
    ArtLayer* findLayer (const juce::String& name) const;

    ArtSet makeArtSet();

    /** Drops every decoded image; returns the pixel bytes released. */
    juce::int64 purge();

    std::map<std::string, std::unique_ptr<ArtLayer>> layers;
    ArtManifest manifest;

private:
    void loadManifests (const ArtSource& source, const juce::String& manifestBase);
    void loadLayers (const ArtSource& source);

    JUCE_DECLARE_NON_COPYABLE (ArtStore)
};

} // namespace vx
