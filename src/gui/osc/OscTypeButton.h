#pragma once

#include "gui/osc/WaveSegmentSelector.h"

// Waveform selector of a 3OSC unit: "Saw", "Pulse", "Tri", "Sin". Every value
// change re-applies the unit's pulse-width rule.
class OscTypeButton : public WaveSegmentSelector<4>
{
public:
    OscTypeButton();
    ~OscTypeButton() override;

protected:
    void valueChanged() override;
    using VxGuiBase::valueChanged;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscTypeButton)
};
