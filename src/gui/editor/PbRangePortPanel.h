#pragma once

#include "gui/toolkit/VxGuiBase.h"

// The pitch-bend range and portamento column of the keyboard page. Its
// number boxes and mode switch are still to come; the keyboard page places
// it, themes it and passes the value-popup switch on.
class PbRangePortPanel : public VxGuiBase
{
public:
    PbRangePortPanel() = default;

    void setValuePopupEnabled (bool on) override { valuePopupEnabled = on; }

    bool valuePopupEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PbRangePortPanel)
};
