/*
 * Tests vx::ArtManifest, which parses JSON documents, keeps only those whose top level is an
 * object, and answers dotted-path lookups. Later documents override earlier ones leaf by leaf. The
 * typed readers built on lookup, covering frame counts, layout rectangles, knob angles, glyph
 * order and design size, each take a fallback for values that are missing or malformed. The
 * helpers add a string by its UTF-8 byte length and build a manifest from several documents in
 * order.
 */
#include "kit/ArtManifest.h"

#include "FakeArtSource.h"

#include <gtest/gtest.h>

namespace
{
    void addJson (vx::ArtManifest& manifest, const juce::String& json)
    {
        // Passes the UTF-8 byte count, since addDocument reads exactly that many bytes.
        manifest.addDocument (json.toRawUTF8(), (int) json.getNumBytesAsUTF8());
    }

    vx::ArtManifest manifestOf (std::initializer_list<const char*> documents)
    {
        vx::ArtManifest manifest;

        for (const auto* json : documents)
            addJson (manifest, json);

        return manifest;
    }

    // knobRange returns radians, so expected degrees are converted with this factor.
    constexpr float degreesToRadians = (float) (juce::MathConstants<double>::pi / 180.0);
} // namespace

TEST (ArtManifest, AddsOnlyObjectDocuments)
{
    vx::ArtManifest manifest;
    // Arrays, numbers, strings, truncated or invalid JSON, null and empty text are all dropped
    // without error.
    const char* const notManifests[] = { "[1, 2, 3]", "42", "\"text\"", "{ \"a\": ", "not json", "null", "" };

    for (const auto* text : notManifests)
    {
        addJson (manifest, text);
        EXPECT_TRUE (manifest.documents.empty()) << text;
    }

    // A null pointer or a zero length is ignored as well.
    manifest.addDocument (nullptr, 10);
    manifest.addDocument ("{}", 0);
    EXPECT_TRUE (manifest.documents.empty());

    addJson (manifest, "{ \"a\": 1 }");
    ASSERT_EQ (manifest.documents.size(), 1u);
    EXPECT_EQ ((int) manifest.lookup ("a"), 1);
}

TEST (ArtManifest, ReadsOnlyTheGivenLength)
{
    vx::ArtManifest manifest;
    const char text[] = "{ \"a\": 1 }garbage after the object";
    // The 10 bytes cover exactly the object, so the trailing text is never parsed.
    manifest.addDocument (text, 10);
    EXPECT_EQ (manifest.documents.size(), 1u);
}

TEST (ArtManifest, AcceptsAByteOrderMark)
{
    const char withMark[] = "\xEF\xBB\xBF{ \"frames\": { \"knob\": 5 } }";
    const char markOnly[] = "\xEF\xBB\xBF";
    vx::ArtManifest manifest;

    // A byte order mark with nothing after it leaves no document.
    manifest.addDocument (markOnly, (int) sizeof (markOnly) - 1);
    EXPECT_TRUE (manifest.documents.empty());

    manifest.addDocument (withMark, (int) sizeof (withMark) - 1);
    ASSERT_EQ (manifest.documents.size(), 1u);
    EXPECT_EQ (manifest.frameCount ("knob", 1), 5);
}

TEST (ArtManifest, LaterDocumentsOverrideLeafByLeaf)
{
    auto manifest = manifestOf ({ commonManifestJson });
    // The common manifest alone yields -150 to 150 degrees.
    EXPECT_EQ (manifest.knobRange ({ 0.0f, 0.0f }),
               std::make_pair (-150.0f * degreesToRadians, 150.0f * degreesToRadians));

    // Only startDegrees is overridden; endDegrees still comes from the earlier document.
    addJson (manifest, R"({ "knob": { "startDegrees": -120 } })");
    EXPECT_EQ ((int) manifest.lookup ("knob.startDegrees"), -120);
    EXPECT_EQ ((int) manifest.lookup ("knob.endDegrees"), 150);
    EXPECT_EQ (manifest.knobRange ({ 0.0f, 0.0f }),
               std::make_pair (-120.0f * degreesToRadians, 150.0f * degreesToRadians));
}

TEST (ArtManifest, NullCountsAsAbsent)
{
    // An explicit null does not hide an earlier value, so toggle still reads 2. A key that is only
    // ever null reads as void and falls back.
    const auto manifest = manifestOf ({ commonManifestJson, R"({ "frames": { "toggle": null, "mystery": null } })" });
    EXPECT_EQ (manifest.frameCount ("toggle", 9), 2);
    EXPECT_EQ (manifest.frameCount ("mystery", 9), 9);
    EXPECT_TRUE (manifest.lookup ("frames.mystery").isVoid());
}

TEST (ArtManifest, PathsEndingAtObjectsAreNotMerged)
{
    const auto manifest = manifestOf ({ R"({ "layout": { "knob": [1, 2, 3, 4] } })",
                                        R"({ "layout": { "pedal": [5, 6, 7, 8] } })" });

    // A path ending at an object returns that object from the latest document holding it,
    // unmerged, so knob from the first document is absent.
    const auto layout = manifest.lookup ("layout");
    ASSERT_NE (layout.getDynamicObject(), nullptr);
    EXPECT_TRUE (layout.hasProperty ("pedal"));
    EXPECT_FALSE (layout.hasProperty ("knob"));

    // An empty path returns the last document's root. An empty segment or a numeric index into an
    // array gives void, as does any lookup in an empty manifest.
    EXPECT_EQ (manifest.lookup ("").getDynamicObject(), manifest.documents.back().getDynamicObject());
    EXPECT_TRUE (manifest.lookup ("layout..pedal").isVoid());
    EXPECT_TRUE (manifest.lookup ("layout.knob.0").isVoid());
    EXPECT_TRUE (vx::ArtManifest().lookup ("").isVoid());
}

TEST (ArtManifest, LayoutNeedsFourNumbers)
{
    // Only an array of at least four numbers counts, and extra elements are ignored. Three
    // elements, a string or an object fall back.
    const auto manifest = manifestOf ({ R"({ "layout": {
        "three": [1, 2, 3],
        "five": [10, 20.5, 30, 40, 99],
        "text": "10, 20, 30, 40",
        "object": { "x": 1 } } })" });

    const juce::Rectangle<float> fallback { 1.0f, 1.0f, 2.0f, 2.0f };

    EXPECT_EQ (manifest.layoutRect ("five", fallback), juce::Rectangle<float> (10.0f, 20.5f, 30.0f, 40.0f));
    EXPECT_TRUE (manifest.hasLayout ("five"));

    for (const auto* name : { "three", "text", "object", "missing" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (manifest.layoutRect (name, fallback), fallback);
        EXPECT_FALSE (manifest.hasLayout (name));
    }
}

TEST (ArtManifest, FrameCountBelowTwoIsOne)
{
    // Counts below 2 become 1, a whole-valued decimal reads as an int, and a missing key gives the
    // fallback.
    const auto manifest = manifestOf ({ R"({ "frames": { "zero": 0, "one": 1, "negative": -5, "three": 3, "decimal": 4.0 } })" });

    const std::pair<const char*, int> cases[] = {
        { "zero", 1 }, { "one", 1 }, { "negative", 1 }, { "three", 3 }, { "decimal", 4 }, { "missing", 7 }
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (manifest.frameCount (name, 7), expected) << name;
}

TEST (ArtManifest, KnobRangeNeedsBothAnglesAndNeverRunsBackwards)
{
    const std::pair<float, float> fallback { -1.0f, 5.0f };

    // An end before the start is raised to the start, so the range collapses to 90 degrees, half
    // pi in radians.
    const auto backwards = manifestOf ({ R"({ "knob": { "startDegrees": 90, "endDegrees": 30 } })" });
    EXPECT_EQ (backwards.knobRange (fallback), std::make_pair (90.0f * degreesToRadians, 90.0f * degreesToRadians));
    EXPECT_NEAR (backwards.knobRange (fallback).first, juce::MathConstants<float>::halfPi, 1.0e-6f);

    // Either angle missing, or no document at all, returns the fallback pair unchanged.
    EXPECT_EQ (manifestOf ({ R"({ "knob": { "startDegrees": 90 } })" }).knobRange (fallback), fallback);
    EXPECT_EQ (manifestOf ({ R"({ "knob": { "endDegrees": 90 } })" }).knobRange (fallback), fallback);
    EXPECT_EQ (manifestOf ({}).knobRange (fallback), fallback);
}

TEST (ArtManifest, GlyphOrderAndDesignSize)
{
    const auto common = manifestOf ({ commonManifestJson });
    EXPECT_EQ (common.glyphOrder ("x"), "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ (manifestOf ({}).glyphOrder ("x"), "x");

    // Design size needs both width and height; with only one of them, the fallback is returned.
    EXPECT_EQ (manifestOf ({ R"({ "design": { "width": 960, "height": 854 } })" }).designSize ({ 1, 2 }),
               std::make_pair (960, 854));
    EXPECT_EQ (manifestOf ({ R"({ "design": { "width": 960 } })" }).designSize ({ 1, 2 }), std::make_pair (1, 2));
}
