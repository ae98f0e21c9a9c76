#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The framework's message manager lives for the whole run; hosted plug-ins
// need it for their creation and timers.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
