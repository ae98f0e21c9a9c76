#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The modulation-source strip. Holds the modulator tiles and the floating
// modulator window once they exist; for now an empty strip whose timer 2
// (tile relabelling) the editor and the main panel start.
class Torvin_ModSrcPanel : public VxGuiBase
{
public:
    static constexpr int relabelTimer = 2;

    Torvin_ModSrcPanel() = default;

    // Timer 2 relabels the switchable tiles.
    void timerCallback (int id) override { stopTimer (id); }

    // The four macro name labels of the strip's macro panel read "-----".
    virtual void resetMacroNames() {}
    // The floating window's three SEQ/MEnv pages: default envelope shapes, or a
    // reload of their editors from the master tree.
    virtual void resetFloatingEnvelopes() {}
    virtual void reloadFloatingEnvelopes() {}
    virtual void refreshMacroPanel() {}

    void applyColourTheme() override { repaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_ModSrcPanel)
};
