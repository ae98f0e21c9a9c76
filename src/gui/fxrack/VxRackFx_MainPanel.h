#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The audio-effect rack page. The insert slots and the unit panels are not
// built yet; the viewport, the Bypass and Lock buttons and the state tree
// with "audiofx_lock" are what the bottom panel reads and sets.
class VxRackFx_MainPanel : public VxGuiBase
{
public:
    explicit VxRackFx_MainPanel (juce::ValueTree state) : stateTree (state)
    {
        bypassButton.setClickingTogglesState (true);
        lockButton.setClickingTogglesState (true);
        addAndMakeVisible (viewport);
    }

    void resized() override { viewport.setBounds (getLocalBounds()); }

    // Rack content: rebuilt from the stored "fx_order", emptied unless locked.
    virtual void rebuildRackFromStoredOrder() {}
    virtual void clearRackUnlessLocked() {}

    bool isLocked() const { return (int) stateTree.getProperty ("audiofx_lock", 0) > 0; }

    juce::Viewport viewport;
    juce::TextButton bypassButton { "Bypass" }, lockButton { "Lock" };
    juce::ValueTree stateTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_MainPanel)
};
