#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

// The framework's message manager and singletons live for the whole test run.
int main (int argc, char** argv)
{
    // The framework loads the X11 client library at run time and unloads it
    // at shutdown; what the library still holds for its display would then
    // read as leaked to the leak checker. Keep it loaded until the process ends.
    dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
