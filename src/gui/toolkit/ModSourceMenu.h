#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The source menu of a modulation slot: "Clear" (id 1) and six group
// submenus; item id = source number + 1.
juce::PopupMenu buildModSourceMenu();
