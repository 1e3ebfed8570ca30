#include "EditorTestSupport.h"

#include "editor/ZorbelEditor.h"
#include "kit/ControlParameterIndex.h"
#include "kit/Palette.h"
#include "processor/ZorbelProcessor.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <thread>

namespace
{
using IntRect = juce::Rectangle<int>;
using FloatRect = juce::Rectangle<float>;

const IntRect lampArea { 334, 473, 126, 126 };
const juce::Point<float> footswitchCentre { 403.0f, 648.0f };
// The footswitch below the lamp, which overlaps its top rows.
const IntRect footswitchBelowLamp { 338, 600, 130, 117 };

const juce::StringArray switchedOff { "begin on", "on Off", "end on" };
const juce::StringArray switchedOn { "begin on", "on On", "end on" };

class ZorbelEditorTest : public ::testing::Test
{
protected:
    ZorbelEditor::Footswitch& footswitch()
    {
        return *dynamic_cast<ZorbelEditor::Footswitch*> (editor->findChildWithID ("footswitch"));
    }

    ZorbelModeToggle& toggle() { return *dynamic_cast<ZorbelModeToggle*> (editor->findChildWithID ("modeSwitch")); }

    vx::Knob& knob()
    {
        for (auto* child : editor->getChildren())
            if (auto* k = dynamic_cast<vx::Knob*> (child))
                return *k;
        throw std::logic_error ("no knob");
    }

    void setOn (float normalised) { on.setValueNotifyingHost (normalised); }

    ZorbelProcessor processor;
    juce::RangedAudioParameter& on = *processor.apvts.getParameter ("on");
    HostGestureLog host { processor };
    std::unique_ptr<ZorbelEditor> editor = std::make_unique<ZorbelEditor> (processor);
};
} // namespace

TEST_F (ZorbelEditorTest, TheProcessorOpensThePedalFace)
{
    std::unique_ptr<juce::AudioProcessorEditor> opened { processor.createEditor() };
    auto* pedal = dynamic_cast<ZorbelEditor*> (opened.get());
    ASSERT_NE (pedal, nullptr);
    EXPECT_TRUE (pedal->hasArt());
    EXPECT_GE (pedal->getWidth(), 960);
    EXPECT_GE (pedal->getHeight(), 854);
}

TEST_F (ZorbelEditorTest, ControlsTellTheHostTheirParameter)
{
    EXPECT_EQ ((int) knob().getProperties()[vx::controlParameterIndexProperty()], 0);
    EXPECT_EQ ((int) toggle().getProperties()[vx::controlParameterIndexProperty()], 1);
    EXPECT_EQ ((int) footswitch().getProperties()[vx::controlParameterIndexProperty()], 2);
}

TEST_F (ZorbelEditorTest, ArtLayoutFollowsTheWindowSize)
{
    struct Case
    {
        int width, height;
        IntRect knob, toggle;
        FloatRect lever, wordUp, wordFull, wordDown;
        IntRect footswitch;
        FloatRect lamp;
    };

    const Case cases[] = {
        { 960, 854, { 551, 105, 196, 196 }, { 550, 379, 168, 140 },
          { 88, 4, 76, 132 }, { 50, 9, 42, 34 }, { 23, 44, 69, 33 }, { 4, 78, 88, 46 },
          { 338, 579, 130, 138 }, { 334, 473, 126, 126 } },
        // Scale 1.5: 568.5 and 868.5 round to the even neighbours.
        { 1440, 1281, { 830, 160, 288, 288 }, { 825, 568, 252, 210 },
          { 132, 6.5f, 114, 198 }, { 75, 14, 63, 51 }, { 34.5f, 66.5f, 103.5f, 49.5f }, { 6, 117.5f, 132, 69 },
          { 507, 868, 195, 207 }, { 501, 709.5f, 189, 189 } },
        // Letterboxed: the face keeps its design size in the middle.
        { 1200, 854, { 671, 105, 196, 196 }, { 670, 379, 168, 140 },
          { 88, 4, 76, 132 }, { 50, 9, 42, 34 }, { 23, 44, 69, 33 }, { 4, 78, 88, 46 },
          { 458, 579, 130, 138 }, { 454, 473, 126, 126 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor->setSize (c.width, c.height);

        EXPECT_EQ (knob().getBounds(), c.knob);
        EXPECT_EQ (toggle().getBounds(), c.toggle);
        EXPECT_EQ (toggle().lever, c.lever);
        EXPECT_EQ (toggle().wordUp, c.wordUp);
        EXPECT_EQ (toggle().wordFull, c.wordFull);
        EXPECT_EQ (toggle().wordDown, c.wordDown);
        EXPECT_EQ (footswitch().getBounds(), c.footswitch);
        EXPECT_EQ (editor->designToComponent ({ 334, 473, 126, 126 }), c.lamp);
        EXPECT_FALSE (toggle().vectorFallback);
        EXPECT_FALSE (footswitch().vectorFallback);
    }
}

TEST_F (ZorbelEditorTest, ChangesRepaintWhatTheyChange)
{
    editor->setVisible (true);
    auto& repaints = RepaintLog::attachTo (*editor);
    auto& mode = *processor.apvts.getParameter ("mode");

    // A mode change: the toggle itself and the lever frame it covers.
    for (const auto& [width, height, lever] : { std::tuple { 960, 854, IntRect { 638, 383, 76, 132 } },
                                                std::tuple { 1440, 1281, IntRect { 957, 574, 114, 199 } } })
    {
        SCOPED_TRACE (width);
        editor->setSize (width, height);
        repaints.areas.clear();
        mode.setValueNotifyingHost (mode.getValue() == 0.0f ? 1.0f : 0.0f);
        EXPECT_TRUE (repaints.areas.contains (lever));
        for (const auto& area : repaints.areas)
            EXPECT_TRUE (toggle().getBounds().contains (area));
    }

    // The lamp: the whole face.
    repaints.areas.clear();
    setOn (0.0f);
    EXPECT_TRUE (repaints.areas.contains (editor->getLocalBounds()));
}

TEST (ZorbelEditorLayout, WithoutArtTheControlsFormAPlainGrid)
{
    struct Case
    {
        const char* name;
        IntRect content, knob, toggle, footswitch;
    };

    const Case cases[] = {
        { "the kit's content area", { 12, 30, 936, 812 }, { 12, 61, 702, 702 }, { 718, 322, 226, 180 }, { 420, 798, 120, 40 } },
        { "toggle column at its 110 minimum", { 0, 0, 400, 300 }, { 19, 0, 252, 252 }, { 294, 36, 102, 180 }, { 140, 256, 120, 40 } },
        { "narrower than 110", { 0, 0, 100, 300 }, { 0, 126, 0, 0 }, { 4, 36, 92, 180 }, { -10, 256, 120, 40 } },
        { "lower than the footswitch band", { 0, 0, 400, 44 }, { 145, 0, 0, 0 }, { 294, 0, 102, 0 }, { 140, 2, 120, 40 } },
        { "lower than the footswitch", { 0, 0, 400, 30 }, { 145, 0, 0, 0 }, { 294, 0, 102, 0 }, { 140, -5, 120, 40 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto layout = ZorbelEditor::vectorLayout (c.content);
        EXPECT_EQ (layout.knob, c.knob);
        EXPECT_EQ (layout.modeToggle, c.toggle);
        EXPECT_EQ (layout.footswitch, c.footswitch);
    }
}

TEST_F (ZorbelEditorTest, TheLampShowsWhatTheAudioPathDoes)
{
    const auto lit = render (*editor);
    setOn (0.0f);
    const auto dark = render (*editor);
    ASSERT_FALSE (samePixels (lit, dark, lampArea));

    // JUCE snaps the bool to 0 or 1 before anyone sees it, so the lamp and the audio path agree
    // on every value the host may send.
    auto& raw = *processor.apvts.getRawParameterValue ("on");
    for (const auto value : { 0.3f, 0.49f, 0.5f, 0.51f, 1.0f, 0.0f })
    {
        SCOPED_TRACE (value);
        setOn (value);
        const auto audioOn = raw.load() > 0.5f;
        EXPECT_EQ (footswitch().getToggleState(), audioOn);
        EXPECT_TRUE (samePixels (audioOn ? lit : dark, render (*editor), lampArea));
    }
}

TEST_F (ZorbelEditorTest, TheLampWaitsForTheParameterToReportBack)
{
    const auto lit = render (*editor);

    std::thread automation ([this] { setOn (0.0f); });
    automation.join();
    EXPECT_TRUE (footswitch().getToggleState());
    EXPECT_TRUE (samePixels (lit, render (*editor), lampArea));

    dispatchPendingMessages();
    EXPECT_FALSE (footswitch().getToggleState());
    EXPECT_FALSE (samePixels (lit, render (*editor), lampArea));
}

TEST_F (ZorbelEditorTest, AClickAsksForTheOtherStateAsOneGesture)
{
    TestWindow window { *editor };

    window.click (footswitchCentre);
    dispatchPendingMessages();
    EXPECT_EQ (host.events, switchedOff);
    EXPECT_FALSE (footswitch().getToggleState());
    EXPECT_FALSE (footswitch().hasKeyboardFocus (false)); // a mouse click takes no focus

    host.events.clear();
    window.click (footswitchCentre);
    dispatchPendingMessages();
    EXPECT_EQ (host.events, switchedOn);
    EXPECT_TRUE (footswitch().getToggleState());
}

TEST_F (ZorbelEditorTest, TheFootswitchShowsKeyboardFocusAndTakesReturn)
{
    TestWindow window { *editor };
    const auto unfocused = render (*editor);

    ASSERT_TRUE (window.focus (footswitch()));
    const auto focused = render (*editor);
    const auto bounds = footswitch().getBounds();
    EXPECT_FALSE (samePixels (unfocused, focused, bounds.withHeight (3)));
    EXPECT_TRUE (samePixels (unfocused, focused, bounds.reduced (4)));

    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    dispatchPendingMessages();
    EXPECT_EQ (host.events, switchedOff);
}

TEST_F (ZorbelEditorTest, ThePressedPictureShowsWhileHeld)
{
    TestWindow window { *editor };
    const auto released = render (*editor);

    window.mouseDown (footswitchCentre);
    ASSERT_TRUE (footswitch().isDown());
    EXPECT_FALSE (samePixels (released, render (*editor), footswitchBelowLamp));

    window.mouseUp (footswitchCentre);
    dispatchPendingMessages();
    EXPECT_FALSE (footswitch().isDown());
    EXPECT_TRUE (samePixels (released, render (*editor), footswitchBelowLamp));
}

TEST_F (ZorbelEditorTest, AccessibilityTextsAndHelp)
{
    EXPECT_EQ (knob().slider.getHelpText(), helpText::knob);
    EXPECT_EQ (toggle().getHelpText(), helpText::modeToggle);

    auto& fs = footswitch();
    EXPECT_EQ (fs.getName(), "Footswitch");
    EXPECT_EQ (fs.getButtonText(), "Footswitch");
    EXPECT_EQ (fs.getTitle(), "Footswitch");
    EXPECT_EQ (fs.getDescription(), "Turns the octave on or off");
    EXPECT_EQ (fs.getHelpText(), helpText::footswitch);
    EXPECT_FALSE (fs.getMouseClickGrabsKeyboardFocus());

    EXPECT_TRUE (editor->getTitle().isEmpty());
    EXPECT_TRUE (editor->getDescription().isEmpty());
    EXPECT_TRUE (editor->getHelpText().isEmpty());

    TestWindow window { *editor };
    auto* handler = fs.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_TRUE (handler->getCurrentState().isCheckable());
    EXPECT_TRUE (handler->getCurrentState().isChecked());

    setOn (0.0f);
    EXPECT_FALSE (handler->getCurrentState().isChecked());

    auto* toggleHandler = toggle().getAccessibilityHandler();
    ASSERT_NE (toggleHandler, nullptr);
    EXPECT_EQ (toggleHandler->getHelp(), helpText::modeToggle);
}

TEST (ZorbelFootswitch, VectorDrawingShowsTheState)
{
    ZorbelProcessor processor;
    ZorbelEditor::Footswitch footswitch;
    footswitch.setBounds (0, 0, 120, 40);
    footswitch.vectorFallback = true;

    footswitch.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (render (footswitch).getPixelAt (8, 20), vx::Palette::accent);

    footswitch.setToggleState (false, juce::dontSendNotification);
    const auto off = render (footswitch);
    EXPECT_EQ (off.getPixelAt (8, 20), vx::Palette::edge);
    EXPECT_EQ (off.getPixelAt (1, 20).getAlpha(), 0);

    TestWindow window { footswitch };
    ASSERT_TRUE (window.focus (footswitch));
    EXPECT_NE (render (footswitch).getPixelAt (1, 20).getAlpha(), 0);
}

TEST (ZorbelResources, LookupByGeneratedName)
{
    const char* const expectedNames[] = {
        "art_json", "footswitchDown1x_png", "footswitchDown2x_png", "jellyfish1x_png", "jellyfish2x_png",
        "knob1x_png", "knob2x_png", "lamp1x_png", "lamp2x_png", "panel1x_png", "panel2x_png", "pedal1x_png",
        "pedal2x_png", "rattail1x_png", "rattail2x_png", "toggleDown1x_png", "toggleDown2x_png",
        "toggleFull1x_png", "toggleFull2x_png", "toggleUp1x_png", "toggleUp2x_png", "charset_json",
        "common_json", "logo1x_png", "logo2x_png", "logo3x_png",
    };

    ASSERT_EQ (BinaryData::namedResourceListSize, 26);
    for (int i = 0; i < 26; ++i)
        EXPECT_STREQ (BinaryData::namedResourceList[i], expectedNames[i]);

    juce::MemoryBlock file;
    ASSERT_TRUE (juce::File (ZORBEL_ART_DIR).getChildFile ("knob@2x.png").loadFileAsData (file));

    int size = -1;
    const auto* bytes = BinaryData::getNamedResource ("knob2x_png", size);
    ASSERT_NE (bytes, nullptr);
    ASSERT_EQ ((size_t) size, file.getSize());
    EXPECT_EQ (std::memcmp (bytes, file.getData(), file.getSize()), 0);

    for (const char* missing : { "knob@2x.png", "", static_cast<const char*> (nullptr) })
    {
        SCOPED_TRACE (missing == nullptr ? "null" : missing);
        size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (missing, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}
