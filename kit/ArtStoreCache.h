#pragma once

#include "kit/ArtStore.h"

#include <map>
#include <memory>

namespace vx
{

/** The process-wide cache of parsed art, shared by every open editor: one store per resource
    table, freed with its decoded images when the last holder lets go.
*/
class ArtStoreCache
{
public:
    /** The live cache, or a new empty one when none is alive. */
    static std::shared_ptr<ArtStoreCache> getShared();

    /** The store for this source's name table, built on first request; never null. */
    ArtStore* getStore (const ArtSource& source);

private:
    juce::CriticalSection lock;
    std::map<const char* const*, std::unique_ptr<ArtStore>> stores;
};

} // namespace vx
