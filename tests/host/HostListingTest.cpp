// Our plug-in picked out of a host's listing by the identity the build gave it. JUCE's LV2 hosting
// lists every LV2 plug-in on the machine, and the host tests' ~/.lv2 holds another maker's, listed
// before ours: a bundle that is not ours, or a bundle the host may swap for another copy of ours, is
// refused with a message naming what was looked for and what the host listed.

#include "harness/ZorbelIdentity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

const zorbel::host::PluginIdentity otherMaker { OTHER_MAKER_GAIN_URI, "Other Maker Gain", "Other Maker" };

struct Pick
{
    const char* what;
    const char* bundle;
    zorbel::host::PluginIdentity identity;
    bool loads;
    std::vector<juce::String> refusalNames; // what a refusal must name
};

#if JUCE_LINUX || JUCE_BSD
// The home the host reads ~/.lv2 from, for one test: a folder of its own that is removed again.
class ScopedHome
{
public:
    ScopedHome()
        : previous (std::getenv ("HOME")),
          folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("host-home", ""))
    {
        folder.getChildFile (".lv2").createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File lv2() const { return folder.getChildFile (".lv2"); }

private:
    juce::String previous;
    juce::File folder;
};
#endif
} // namespace

// The fault the other tests guard against is there to be made: the other maker's plug-in comes
// first in JUCE's listing of the folder that holds ours.
TEST (HostListing, ListsTheOtherMakersPluginBeforeOurs)
{
    juce::LV2PluginFormat format;
    const auto folder = juce::File (ZORBEL_LV2_BUNDLE).getParentDirectory().getFullPathName();
    const auto listed = format.searchPathsForPlugins (juce::FileSearchPath (folder), false, false);

    const auto other = listed.indexOf (OTHER_MAKER_GAIN_URI);
    const auto ours = listed.indexOf (ZORBEL_LV2_URI);
    ASSERT_GE (other, 0) << listed.joinIntoString (", ").toStdString();
    ASSERT_GE (ours, 0) << listed.joinIntoString (", ").toStdString();
    EXPECT_LT (other, ours) << listed.joinIntoString (", ").toStdString();
}

TEST (HostListing, LoadsThePluginItIsAskedForAndRefusesAnyOther)
{
    const auto ours = zorbel::host::zorbelIdentity();
    const Pick picks[] = {
        { "our LV2", ZORBEL_LV2_BUNDLE, ours, true, {} },
        { "our VST3", ZORBEL_VST3_BUNDLE, ours, true, {} },
        { "the other maker's LV2 from the host's own ~/.lv2", OTHER_MAKER_GAIN_BUNDLE, otherMaker, true, {} },
        { "the other maker's LV2 bundle given as ours", OTHER_MAKER_GAIN_BUNDLE, ours, false,
          { ZORBEL_LV2_URI, OTHER_MAKER_GAIN_URI } },
        { "our VST3 bundle given as the other maker's", ZORBEL_VST3_BUNDLE, otherMaker, false,
          { "\"Other Maker Gain\" by \"Other Maker\"", "\"Zorbel\" by \"Fallowmere Audio\"" } },
    };

    for (const auto& pick : picks)
    {
        SCOPED_TRACE (pick.what);
        zorbel::host::PluginRenderer renderer;
        juce::String error;
        const auto instance = renderer.load (juce::File (pick.bundle), pick.identity, rate, blockSize, error);

        if (! pick.loads)
        {
            EXPECT_EQ (instance.get(), nullptr) << "loaded " << instance->getName();
            for (const auto& name : pick.refusalNames)
                EXPECT_TRUE (error.contains (name)) << error << "\ndoes not name " << name;
            continue;
        }

        ASSERT_NE (instance, nullptr) << error;
        const auto description = instance->getPluginDescription();
        EXPECT_EQ (description.name, pick.identity.name);
        EXPECT_EQ (description.manufacturerName, pick.identity.manufacturer);
        if (description.pluginFormatName == "LV2")
        {
            EXPECT_EQ (description.fileOrIdentifier, pick.identity.lv2Uri);
        }
    }
}

#if JUCE_LINUX || JUCE_BSD
// A copy of our bundle in the host's own ~/.lv2 may be the one the host loads, whichever bundle the
// test names: the renderer refuses rather than test a stale install.
TEST (HostListing, RefusesOurLv2WhileTheHostsOwnFoldersHoldAnotherCopy)
{
    const ScopedHome home;
    const juce::File bundle (ZORBEL_LV2_BUNDLE);
    ASSERT_TRUE (bundle.createSymbolicLink (home.lv2().getChildFile (bundle.getFileName()), false));

    zorbel::host::PluginRenderer renderer;
    juce::String error;
    const auto instance = renderer.load (bundle, zorbel::host::zorbelIdentity(), rate, blockSize, error);
    EXPECT_EQ (instance.get(), nullptr);
    EXPECT_TRUE (error.contains (ZORBEL_LV2_URI)) << error;
    EXPECT_TRUE (error.contains (bundle.getFullPathName())) << error;
}
#endif
