#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The keyboard page of the bottom panel. The keyboard, the wheels and the
// pitch-bend and portamento sections are not built yet; the page keeps the
// wheel positions and the compact flag the editor and the main panel set.
class KeyboardPbPortPanel : public VxGuiBase
{
public:
    KeyboardPbPortPanel() = default;

    void setPitchWheelPosition (float position) { pitchWheelPosition = position; }
    void setModWheelPosition (float position) { modWheelPosition = position; }
    void setValuePopupEnabled (bool on) override { valuePopupEnabled = on; }

    float pitchWheelPosition = 0.5f;
    float modWheelPosition = 0.0f;
    bool compactKeyboard = false;
    bool valuePopupEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPbPortPanel)
};
