#include "kit/ArtStoreCache.h"

namespace vx
{

std::shared_ptr<ArtStoreCache> ArtStoreCache::getShared()
{
    // Only a weak reference: the cache lives exactly as long as some editor holds it.
    struct Holder
    {
        juce::SpinLock lock;
        std::weak_ptr<ArtStoreCache> cache;
    };

    static Holder holder;

    const juce::SpinLock::ScopedLockType scopedLock (holder.lock);

    if (auto live = holder.cache.lock())
        return live;

    auto created = std::make_shared<ArtStoreCache>();
    holder.cache = created;
    return created;
}

ArtStore* ArtStoreCache::getStore (const ArtSource& source)
{
    const juce::ScopedLock scopedLock (lock);

    auto found = stores.find (source.names);

    // Built before insertion, so a failed build leaves no empty slot behind.
    if (found == stores.end())
        found = stores.emplace (source.names, std::make_unique<ArtStore> (source)).first;

    return found->second.get();
}

} // namespace vx
