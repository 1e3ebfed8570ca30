/*
 * Tests vx::ArtStoreCache::getShared, which gives every caller the same cache while any shared
 * pointer to it lives and makes a new one once all are gone. It also tests getStore, which keeps
 * one store per source name table. Decoded images belong to the cache's stores, so they are
 * released with the last holder, and a rebuilt cache decodes afresh.
 */
#include "kit/ArtStoreCache.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

namespace
{
    void addKnob (FakeArtSource& table)
    {
        table.addImage ("knob1x_png", solidImage (4, 4, juce::Colours::red));
    }
} // namespace

TEST (ArtStoreCache, HoldersShareOneCacheWhileAnyLives)
{
    auto first = vx::ArtStoreCache::getShared();
    auto second = vx::ArtStoreCache::getShared();
    EXPECT_EQ (first, second);

    std::weak_ptr<vx::ArtStoreCache> watch = first;
    first.reset();
    // Dropping one holder keeps the cache alive for the other; the weak pointer only watches it.
    EXPECT_FALSE (watch.expired());

    second.reset();
    EXPECT_TRUE (watch.expired());

    auto fresh = vx::ArtStoreCache::getShared();
    EXPECT_NE (fresh, nullptr);
    // A use count of 1 shows nothing but the caller holds a strong reference.
    EXPECT_EQ (fresh.use_count(), 1);
}

TEST (ArtStoreCache, OneStorePerNameTable)
{
    FakeArtSource tableA, tableB;
    addKnob (tableA);
    addKnob (tableB);
    tableB.addImage ("lamp1x_png", solidImage (4, 4, juce::Colours::blue));

    auto cache = vx::ArtStoreCache::getShared();
    auto* storeA = cache->getStore (tableA.source());
    auto* storeB = cache->getStore (tableB.source());

    ASSERT_NE (storeA, nullptr);
    ASSERT_NE (storeB, nullptr);
    EXPECT_NE (storeA, storeB);
    EXPECT_EQ (cache->getStore (tableA.source()), storeA);
    EXPECT_EQ (storeB->findLayer ("lamp") != nullptr, true);
    EXPECT_EQ (storeA->findLayer ("lamp"), nullptr);

    // The name table's address is the key: a source with the same table gets the first store.
    auto reduced = tableA.source();
    reduced.count = 0;
    reduced.getNamedResource = nullptr;
    EXPECT_EQ (cache->getStore (reduced), storeA);

    // A default source with no table still gets a store.
    EXPECT_NE (cache->getStore (vx::ArtSource {}), nullptr);
}

TEST (ArtStoreCache, DecodedArtLivesWithTheLastHolder)
{
    FakeArtSource table;
    addKnob (table);

    auto firstEditor = vx::ArtStoreCache::getShared();
    auto secondEditor = vx::ArtStoreCache::getShared();

    auto* store = firstEditor->getStore (table.source());
    const auto decoded = store->findLayer ("knob")->imageForScale (1.0f);
    ASSERT_TRUE (decoded.isValid());
    // The layer's cached entry and the local copy share the image.
    EXPECT_EQ (decoded.getReferenceCount(), 2);

    firstEditor.reset();
    EXPECT_EQ (secondEditor->getStore (table.source()), store);
    // With one holder left, the same store and its decoded image remain.
    EXPECT_EQ (store->findLayer ("knob")->entries[1].image.getPixelData(), decoded.getPixelData());

    secondEditor.reset();
    // Only the local copy still references the image, so the store went with the last holder.
    EXPECT_EQ (decoded.getReferenceCount(), 1);

    auto nextEditor = vx::ArtStoreCache::getShared();
    auto* rebuilt = nextEditor->getStore (table.source());
    auto* knob = rebuilt->findLayer ("knob");
    ASSERT_NE (knob, nullptr);
    // The rebuilt store starts undecoded and decodes its own new pixel data.
    EXPECT_TRUE (knob->entries[1].image.isNull());
    EXPECT_TRUE (knob->imageForScale (1.0f).isValid());
    EXPECT_NE (knob->entries[1].image.getPixelData(), decoded.getPixelData());
}
