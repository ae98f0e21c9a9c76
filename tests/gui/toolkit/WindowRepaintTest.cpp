#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/support/MessagePump.h"

namespace
{
using torvin_test::pumpUntil;

struct CountingWindow : public juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::darkgrey);
        ++paints;
    }
    int paints = 0;
};
} // namespace

// A window lets its repaint timer stop once it has painted, flushed and let go
// of its back buffer (3 s after the last paint); a repaint after that is still
// painted.
TEST (WindowRepaint, ARepaintAfterTheWindowWentIdleIsPainted)
{
    CountingWindow window;
    window.setBounds (0, 0, 120, 80);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window.paints > 0; }, 5000));

    // Long enough for the window to release its image and stop its timer.
    pumpUntil ([] { return false; }, 3500);
    const int before = window.paints;

    window.repaint();
    EXPECT_TRUE (pumpUntil ([&] { return window.paints > before; }, 5000));
    window.removeFromDesktop();
}
