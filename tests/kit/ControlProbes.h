#pragma once

#include "support/TestWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <utility>

namespace striptest
{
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
