#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <utility>

namespace juce
{
// JUCE's own message pump, which its plug-in clients also declare this way.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace striptest
{
// Shows a component in a window of its own while it lives, so that it has a peer, a live
// accessibility handler and can take the keyboard. The window's host is unnamed: a window title
// needs atoms that a bare test display may lack.
class OnScreen
{
public:
    explicit OnScreen (juce::Component& content)
    {
        host.setBounds (content.getBounds().withZeroOrigin());
        host.addAndMakeVisible (content);
        host.addToDesktop (0);
        host.setVisible (true);
    }

    ~OnScreen()
    {
        host.removeFromDesktop();
        host.removeAllChildren();
    }

    // The window manager maps a new window in its own time; focus can only go to a mapped one.
    static bool focus (juce::Component& component)
    {
        constexpr int attempts = 200;
        constexpr int retryMilliseconds = 10;

        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            component.grabKeyboardFocus();

            if (component.hasKeyboardFocus (false))
                return true;

            juce::Thread::sleep (retryMilliseconds);

            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
            }
        }

        return false;
    }

private:
    juce::Component host;
};

// Whether the component takes clicks itself, and whether its children may.
inline std::pair<bool, bool> interceptedClicks (const juce::Component& component)
{
    bool self = false, children = false;
    component.getInterceptsMouseClicks (self, children);
    return { self, children };
}

// What a client reads: static text with this title and description, and nothing to operate.
inline void expectStaticText (const juce::AccessibilityHandler* handler, const juce::String& title,
                              const juce::String& description)
{
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_EQ (handler->getTitle(), title);
    EXPECT_EQ (handler->getDescription(), description);
    EXPECT_EQ (handler->getValueInterface(), nullptr);
    EXPECT_FALSE (handler->getActions().contains (juce::AccessibilityActionType::press));
}

inline void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    constexpr auto tolerance = 1.0e-4f;
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
}
} // namespace striptest
