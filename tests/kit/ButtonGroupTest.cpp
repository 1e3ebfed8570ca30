/*
 * Exercises vx::ButtonGroup, which turns one discrete parameter of an AudioProcessorValueTreeState
 * into a row or column of toggling radio buttons and keeps the buttons and the parameter in step
 * both ways. ChoiceTree supplies parameters of different shapes. The helpers read the toggle
 * states in button order, click through mouseDown and mouseUp, and read the parameter-index
 * property. Each group takes a fresh radio id from a shared counter, so the tests compare ids only
 * against the first group they build.
 */
#include "kit/ButtonGroup.h"
#include "kit/ControlParameterIndex.h"
#include "kit/RadioGroupIdCounter.h"
#include "support/KitTestProcessor.h"
#include "support/MouseEvents.h"

#include "StripArt.h"

#include <gtest/gtest.h>

namespace
{
    // A discrete parameter with exactly one value, which a choice parameter can't be.
    class SingleValueParameter : public juce::RangedAudioParameter
    {
    public:
        // With one step and one value string, this parameter gives a group of a single button; it
        // ignores writes and always reads 0.
        SingleValueParameter() : juce::RangedAudioParameter (juce::ParameterID { "solo", 1 }, "Solo") {}

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
        float getValue() const override { return 0.0f; }
        void setValue (float) override {}
        float getDefaultValue() const override { return 0.0f; }
        float getValueForText (const juce::String&) const override { return 0.0f; }
        bool isDiscrete() const override { return true; }
        int getNumSteps() const override { return 1; }
        juce::StringArray getAllValueStrings() const override { return { "Only" }; }

    private:
        juce::NormalisableRange<float> range { 0.0f, 1.0f };
    };

    // A discrete parameter whose values are 1, 2 and 3 rather than choice indices.
    class StepParameter : public juce::RangedAudioParameter
    {
    public:
        // Its range runs from 1 to 3 in steps of 1, so a normalised 0, 0.5 or 1 means 1, 2 or 3.
        // getText shows that rounded real value, which becomes the button text.
        StepParameter() : juce::RangedAudioParameter (juce::ParameterID { "step", 1 }, "Step") {}

        const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
        float getValue() const override { return value; }
        void setValue (float newValue) override { value = newValue; }
        float getDefaultValue() const override { return 0.0f; }
        // Parses the text as a real value and normalises it, so "2" gives 0.5.
        float getValueForText (const juce::String& text) const override { return convertTo0to1 (text.getFloatValue()); }
        juce::String getText (float normalised, int) const override { return juce::String (juce::roundToInt (convertFrom0to1 (normalised))); }
        bool isDiscrete() const override { return true; }
        int getNumSteps() const override { return 3; }

    private:
        juce::NormalisableRange<float> range { 1.0f, 3.0f, 1.0f };
        // Starts at normalised 0, which is the value 1, so a new group lights its first button.
        float value = 0.0f;
    };

    // A tree whose choices sit at indices above 0: "gain" 0, "mode" 1 (Up, Down, Full; Down),
    // "pair" 2 (Left, Right), "solo" 3, "step" 4 (1 to 3, discrete), "count" 5 (1 to 3, JUCE's
    // integer parameter, which JUCE 7 doesn't mark discrete). Any processor can host it; JUCE's
    // graph needs no code.
    struct ChoiceTree
    {
        // Parameters get their indices from the order they are added here, which is why the mode
        // group carries index 1.
        static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain", 0.0f, 1.0f, 0.5f));
            layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                                      juce::StringArray { "Up", "Down", "Full" }, 1));
            layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "pair", 1 }, "Pair",
                                                                      juce::StringArray { "Left", "Right" }, 0));
            layout.add (std::make_unique<SingleValueParameter>());
            layout.add (std::make_unique<StepParameter>());
            layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "count", 1 }, "Count", 1, 3, 1));
            return layout;
        }

        juce::AudioProcessorGraph processor;
        // There is no undo manager; the graph above serves only as the processor the state needs.
        juce::AudioProcessorValueTreeState state { processor, nullptr, "STATE", createLayout() };
    };

    std::vector<bool> toggleStates (const vx::ButtonGroup& group)
    {
        std::vector<bool> states;

        for (int i = 0; i < group.getNumButtons(); ++i)
            states.push_back (group.getButton (i)->getToggleState());

        return states;
    }

    // A left click as the button receives it: press, then release. The mouse callbacks are
    // public on the component, where the mouse delivers them.
    void click (juce::Component& button)
    {
        // Pressing and releasing at the centre keeps both events inside the button, so the release
        // counts as a click.
        const auto centre = button.getLocalBounds().getCentre().toFloat();
        button.mouseDown (leftMouseEvent (button, centre, centre));
        button.mouseUp (leftMouseEvent (button, centre, centre));
    }

    juce::var parameterIndexOf (juce::Component& component)
    {
        // Reads a void var when the component has no index property.
        return component.getProperties()[vx::controlParameterIndexProperty()];
    }
} // namespace

TEST (ButtonGroup, BuildsOneRadioButtonPerChoice)
{
    ChoiceTree tree;
    vx::ButtonGroup group (tree.state, "mode", "Mode");

    EXPECT_EQ (group.getTitle(), "Mode");
    EXPECT_EQ (group.getDescription(), "Mode");
    EXPECT_TRUE (group.isFocusContainer());
    // The group carries mode's index, 1, as a property; the buttons inside it carry none.
    EXPECT_EQ (parameterIndexOf (group), juce::var (1));

    const juce::StringArray choices { "Up", "Down", "Full" };
    ASSERT_EQ (group.getNumButtons(), choices.size());

    for (int i = 0; i < choices.size(); ++i)
    {
        auto* button = group.getButton (i);
        SCOPED_TRACE (choices[i]);
        EXPECT_EQ (button->getButtonText(), choices[i]);
        EXPECT_EQ (button->getTitle(), choices[i]);
        EXPECT_EQ (button->getDescription(), "Mode: " + choices[i]);
        EXPECT_EQ (button->getParentComponent(), &group);
        EXPECT_TRUE (button->isVisible());
        EXPECT_TRUE (button->getClickingTogglesState());
        // All buttons of one group share its single radio id, which makes them exclusive.
        EXPECT_EQ (button->getRadioGroupId(), group.getButton (0)->getRadioGroupId());
        EXPECT_FALSE (button->getProperties().contains (vx::controlParameterIndexProperty()));
    }
}

TEST (ButtonGroup, EachGroupTakesTheNextRadioIdAndAMissingParameterTakesNone)
{
    ChoiceTree tree;
    vx::ButtonGroup first (tree.state, "mode", "Mode");
    vx::ButtonGroup second (tree.state, "pair", "Pair");
    vx::ButtonGroup missing (tree.state, "nowhere", "Nowhere");

    const auto firstId = first.getButton (0)->getRadioGroupId();
    EXPECT_GE (firstId, vx::RadioGroupIdCounter::firstId);
    EXPECT_EQ (second.getButton (0)->getRadioGroupId(), firstId + 1);
    // Three groups were built, but the next id is only two past the first, so the group with no
    // parameter drew no id.
    EXPECT_EQ (vx::nextRadioGroupId(), firstId + 2);

    // An unknown parameter id yields an empty group that still takes a title, a size and help
    // text.
    EXPECT_EQ (missing.getNumButtons(), 0);
    EXPECT_FALSE (missing.getProperties().contains (vx::controlParameterIndexProperty()));
    EXPECT_EQ (missing.getTitle(), "Nowhere");
    missing.setSize (100, 30);
    missing.setHelpText ("Nothing here");

    // Clicking one group leaves the other's choice alone.
    click (*second.getButton (1));
    // The first group still shows mode's default, Down, after the click on the other group.
    EXPECT_EQ (toggleStates (first), (std::vector<bool> { false, true, false }));
    EXPECT_EQ (toggleStates (second), (std::vector<bool> { false, true }));
}

TEST (ButtonGroup, ConnectsTheEdgesBetweenNeighbours)
{
    constexpr int left = juce::Button::ConnectedOnLeft;
    constexpr int right = juce::Button::ConnectedOnRight;

    struct Case { const char* parameterID; std::vector<int> edges; };
    // A single button has no joined edges. With more, the first joins on its right, the last on
    // its left, and any between join on both.
    const Case cases[] {
        { "solo", { 0 } },
        { "pair", { right, left } },
        { "mode", { right, left | right, left } },
    };

    ChoiceTree tree;

    for (const auto& c : cases)
    {
        // Each pass builds a new group on the same tree, taking a new radio id each time.
        vx::ButtonGroup group (tree.state, c.parameterID, "Group");
        ASSERT_EQ ((size_t) group.getNumButtons(), c.edges.size());

        for (int i = 0; i < group.getNumButtons(); ++i)
            EXPECT_EQ (group.getButton (i)->getConnectedEdgeFlags(), c.edges[(size_t) i]) << c.parameterID << " " << i;
    }
}

// Button edges sit at i x size / 3, rounded down. On 100 pixels they fall at 0, 33, 66 and 100,
// giving widths 33, 33 and 34; on 2 pixels they fall at 0, 0, 1 and 2, giving widths 0, 1 and 1. A
// box taller than it is wide stacks the buttons even without setVertical.
TEST (ButtonGroup, LeavesTheRoundingLeftoversToTheLaterButtons)
{
    struct Case { int width, height; bool vertical; std::vector<juce::Rectangle<int>> bounds; };
    const Case cases[] {
        { 100, 30, false, { { 0, 0, 33, 30 }, { 33, 0, 33, 30 }, { 66, 0, 34, 30 } } },
        { 30, 100, false, { { 0, 0, 30, 33 }, { 0, 33, 30, 33 }, { 0, 66, 30, 34 } } },
        { 100, 30, true,  { { 0, 0, 100, 10 }, { 0, 10, 100, 10 }, { 0, 20, 100, 10 } } },
        { 31, 31, false,  { { 0, 0, 10, 31 }, { 10, 0, 10, 31 }, { 20, 0, 11, 31 } } },
        { 2, 1, false,    { { 0, 0, 0, 1 }, { 0, 0, 1, 1 }, { 1, 0, 1, 1 } } },
    };

    ChoiceTree tree;

    for (const auto& c : cases)
    {
        vx::ButtonGroup group (tree.state, "mode", "Mode");
        // setVertical comes before setSize here, so the resize itself lays the buttons out.
        group.setVertical (c.vertical);
        group.setSize (c.width, c.height);

        for (int i = 0; i < group.getNumButtons(); ++i)
            EXPECT_EQ (group.getButton (i)->getBounds(), c.bounds[(size_t) i])
                << c.width << " x " << c.height << (c.vertical ? " vertical" : "") << ", button " << i;
    }
}

TEST (ButtonGroup, SetVerticalLaysTheButtonsOutAgainAtOnce)
{
    ChoiceTree tree;
    vx::ButtonGroup group (tree.state, "pair", "Pair");
    group.setSize (100, 30);
    EXPECT_EQ (group.getButton (1)->getBounds(), juce::Rectangle<int> (50, 0, 50, 30));

    // No resize follows, yet the two halves change from 50-pixel columns to 15-pixel rows at once.
    group.setVertical (true);
    EXPECT_EQ (group.getButton (1)->getBounds(), juce::Rectangle<int> (0, 15, 100, 15));
}

TEST (ButtonGroup, FollowsTheParameterAndClicksAsOneGesture)
{
    ChoiceTree tree;
    auto* mode = tree.state.getParameter ("mode");
    vx::ButtonGroup group (tree.state, "mode", "Mode");
    group.setSize (90, 30);

    // Built at the default, Down.
    EXPECT_EQ (toggleStates (group), (std::vector<bool> { false, true, false }));

    // The recorder is attached after the group is built, so it counts only what the clicks and the
    // automation below send.
    ParameterRecorder host (*mode);
    click (*group.getButton (2));

    EXPECT_EQ (toggleStates (group), (std::vector<bool> { false, false, true }));
    // Full is choice index 2; of three choices, that is normalised 2 / 2 = 1.0, the one value the
    // host hears.
    EXPECT_FLOAT_EQ (mode->convertFrom0to1 (mode->getValue()), 2.0f);
    EXPECT_EQ (host.values, std::vector<float> { 1.0f });
    EXPECT_EQ (host.gestureStarts, 1);
    EXPECT_EQ (host.gestureEnds, 1);

    // The same choice again is no change, so the host hears nothing.
    click (*group.getButton (2));
    EXPECT_EQ (host.values.size(), 1u);
    EXPECT_EQ (host.gestureStarts, 1);
    // The button stays on rather than toggling off.
    EXPECT_EQ (toggleStates (group), (std::vector<bool> { false, false, true }));

    // Automation moves the buttons without any gesture of theirs.
    mode->setValueNotifyingHost (mode->convertTo0to1 (0.0f));
    EXPECT_EQ (toggleStates (group), (std::vector<bool> { true, false, false }));
    // The recorder hears the automated value itself, making two values, while the group opens no
    // gesture of its own.
    EXPECT_EQ (host.values.size(), 2u);
    EXPECT_EQ (host.gestureStarts, 1);
    EXPECT_EQ (host.gestureEnds, 1);
}

TEST (ButtonGroup, MapsValuesThatAreNotChoiceIndicesThroughTheParameter)
{
    // step is the custom discrete parameter and count is JUCE's integer one; both range from 1 to
    // 3, so their choices can't be read as indices from 0.
    for (const auto* id : { "step", "count" })
    {
        SCOPED_TRACE (id);
        ChoiceTree tree;
        auto* parameter = tree.state.getParameter (id);
        vx::ButtonGroup group (tree.state, id, "Step");
        group.setSize (90, 30);

        // Three buttons come from the value range 1 to 3, and each button's text is the
        // parameter's own text for its value.
        ASSERT_EQ (group.getNumButtons(), 3);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (group.getButton (i)->getButtonText(), juce::String (i + 1));

        EXPECT_EQ (toggleStates (group), (std::vector<bool> { true, false, false }));

        // The value 2 normalises to 0.5 and lights the second button.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (2.0f));
        EXPECT_EQ (toggleStates (group), (std::vector<bool> { false, true, false }));

        parameter->setValueNotifyingHost (parameter->convertTo0to1 (3.0f));
        // From 3, clicking the first button writes the value 1 back through the parameter, not the
        // index 0.
        click (*group.getButton (0));
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), 1.0f);
        EXPECT_EQ (toggleStates (group), (std::vector<bool> { true, false, false }));
    }
}

TEST (ButtonGroup, StartsOnTheParametersCurrentChoice)
{
    ChoiceTree tree;
    auto* pair = tree.state.getParameter ("pair");
    // Normalised 1.0 is Right, set before the group exists, so the constructor must read the
    // current value.
    pair->setValueNotifyingHost (1.0f);

    vx::ButtonGroup group (tree.state, "pair", "Pair");
    EXPECT_EQ (toggleStates (group), (std::vector<bool> { false, true }));
}

TEST (ButtonGroup, PassesArtAndHelpTextToEveryButton)
{
    striptest::StripArt art;
    art.layer ("button", { striptest::red, striptest::green });

    ChoiceTree tree;
    vx::ButtonGroup group (tree.state, "mode", "Mode");
    // setArt and setHelpText pass straight through to every button made earlier.
    group.setArt (&art.artSet());
    group.setHelpText ("Picks the voice");

    EXPECT_EQ (group.getHelpText(), "Picks the voice");

    for (int i = 0; i < group.getNumButtons(); ++i)
    {
        EXPECT_EQ (group.getButton (i)->art, &art.artSet());
        EXPECT_EQ (group.getButton (i)->getHelpText(), "Picks the voice");
    }
}
