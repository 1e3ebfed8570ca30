#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test binary runs on an initialised JUCE message thread, like a host's.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
