/*
 * Tests vx::parseResourceName, which splits a generated resource name into a base, a scale and an
 * extension. Each case lists the expected outputs and return value. The untouched markers show
 * whether an output was written at all.
 */
#include "kit/ArtSource.h"

#include <gtest/gtest.h>

namespace
{
    struct NameCase
    {
        const char* resourceName;
        const char* base;
        int scale;
        const char* extension;
        bool parsed;
    };

    constexpr const char* untouched = "(untouched)";
    constexpr int untouchedScale = -7;

    // A scale suffix is read only for 1x to 3x with a lower-case x, with or without an underscore
    // before it. 4x, 2X, or a suffix that would leave nothing before it stays in the base at scale
    // 1. The extension is lower-cased. With nothing before the last underscore, or no underscore
    // at all, every output is left alone. An empty base left after removing a suffix is written
    // out but reported as false.
    const NameCase nameCases[] = {
        { "knob2x_png",           "knob",           2, "png",  true },
        { "knob_2x_png",          "knob",           2, "png",  true },
        { "footswitchDown1x_png", "footswitchDown", 1, "png",  true },
        { "logo3x_png",           "logo",           3, "png",  true },
        { "art_json",             "art",            1, "json", true },
        { "panel_PNG",            "panel",          1, "png",  true },
        { "knob4x_png",           "knob4x",         1, "png",  true },
        { "knob2X_png",           "knob2X",         1, "png",  true },
        { "2x_png",               "2x",             1, "png",  true },
        { "_2x_png",              "",               2, "png",  false },
        { "_png",                 untouched, untouchedScale, untouched, false },
        { "knob",                 untouched, untouchedScale, untouched, false },
        { "knob_",                "knob",           1, "",     true },
    };
} // namespace

TEST (ArtSource, ParsesGeneratedResourceNames)
{
    for (const auto& c : nameCases)
    {
        SCOPED_TRACE (c.resourceName);

        juce::String base { untouched }, extension { untouched };
        int scale = untouchedScale;

        EXPECT_EQ (vx::parseResourceName (c.resourceName, base, scale, extension), c.parsed);
        EXPECT_EQ (base, juce::String (c.base));
        EXPECT_EQ (scale, c.scale);
        EXPECT_EQ (extension, juce::String (c.extension));
    }
}
