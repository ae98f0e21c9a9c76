#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The upper part of the window. Holds the oscillator, filter, envelope and amp
// sections once they exist; for now an empty area that answers the calls the
// editor and the main panel make on it.
class Torvin_UpperPanel : public VxGuiBase
{
public:
    Torvin_UpperPanel() = default;

    // Refreshes the sections from the state after a preset load or "Initialize".
    virtual void refreshFromState() {}
    // Refreshes the filter units' enabled controls and pole selectors.
    virtual void refreshFilterUnits() {}

    void applyColourTheme() override { repaint(); }
    void setValuePopupEnabled (bool on) override { valuePopupEnabled = on; }

    bool valuePopupEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_UpperPanel)
};
