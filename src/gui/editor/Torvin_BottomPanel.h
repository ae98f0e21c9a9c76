#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The bottom part of the window. Holds the keyboard, MIDI-effect rack,
// audio-effect rack and settings pages once they exist; for now an empty
// area with the page state and the calls the editor makes on it.
class Torvin_BottomPanel : public VxGuiBase
{
public:
    Torvin_BottomPanel() = default;

    virtual void refreshAfterPresetLoad() {}
    virtual void refreshAfterInit() {}
    // "Initialize": back to the first page, racks emptied unless locked.
    virtual void showFirstPage() { currentPage = 0; }
    virtual void clearRacksUnlessLocked() {}
    // After an undo or redo step: racks re-plugged from their stored order.
    virtual void rebuildRacksFromStoredOrder() {}

    // The keyboard page's wheels, moved by incoming MIDI (0..1, no notification).
    virtual void setPitchWheelPosition (float position) { pitchWheelPosition = position; }
    virtual void setModWheelPosition (float position) { modWheelPosition = position; }

    // The keyboard's narrow form beside the bottom-right modulation panel.
    void setCompactKeyboard (bool compact) { compactKeyboard = compact; }

    void applyColourTheme() override { repaint(); }
    void setValuePopupEnabled (bool on) override { valuePopupEnabled = on; }

    int currentPage = 0;
    float pitchWheelPosition = 0.5f;
    float modWheelPosition = 0.0f;
    bool compactKeyboard = false;
    bool valuePopupEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_BottomPanel)
};
