// The built VST3 as a host sees it, through JUCE's own VST3 hosting.

#include "harness/ZorbelIdentity.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Holds one renderer, which load uses to bring up each instance from the built VST3 bundle.
class HostedPlugin : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = renderer.load (juce::File (ZORBEL_VST3_BUNDLE), zorbel::host::zorbelIdentity(), rate, blockSize, error);
        // EXPECT prints the loader's error, and null is still returned for the test's ASSERT_NE.
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    zorbel::host::PluginRenderer renderer;
};

// Returns "<missing>" when the parameter is not found, so the comparison fails instead of
// dereferencing null.
juce::String textOf (juce::AudioPluginInstance& instance, const char* name)
{
    auto* parameter = zorbel::host::PluginRenderer::findParameter (instance, name);
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String ("<missing>");
}
} // namespace

TEST_F (HostedPlugin, DescribesItselfAndItsParameters)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    const auto description = instance->getPluginDescription();
    EXPECT_EQ (description.name, "Zorbel");
    EXPECT_EQ (description.manufacturerName, "Fallowmere Audio");
    EXPECT_EQ (description.version, "0.1.0");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_TRUE (instance->hasEditor());

    const auto& parameters = instance->getParameters();
    // ASSERT guards the indexing of parameters 0 to 2 below.
    ASSERT_GE (parameters.size(), 3);
    struct Expected { const char* name; float normalisedDefault; const char* text; };
    // Each default is checked against both getDefaultValue and getValue, so a fresh instance must
    // sit at its default.
    const Expected expected[] = { { "Octave", 0.5f, "5.0" }, { "Mode", 0.5f, "Down" }, { "On", 1.0f, "On" } };
    for (int i = 0; i < 3; ++i)
    {
        // 64 is the longest name the host asks for.
        EXPECT_EQ (parameters[i]->getName (64), expected[i].name);
        EXPECT_FLOAT_EQ (parameters[i]->getDefaultValue(), expected[i].normalisedDefault);
        EXPECT_FLOAT_EQ (parameters[i]->getValue(), expected[i].normalisedDefault);
        EXPECT_EQ (parameters[i]->getCurrentValueAsText(), expected[i].text);
    }
}

TEST_F (HostedPlugin, StateRoundTripsThroughTheHost)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    ASSERT_TRUE (zorbel::host::PluginRenderer::setParameterText (*source, "Octave", "7.5"));
    ASSERT_TRUE (zorbel::host::PluginRenderer::setParameterText (*source, "Mode", "Full"));
    ASSERT_TRUE (zorbel::host::PluginRenderer::setParameterText (*source, "On", "Off"));

    // Parameter changes reach a VST3 plug-in with the next block, as in a running host.
    juce::AudioBuffer<float> silence (2, blockSize);
    silence.clear();
    juce::MidiBuffer midi;
    // One block of silence delivers the three changes before the save is taken.
    source->processBlock (silence, midi);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto target = load();
    ASSERT_NE (target, nullptr);
    // The target starts at the default, so any change seen afterwards comes from the restore.
    EXPECT_EQ (textOf (*target, "Octave"), "5.0");
    target->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (textOf (*target, "Octave"), "7.5");
    EXPECT_EQ (textOf (*target, "Mode"), "Full");
    EXPECT_EQ (textOf (*target, "On"), "Off");
}

TEST_F (HostedPlugin, OpensThePedalFace)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    // The unique_ptr owns the editor and deletes it when the test ends.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    // The face keeps its design proportions (960 x 854) at whatever size the display allows.
    constexpr int designWidth = 960, designHeight = 854;
    EXPECT_GE (editor->getWidth(), designWidth);
    // 854 / 960 is about 0.8896; the editor's height-to-width ratio must be within 0.01 of it.
    EXPECT_NEAR ((double) editor->getHeight() / editor->getWidth(), (double) designHeight / designWidth, 0.01);

    // On screen as in a host's window; deleting it takes it off again, plug-in view first.
    editor->setVisible (true);
    // 0 asks for a window with no style flags.
    editor->addToDesktop (0);
    EXPECT_TRUE (editor->isShowing());
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Created after gtest's setup and alive through RUN_ALL_TESTS, so JUCE's GUI and message
    // system exist for every test.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
