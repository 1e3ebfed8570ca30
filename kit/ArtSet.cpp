/*
 * Sends layer lookups to the store and multiplies the context's physical pixel scale by the
 * editor's design scale.
 */
#include "kit/ArtSet.h"

#include "kit/ArtStore.h"

namespace vx
{

ArtLayer* ArtSet::findLayer (const juce::String& name) const
{
    return store != nullptr ? store->findLayer (name) : nullptr;
}

float ArtSet::pixelScale (const juce::Graphics& g) const
{
    return g.getInternalContext().getPhysicalPixelScaleFactor() * scale;
}

} // namespace vx
