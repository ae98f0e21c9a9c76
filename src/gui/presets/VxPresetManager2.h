#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The preset browser. Its lists, filters and rating are not built yet; the
// main panel shows, hides and places it, and the editor asks it to rescan
// and to select the current preset.
class VxPresetManager2 : public VxGuiBase
{
public:
    VxPresetManager2() = default;

    virtual void refreshLists() {}
    virtual void selectCurrentPreset() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxPresetManager2)
};
