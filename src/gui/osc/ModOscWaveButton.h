#pragma once

#include "gui/osc/WaveSegmentSelector.h"

// Second waveform of a Mod OSC unit: "Saw", "Pulse", "Tri". Every value
// change re-applies the unit's pulse-width rule and redraws its graph.
class ModOscWaveButton : public WaveSegmentSelector<3>
{
public:
    ModOscWaveButton();
    ~ModOscWaveButton() override;

protected:
    void valueChanged() override;
    using VxGuiBase::valueChanged;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModOscWaveButton)
};
