// Parameters as hosts drive them: random values at random times, automation every 32 samples, and
// text conversions that read back what they set.

#include "host/HostedFormat.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int automationStep = 32;
// Upper bound on the output peak for the sine input, whatever the parameter values.
constexpr float loudestOutput = 4.0f;

class HostParameters : public HostedFormatTest {};

// Looks up the three parameters by name; one that is not found is added as nullptr, which the
// tests assert against.
juce::Array<juce::AudioProcessorParameter*> ourParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> parameters;
    for (const auto* name : { "Octave", "Mode", "On" })
        parameters.add (zorbel::host::PluginRenderer::findParameter (instance, name));
    return parameters;
}
} // namespace

TEST_P (HostParameters, RandomValuesAndAutomationKeepTheOutputClean)
{
    struct Case { const char* name; std::vector<int> blockSizes; int step; };
    const Case cases[] = { { "automation every 32 samples", { automationStep }, automationStep },
                           { "random values, varying blocks", { 1, 100, 512, 37, 5 }, 0 } };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        auto instance = load (rate, blockSize);
        ASSERT_NE (instance, nullptr);
        const auto parameters = ourParameters (*instance);
        ASSERT_FALSE (parameters.contains (nullptr));

        juce::Random random (42);
        auto buffer = sine (2, (int) rate, rate);
        // The callback gets a block's start sample; with 32-sample blocks every start is a
        // multiple of 32, so the sweep runs on each block.
        process (*instance, buffer, test.blockSizes, [&] (int start)
        {
            // A fixed step sweeps every parameter at once; otherwise one at a time, now and then.
            if (test.step > 0 && start % test.step == 0)
            {
                for (auto* parameter : parameters)
                    parameter->setValueNotifyingHost (random.nextFloat());
            }
            else if (random.nextInt (4) == 0)
            {
                // About one callback in four, on average, changes one randomly chosen parameter.
                parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
            }
        });

        EXPECT_EQ (countUnclean (buffer), 0);
        EXPECT_LT (buffer.getMagnitude (0, buffer.getNumSamples()), loudestOutput);
    }
}

TEST_P (HostParameters, EveryValueReadsBackAsSetAndThroughItsText)
{
    auto instance = load (rate, blockSize);
    ASSERT_NE (instance, nullptr);
    for (auto* parameter : ourParameters (*instance))
    {
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (parameter->getName (64));
        // Capped at 101 values, so a continuous parameter is tried at 0, 0.01, ... 1, and a
        // two-value parameter at 0 and 1.
        const auto steps = juce::jmin (parameter->getNumSteps(), 101);
        for (int step = 0; step < steps; ++step)
        {
            // With 101 steps, step 25 gives 25 / 100 = 0.25.
            const auto value = (float) step / (float) (steps - 1);
            parameter->setValueNotifyingHost (value);
            // One block lets the plug-in take in the new value before its current text is read
            // back.
            runOneBlock (*instance);

            const auto text = parameter->getText (value, 64);
            // The text for the value just set must match the text the parameter now reports for
            // itself.
            EXPECT_EQ (parameter->getCurrentValueAsText(), text);
            // Converting the text back must land within 1e-3 of the stored value, which allows for
            // rounding in the displayed text.
            EXPECT_NEAR (parameter->getValueForText (text), parameter->getValue(), 1.0e-3f) << text;
        }
    }
}

TEST_P (HostParameters, NamesEachValueOfModeAndOnAndTakesTheNamesBack)
{
    struct Case { const char* parameter; std::vector<juce::String> names; };
    const Case cases[] = { { "Mode", { "Up", "Down", "Full" } }, { "On", { "Off", "On" } } };

    auto instance = load (rate, blockSize);
    ASSERT_NE (instance, nullptr);
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.parameter);
        auto* parameter = zorbel::host::PluginRenderer::findParameter (*instance, test.parameter);
        ASSERT_NE (parameter, nullptr);
        ASSERT_EQ (parameter->getNumSteps(), (int) test.names.size());

        // Each name chosen from another value, so that a name the host does not know shows.
        const auto last = (float) (test.names.size() - 1);
        for (size_t index = 0; index < test.names.size(); ++index)
        {
            const auto& name = test.names[index];
            const auto value = (float) index / last;
            EXPECT_EQ (parameter->getText (value, 64), name);
            EXPECT_NEAR (parameter->getValueForText (name), value, 1.0e-6f) << name;

            // Moves to the next value, wrapping round: for Mode at index 2 this sets 0, so setting
            // the name as text must really change the value.
            parameter->setValueNotifyingHost ((float) ((index + 1) % test.names.size()) / last);
            runOneBlock (*instance);
            // Sets the value through its name, as a host that automates by text does, then
            // processes a block before reading it back.
            ASSERT_TRUE (zorbel::host::PluginRenderer::setParameterText (*instance, test.parameter, name));
            runOneBlock (*instance);
            EXPECT_EQ (parameter->getCurrentValueAsText(), name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostParameters, ::testing::ValuesIn (hostedFormats()), hostedFormatName);
