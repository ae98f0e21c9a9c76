#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvin_test
{
// Whether the window manager has taken the peer's window in (it ignores
// requests to focus a window before that).
bool isManagedWindow (juce::ComponentPeer& peer);

// Whether the window manager names the peer's window as the active one: it
// has then carried out the requests to focus it that it had (the framework
// sees the focus arrive before that, and may see it leave and come back).
bool isActiveWindow (juce::ComponentPeer& peer);
} // namespace torvin_test
