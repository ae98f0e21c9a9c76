#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/support/MessagePump.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
using torvin_test::pumpUntil;

// Shared-memory segments this process made and still has attached: a window's
// back buffer on an X server that shares memory with its clients.
int attachedOwnSegments()
{
    std::ifstream table ("/proc/sysvipc/shm");
    std::string line;
    std::getline (table, line);  // the column names
    int count = 0;
    while (std::getline (table, line))
    {
        std::istringstream fields (line);
        long key = 0, id = 0, perms = 0, size = 0, creator = 0, lastUser = 0, attached = 0;
        if ((fields >> key >> id >> perms >> size >> creator >> lastUser >> attached) && creator == (long) ::getpid()
            && attached > 0)
            ++count;
    }
    return count;
}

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
// painted, into a new one.
TEST (WindowRepaint, ARepaintAfterTheWindowWentIdleIsPainted)
{
    CountingWindow window;
    window.setBounds (0, 0, 120, 80);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window.paints > 0; }, 5000));
    ASSERT_GT (attachedOwnSegments(), 0) << "the window paints into a shared back buffer";

    // The window lets its image go (its timer stops with that).
    ASSERT_TRUE (pumpUntil ([] { return attachedOwnSegments() == 0; }, 10000));
    const int before = window.paints;

    window.repaint();
    EXPECT_TRUE (pumpUntil ([&] { return window.paints > before; }, 5000));
    EXPECT_GT (attachedOwnSegments(), 0);
    window.removeFromDesktop();
}
