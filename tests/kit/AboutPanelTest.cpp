/*
 * Tests the editor's about panel through a TestEditor built on a KitTestProcessor and art from a
 * FakeArtSource. Clicking the logo badge or calling showAbout creates the panel on first use as
 * the editor's top child, and later clicks reuse that same panel. Close only hides it, and the
 * panel keeps filling the editor as the editor resizes. Its five children form a centred column of
 * labels and a close button, whose bounds are checked at the design size and in a panel too small
 * to hold them.
 */
#include "kit/AboutPanel.h"
#include "EditorArt.h"
#include "support/KitTestProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace editorart;
using Rect = juce::Rectangle<int>;

class AboutPanelTest : public ::testing::Test
{
protected:
    AboutPanelTest()
    {
        // 960 by 854 matches the size given to TestEditor, so the expected panel bounds below
        // start from that size.
        editor.setSize (960, 854);
        // Looked up once here; the tests that use the badge rely on it existing, which the first
        // test asserts.
        badge = editor.findChild<vx::EditorBase::LogoBadge>();
    }

    // Searched on every call rather than cached, so it is null before the panel first exists and
    // shows whether a later call made a new one.
    vx::EditorBase::AboutPanel* panel() const { return editor.findChild<vx::EditorBase::AboutPanel>(); }

    FakeArtSource table;
    KitTestProcessor processor;
    // Declared after table and processor, so both are constructed before the editor that uses
    // them.
    TestEditor editor { processor, productArt (table), 960, 854 };
    vx::EditorBase::LogoBadge* badge = nullptr;
};

TEST_F (AboutPanelTest, LogoClicksShowOnePanelOverTheEditor)
{
    ASSERT_NE (badge, nullptr);
    EXPECT_EQ (panel(), nullptr);

    badge->onClick();
    auto* first = panel();
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (first->getBounds(), Rect (0, 0, 960, 854));
    // Being the last child puts the panel in front of all the editor's other children.
    EXPECT_EQ (editor.getChildren().getLast(), first);

    // A second click must not add another panel, so all children are counted by type.
    badge->onClick();
    int panels = 0;
    for (auto* child : editor.getChildren())
        panels += dynamic_cast<vx::EditorBase::AboutPanel*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (panels, 1);
}

TEST_F (AboutPanelTest, CloseHidesAndPanelFollowsEditorSize)
{
    editor.showAbout();
    auto* shown = panel();
    ASSERT_NE (shown, nullptr);

    editor.setSize (1440, 1281);
    EXPECT_EQ (shown->getBounds(), Rect (0, 0, 1440, 1281));

    // Index 4 is the close button, the last row of the column checked in the next test.
    auto* close = dynamic_cast<juce::TextButton*> (shown->getChildComponent (4));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getButtonText(), "Close");
    close->onClick();
    EXPECT_FALSE (shown->isVisible());

    // A hidden panel still follows the editor's size.
    editor.setSize (1200, 854);
    EXPECT_EQ (shown->getBounds(), Rect (0, 0, 1200, 854));

    // Reopening reuses the hidden panel and shows it again.
    badge->onClick();
    EXPECT_EQ (panel(), shown);
    EXPECT_TRUE (shown->isVisible());
}

TEST_F (AboutPanelTest, ShowsNameVersionTaglineAndLinkInCentredColumn)
{
    editor.showAbout();
    auto* shown = panel();
    ASSERT_NE (shown, nullptr);
    ASSERT_EQ (shown->getNumChildComponents(), 5);

    struct Row
    {
        const char* text;
        Rect bounds;
    };

    // Each row is 300 wide at x 330, centred in the 960-wide editor as (960 - 300) / 2. The stack
    // runs from 344 to 510, 166 high, and (854 - 166) / 2 = 344 centres it vertically; gaps of 12
    // before the link and 4 before the button separate the rows.
    const Row rows[] = {
        { "Zorbel", { 330, 344, 300, 38 } },
        { "Version 0.1.0", { 330, 382, 300, 28 } },
        { "Free, from Fallowmere Audio.", { 330, 410, 300, 28 } },
        { "fallowmere.example", { 330, 450, 300, 28 } },
        { "Close", { 330, 482, 300, 28 } },
    };

    for (int i = 0; i < 5; ++i)
    {
        auto* child = shown->getChildComponent (i);
        EXPECT_EQ (child->getBounds(), rows[i].bounds) << rows[i].text;

        // Each child is either a label or a button, and its text is read from whichever cast
        // succeeds.
        const auto* label = dynamic_cast<juce::Label*> (child);
        const auto* button = dynamic_cast<juce::Button*> (child);
        EXPECT_EQ (label != nullptr ? label->getText() : button->getButtonText(), rows[i].text);
    }

    // The link's accessible title differs from its visible text, so it is checked on its own.
    EXPECT_EQ (shown->getChildComponent (3)->getTitle(), "Open fallowmere.example");
    EXPECT_TRUE (shown->isOpaque());
}

TEST_F (AboutPanelTest, NarrowOrLowPanelKeepsItsColumnCentred)
{
    editor.showAbout();
    auto* shown = panel();
    ASSERT_NE (shown, nullptr);

    // At 200 by 100 the column narrows to 176, leaving 12 on each side, and the 166-high stack is
    // centred as (100 - 166) / 2 = -33, so the title starts above the panel. The close button, 138
    // below the title's top, lands at -33 + 138 = 105.
    shown->setSize (200, 100);
    EXPECT_EQ (shown->getChildComponent (0)->getBounds(), Rect (12, -33, 176, 38));
    EXPECT_EQ (shown->getChildComponent (4)->getBounds(), Rect (12, 105, 176, 28));
}

} // namespace
