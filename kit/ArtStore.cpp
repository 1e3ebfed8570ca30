/*
 * Builds one store from a resource table. It loads the "common" manifests, then the "art"
 * manifests, then groups every PNG by base name into a layer with one entry per scale.
 * makeArtSet() hands out the standard layers and a copy of the manifest. purge() frees decoded
 * images in every layer, and a layer then decodes again when next drawn.
 */
#include "kit/ArtStore.h"

#include "kit/ArtSet.h"

namespace vx
{

ArtStore::ArtStore (const ArtSource& source)
{
    // An incomplete source gives a store with no manifest and no layers, so findLayer() returns
    // null for every name.
    if (source.names == nullptr || source.count <= 0 || source.getNamedResource == nullptr)
        return;

    // The kit's shared defaults first, so the product's own manifests override them.
    loadManifests (source, "common");
    // Only a resource whose base is exactly "art" is loaded here. Each match adds a document in
    // table order, so later matches override earlier ones.
    loadManifests (source, "art");
    loadLayers (source);
}

void ArtStore::loadManifests (const ArtSource& source, const juce::String& manifestBase)
{
    for (int i = 0; i < source.count; ++i)
    {
        const auto* name = source.names[i];
        juce::String base, extension;
        int scale = 0;

        if (name == nullptr || ! parseResourceName (juce::String::fromUTF8 (name), base, scale, extension))
            continue;

        if (extension != "json" || base != manifestBase)
            continue;

        int size = 0;
        const auto* data = source.getNamedResource (name, size);
        manifest.addDocument (data, size);
    }
}

void ArtStore::loadLayers (const ArtSource& source)
{
    for (int i = 0; i < source.count; ++i)
    {
        const auto* name = source.names[i];
        juce::String base, extension;
        int scale = 0;

        // For example, "knob2x_png" becomes layer "knob" at scale 2.
        if (name == nullptr || ! parseResourceName (juce::String::fromUTF8 (name), base, scale, extension)
            || extension != "png")
            continue;

        int size = 0;
        const auto* data = source.getNamedResource (name, size);

        if (data == nullptr || size <= 0)
            continue;

        // operator[] creates an empty slot on first use of a base name; it is filled on the next
        // line.
        auto& layer = layers[base.toStdString()];

        if (layer == nullptr)
            layer = std::make_unique<ArtLayer>();

        // A second resource with the same base and scale replaces the earlier bytes.
        layer->setEntry (scale, data, size);
    }
}

ArtLayer* ArtStore::findLayer (const juce::String& name) const
{
    const auto found = layers.find (name.toStdString());

    // A layer with maxScale 0 never accepted an entry, so it is treated as absent.
    if (found == layers.end() || found->second->maxScale == 0)
        return nullptr;

    return found->second.get();
}

ArtSet ArtStore::makeArtSet()
{
    ArtSet set;
    set.knob = findLayer ("knob");
    set.toggle = findLayer ("toggle");
    set.button = findLayer ("button");
    set.lamp = findLayer ("lamp");
    set.bezel = findLayer ("bezel");
    set.glyphs = findLayer ("glyphs");
    set.panel = findLayer ("panel");
    set.lettering = findLayer ("lettering");
    set.selector = findLayer ("selector");
    // The copy's documents refer to the same JSON objects, which no one changes after loading.
    set.manifest = manifest;
    set.store = this;
    // Stays 1 until the editor sets it from its fitted size.
    set.scale = 1.0f;
    return set;
}

juce::int64 ArtStore::purge()
{
    juce::int64 released = 0;

    for (auto& [name, layer] : layers)
        released += layer->purge();

    return released;
}

} // namespace vx
