/*
 * Tests the selector combo box: its title, how a press steps to the next item in step mode or
 * opens the popup otherwise, and how an art layer replaces its painted text with one frame per
 * selected item. Most cases are tables run in loops, each building a fresh selector, filling it
 * with items, selecting one silently, then pressing or rendering it.
 */
#include "kit/Selector.h"
#include "kit/Palette.h"
#include "support/MouseEvents.h"

#include "StripArt.h"

#include <gtest/gtest.h>

using namespace striptest;

namespace
{
    // A press in the middle with the given buttons held; the shared helper holds only the left.
    juce::MouseEvent pressAt (juce::Component& component, juce::ModifierKeys mods)
    {
        // Copies the helper's left press field by field, swapping in the given modifiers, with a
        // click count of one and no drag.
        const auto left = leftMouseEvent (component, component.getLocalBounds().getCentre().toFloat());
        return { left.source, left.position, mods, left.pressure, left.orientation, left.rotation, left.tiltX,
                 left.tiltY, left.eventComponent, left.originalComponent, left.eventTime, left.mouseDownPosition,
                 left.mouseDownTime, 1, false };
    }

    void addItems (vx::Selector& selector, int count)
    {
        // Ids start at 1 because a JUCE combo box item id of 0 is not allowed; indices still start
        // at 0.
        for (int i = 0; i < count; ++i)
            selector.addItem ("Item " + juce::String (i), i + 1);
    }
} // namespace

TEST (Selector, TakesItsTitleAndBindsToNothing)
{
    // The name stays empty while the given text becomes both title and description.
    vx::Selector selector ("Shape", vx::Selector::stepOnClick);

    EXPECT_TRUE (selector.getName().isEmpty());
    EXPECT_EQ (selector.getTitle(), "Shape");
    EXPECT_EQ (selector.getDescription(), "Shape");
    EXPECT_EQ (selector.getNumItems(), 0);
    EXPECT_FALSE (selector.hasArtLayer());
}

TEST (Selector, StepModeClicksToTheNextItemWithoutAPopup)
{
    struct Case { int mode; int items; int selected; bool right; bool enabled; int expectedSelected; bool popup; };
    // Mode 7 is neither named mode and behaves as the popup mode; a box with no items opens its
    // popup even in step mode.
    const Case cases[] {
        { vx::Selector::stepOnClick,  3,  2, false, true,   0, false },  // the last wraps to the first
        { vx::Selector::stepOnClick,  3,  0, false, true,   1, false },
        { vx::Selector::stepOnClick,  3, -1, false, true,   0, false },  // no selection goes to the first
        { vx::Selector::stepOnClick,  1,  0, false, true,   0, false },
        { vx::Selector::stepOnClick,  3,  2, true,  true,   2, false },  // right button: the box's own handling
        { vx::Selector::stepOnClick,  0, -1, false, true,  -1, true  },  // nothing to step through
        { vx::Selector::stepOnClick,  3,  1, false, false,  1, false },  // disabled: nothing changes
        { vx::Selector::popupOnClick, 3,  2, false, true,   2, true  },
        { 7,                          3,  2, false, true,   2, true  },
    };

    for (const auto& c : cases)
    {
        vx::Selector selector ("Shape", c.mode);
        selector.setSize (80, 24);
        selector.setEnabled (c.enabled);
        addItems (selector, c.items);
        // Selected without notification, so the counter below sees only what the press does.
        selector.setSelectedItemIndex (c.selected, juce::dontSendNotification);

        int changes = 0;
        selector.onChange = [&changes] { ++changes; };

        // mouseDown is called directly rather than through a real mouse, so the press reaches the
        // selector before the checks run.
        selector.mouseDown (pressAt (selector, juce::ModifierKeys (c.right ? juce::ModifierKeys::rightButtonModifier
                                                                      : juce::ModifierKeys::leftButtonModifier)));

        SCOPED_TRACE ("mode " + juce::String (c.mode) + ", " + juce::String (c.items) + " items, selected "
                      + juce::String (c.selected) + (c.right ? ", right button" : "") + (c.enabled ? "" : ", disabled"));
        EXPECT_EQ (selector.getSelectedItemIndex(), c.expectedSelected);
        // Listeners hear of a step before mouseDown returns.
        EXPECT_EQ (changes, c.expectedSelected != c.selected ? 1 : 0);
        EXPECT_EQ (selector.isPopupActive(), c.popup);
    }
}

TEST (Selector, HidesItsTextOnlyWhileTheArtHasTheLayer)
{
    StripArt art;
    art.layer ("selector", { red, green, blue });

    vx::Selector selector ("Shape", vx::Selector::stepOnClick);

    selector.setArt (&art.artSet(), "selector");
    EXPECT_TRUE (selector.hasArtLayer());
    // While the art holds the named layer the text colour goes transparent, so only the frame
    // shows; without the layer, or with no art, it returns to cream.
    EXPECT_EQ (selector.findColour (juce::ComboBox::textColourId), juce::Colours::transparentBlack);

    selector.setArt (&art.artSet(), "dial");
    EXPECT_FALSE (selector.hasArtLayer());
    EXPECT_EQ (selector.findColour (juce::ComboBox::textColourId), vx::Palette::cream);

    selector.setArt (nullptr, "selector");
    EXPECT_FALSE (selector.hasArtLayer());
    EXPECT_EQ (selector.findColour (juce::ComboBox::textColourId), vx::Palette::cream);
}

TEST (Selector, ShowsOneFramePerItemUpToTheManifestsCount)
{
    // "selector" has a frame count of 3; "dial" has none, so it gets one frame per item.
    StripArt art;
    // Each frame is a solid 4 x 4 cell, so the colour sampled in the middle of the box names the
    // frame that was drawn.
    art.layer ("selector", { red, green, blue })
       .layer ("dial", { red, green, blue, yellow, magenta })
       .manifest (R"({ "frames": { "selector": 3 } })");

    struct Case { const char* key; int selected; juce::Colour shown; };
    // Past the cap the last frame stays: selector items 3 and 4 both show blue, its third frame;
    // no selection shows the first frame.
    const Case cases[] {
        { "selector", -1, red }, { "selector", 0, red },  { "selector", 1, green },
        { "selector", 2, blue }, { "selector", 3, blue }, { "selector", 4, blue },
        { "dial", -1, red }, { "dial", 0, red }, { "dial", 1, green }, { "dial", 2, blue },
        { "dial", 3, yellow }, { "dial", 4, magenta },
    };

    for (const auto& c : cases)
    {
        vx::Selector selector ("Shape", vx::Selector::popupOnClick);
        selector.setSize (80, 24);
        addItems (selector, 5);
        selector.setSelectedItemIndex (c.selected, juce::dontSendNotification);
        selector.setArt (&art.artSet(), c.key);

        SCOPED_TRACE (juce::String (c.key) + " item " + juce::String (c.selected));
        // (40, 12) is the middle of the 80 x 24 box.
        EXPECT_TRUE (coloursClose (render (selector).getPixelAt (40, 12), c.shown));
    }
}

TEST (Selector, WithoutItsLayerTheComboBoxPaintsItself)
{
    StripArt art;
    art.layer ("selector", { red, green, blue });

    vx::Selector selector ("Shape", vx::Selector::popupOnClick);
    selector.setSize (80, 24);
    addItems (selector, 3);
    selector.setSelectedItemIndex (1, juce::dontSendNotification);
    // The art has no dial layer, so the box falls back to JUCE's own combo box painting.
    selector.setArt (&art.artSet(), "dial");

    const auto pixel = render (selector).getPixelAt (10, 12);

    EXPECT_TRUE (coloursClose (pixel, selector.findColour (juce::ComboBox::backgroundColourId)));
    // The wider tolerance also rules out a faint trace of the red first frame.
    EXPECT_FALSE (coloursClose (pixel, red, 40));
}
