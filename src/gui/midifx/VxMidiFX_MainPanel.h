#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The MIDI-effect rack page. The insert slots and the unit panels are not
// built yet; the viewport, the Bypass and Lock buttons and the state tree
// with "midifx_lock" are what the bottom panel reads and sets.
class VxMidiFX_MainPanel : public VxGuiBase
{
public:
    explicit VxMidiFX_MainPanel (juce::ValueTree state) : stateTree (state)
    {
        bypassButton.setClickingTogglesState (true);
        lockButton.setClickingTogglesState (true);
        addAndMakeVisible (viewport);
    }

    void resized() override { viewport.setBounds (getLocalBounds()); }

    // Rack content: refreshed from the state, emptied unless locked.
    virtual void refreshRackFromState() {}
    virtual void initialiseScaler() {}
    virtual void clearRackUnlessLocked() {}

    bool isLocked() const { return (int) stateTree.getProperty ("midifx_lock", 0) > 0; }

    juce::Viewport viewport;
    juce::TextButton bypassButton { "Bypass" }, lockButton { "Lock" };
    juce::ValueTree stateTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_MainPanel)
};
