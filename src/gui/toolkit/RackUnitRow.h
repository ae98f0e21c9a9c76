#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VxMidiFxPanelBase;

// Steps shared by the two racks' content panels when units are plugged,
// unplugged or the row must be laid out again.
class RackUnitRow
{
public:
    // Takes the unit out of the row's children: switched on again and
    // maximised, so it comes back as new when plugged later.
    static void unplug (juce::Component& content, VxMidiFxPanelBase& unit);

    // Asks the enclosing rack page to lay the row out again, keeping its
    // scroll position; false when the content has no such page.
    static bool relayoutThroughHost (juce::Component& content);
};
