#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The settings page of the bottom panel. Its switches and the author field
// are not built yet; the bottom panel sizes it, themes it and passes the
// value-popup switch on.
class Torvin_SettingPanel : public VxGuiBase
{
public:
    Torvin_SettingPanel() = default;

    void setValuePopupEnabled (bool on) override { valuePopupEnabled = on; }

    bool valuePopupEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_SettingPanel)
};
