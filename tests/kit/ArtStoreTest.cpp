/*
 * Checks how vx::ArtStore sorts a table of named resources from FakeArtSource into manifest
 * documents and image layers keyed by name. Each test fills a table, builds a store from
 * table.source(), and reads back store.manifest.documents, store.layers, findLayer, makeArtSet or
 * purge. A layer keeps one entry per scale, indexed by the scale number. Each entry holds the raw
 * bytes, and images are decoded only on request, which the purge test relies on.
 */
#include "kit/ArtStore.h"

#include "kit/ArtSet.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

namespace
{
    // Handed to addProductShapedArt as the art manifest; it ends up as the second document, which
    // is why ReadsTheProductShapedTable finds "design" at index 1.
    const char* const productManifest = R"({ "design": { "width": 960, "height": 854 },
                                             "layout": { "knob": [1, 2, 3, 4] } })";

    // Lists names in the store's own iteration order, so comparing against the alphabetical list
    // below also checks that layers come out sorted by name.
    std::vector<std::string> layerNames (const vx::ArtStore& store)
    {
        std::vector<std::string> names;

        for (const auto& [name, layer] : store.layers)
            names.push_back (name);

        return names;
    }
} // namespace

TEST (ArtStore, ReadsTheProductShapedTable)
{
    FakeArtSource table;
    addProductShapedArt (table, productManifest);
    // The count adds up: ten layers at 1x and 2x plus logo at 1x to 3x make 23 images, and
    // art_json, common_json and the charset make 26.
    ASSERT_EQ (table.source().count, 26);

    const vx::ArtStore store (table.source());

    // common before art, although art_json comes first in the table; charset is no manifest.
    ASSERT_EQ (store.manifest.documents.size(), 2u);
    EXPECT_TRUE (store.manifest.documents[0].hasProperty ("glyphs"));
    EXPECT_TRUE (store.manifest.documents[1].hasProperty ("design"));
    EXPECT_TRUE (store.manifest.lookup ("sheet").isVoid());

    const std::vector<std::string> expected { "footswitchDown", "jellyfish", "knob", "lamp", "logo", "panel",
                                              "pedal", "rattail", "toggleDown", "toggleFull", "toggleUp" };
    EXPECT_EQ (layerNames (store), expected);

    for (const auto& [name, layer] : store.layers)
    {
        SCOPED_TRACE (name);
        // Every layer but logo stops at 2x, so at scale 3 only logo has data; the inner loop
        // checks that no entry above maxScale holds bytes.
        const auto expectedMax = name == "logo" ? 3 : 2;
        EXPECT_EQ (layer->maxScale, expectedMax);

        for (int scale = 1; scale <= 3; ++scale)
            EXPECT_EQ (layer->entries[(size_t) scale].data != nullptr, scale <= expectedMax);

        // Entry 0 is never filled because entries are indexed by scale from 1, and building the
        // store decodes nothing, so even the 1x image is still null.
        EXPECT_TRUE (layer->entries[0].data == nullptr);
        EXPECT_TRUE (layer->entries[1].image.isNull());
    }

    EXPECT_EQ (store.findLayer ("knob"), store.layers.at ("knob").get());
    // Layer lookup is case-sensitive, and a non-image resource such as the charset never becomes a
    // layer.
    EXPECT_EQ (store.findLayer ("Knob"), nullptr);
    EXPECT_EQ (store.findLayer ("charset"), nullptr);
}

// The common manifest goes first wherever it sits, and the others follow in table order; the
// miscased Art_json and the non-json notes_txt are not read as manifests.
TEST (ArtStore, LoadsEveryArtManifestInTableOrder)
{
    FakeArtSource table;
    table.addText ("art2x_json", R"({ "which": "second" })")
         .addText ("common_json", R"({ "which": "common" })")
         .addText ("art_json", R"({ "which": "third" })")
         .addText ("Art_json", R"({ "which": "wrong case" })")
         .addText ("notes_txt", R"({ "which": "not json" })");

    const vx::ArtStore store (table.source());
    ASSERT_EQ (store.manifest.documents.size(), 3u);
    EXPECT_EQ (store.manifest.documents[0]["which"].toString(), "common");
    EXPECT_EQ (store.manifest.documents[1]["which"].toString(), "second");
    EXPECT_EQ (store.manifest.documents[2]["which"].toString(), "third");
}

// Both spellings name the knob layer at scale 2; the one added second, at table index 1, replaces
// the first.
TEST (ArtStore, LaterResourceOfTheSameLayerAndScaleWins)
{
    const auto png = pngBytes (solidImage (4, 4, juce::Colours::red));
    FakeArtSource table;
    table.add ("knob2x_png", png).add ("knob_2x_png", png);

    const vx::ArtStore store (table.source());
    ASSERT_EQ (store.layers.size(), 1u);
    EXPECT_EQ (store.layers.at ("knob")->entries[2].data, table.dataAt (1));
    EXPECT_EQ (store.layers.at ("knob")->maxScale, 2);
}

// A reported size of zero or below drops a resource, manifests included, so of four entries only
// knob_png survives.
TEST (ArtStore, SkipsEmptyAndMissingResources)
{
    const auto png = pngBytes (solidImage (2, 2, juce::Colours::red));
    FakeArtSource table;
    table.addWithReportedSize ("panel_png", png, 0)
         .addWithReportedSize ("lamp_png", png, -3)
         .addWithReportedSize ("common_json", juce::MemoryBlock ("{}", 2), 0)
         .add ("knob_png", png);

    const vx::ArtStore store (table.source());
    EXPECT_EQ (layerNames (store), std::vector<std::string> { "knob" });
    EXPECT_EQ (store.findLayer ("panel"), nullptr);
    EXPECT_TRUE (store.manifest.documents.empty());
}

// A missing name list, a count of zero or less, a missing lookup function and a default ArtSource
// each give a store with nothing in it, and findLayer then answers null.
TEST (ArtStore, EmptySourcesGiveAnEmptyStore)
{
    FakeArtSource table;
    addProductShapedArt (table, productManifest);
    const auto full = table.source();

    vx::ArtSource noNames = full, noCount = full, negativeCount = full, noLookup = full;
    noNames.names = nullptr;
    noCount.count = 0;
    negativeCount.count = -1;
    noLookup.getNamedResource = nullptr;

    for (const auto& source : { noNames, noCount, negativeCount, noLookup, vx::ArtSource {} })
    {
        const vx::ArtStore store (source);
        EXPECT_TRUE (store.layers.empty());
        EXPECT_TRUE (store.manifest.documents.empty());
        EXPECT_EQ (store.findLayer ("knob"), nullptr);
    }
}

// makeArtSet fills its named pointers through findLayer. Backdrop has no such pointer and is
// reached with set.findLayer, and the set reads frame counts from the common manifest.
TEST (ArtStore, MakeArtSetFindsTheStandardLayers)
{
    const auto png = pngBytes (solidImage (2, 2, juce::Colours::red));
    FakeArtSource table;
    table.addText ("common_json", commonManifestJson);

    for (const auto* name : { "knob", "toggle", "button", "lamp", "bezel", "glyphs", "panel", "lettering",
                              "selector", "backdrop" })
        table.add (juce::String (name) + "_png", png);

    vx::ArtStore store (table.source());
    const auto set = store.makeArtSet();

    const std::pair<vx::ArtLayer*, const char*> standard[] = {
        { set.knob, "knob" }, { set.toggle, "toggle" }, { set.button, "button" }, { set.lamp, "lamp" },
        { set.bezel, "bezel" }, { set.glyphs, "glyphs" }, { set.panel, "panel" }, { set.lettering, "lettering" },
        { set.selector, "selector" }
    };

    for (const auto& [layer, name] : standard)
        EXPECT_EQ (layer, store.findLayer (name)) << name;

    EXPECT_NE (set.knob, nullptr);
    EXPECT_EQ (set.store, &store);
    EXPECT_EQ (set.scale, 1.0f);
    EXPECT_EQ (set.findLayer ("backdrop"), store.findLayer ("backdrop"));
    EXPECT_EQ (set.manifest.frameCount ("lamp", 0), 3);

    const auto empty = vx::ArtStore (vx::ArtSource {}).makeArtSet();
    EXPECT_EQ (empty.knob, nullptr);
    EXPECT_EQ (empty.panel, nullptr);
}

// Only the 2x knob image was decoded, by imageForScale, so purge frees 368 x 368 pixels at 4 bytes
// each, 541696 bytes. The never-decoded 1x knob and lamp count nothing, a second purge finds
// nothing, and the kept bytes let the image decode again.
TEST (ArtStore, PurgeReleasesDecodedPixelsAndKeepsLayersDrawable)
{
    FakeArtSource table;
    table.addImage ("knob1x_png", solidImage (184, 184, juce::Colours::red))
         .addImage ("knob2x_png", solidImage (368, 368, juce::Colours::red))
         .addImage ("lamp1x_png", solidImage (126, 126, juce::Colours::red));

    vx::ArtStore store (table.source());
    ASSERT_TRUE (store.findLayer ("knob")->imageForScale (2.0f).isValid());

    EXPECT_EQ (store.purge(), (juce::int64) 368 * 368 * 4);
    EXPECT_EQ (store.purge(), 0);
    EXPECT_TRUE (store.findLayer ("knob")->entries[2].image.isNull());
    EXPECT_EQ (store.findLayer ("knob")->imageForScale (2.0f).getWidth(), 368);
}
