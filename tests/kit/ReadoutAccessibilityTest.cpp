/*
 * Builds each readout, changes its value, and checks that its accessibility handler reads as
 * static text with the expected title and description before and after the change.
 */
#include "kit/Lamp.h"
#include "kit/Lane.h"
#include "kit/ValueWindow.h"

#include "ControlProbes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace striptest;

// The kit's readouts as a screen reader meets them on screen: static text whose description, read
// again on each change, follows the value.
TEST (Readouts, ReadAsStaticTextThatFollowsTheirValue)
{
    // One readout: how to build it, how to change its value, and the title and descriptions
    // expected before and after.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
        std::function<void (juce::Component&)> change;
        const char* title;
        const char* before;
        const char* after;
    };

    const Case cases[] {
        { "lamp", [] { return std::make_unique<vx::Lamp> ("Power"); },
          [] (juce::Component& c) { static_cast<vx::Lamp&> (c).setState (1, "armed"); },
          "Power", "Power: off", "Power: armed" },
        { "lane", [] { return std::make_unique<vx::Lane> ("Level"); },
          [] (juce::Component& c) { static_cast<vx::Lane&> (c).setValue (0.25f, "-12 dB"); },
          "Level", "", "Level: -12 dB" },
        { "value window", [] { return std::make_unique<vx::ValueWindow> ("Gain"); },
          [] (juce::Component& c) { static_cast<vx::ValueWindow&> (c).setText ("3.0", {}); },
          "Gain", "", "Gain: 3.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto component = c.make();
        component->setSize (60, 20);
        TestWindow window (*component);

        auto* handler = component->getAccessibilityHandler();
        expectStaticText (handler, c.title, c.before);

        c.change (*component);
        // The handler must be the same object after the change, since a screen reader keeps the
        // one it first got; the description has to update in place.
        EXPECT_EQ (component->getAccessibilityHandler(), handler);
        expectStaticText (handler, c.title, c.after);
    }
}
