#pragma once

#include "gui/modsrc/Torvin_LfoUnitPanel.h"

// The LFO page: LFO 1 at the left, LFO 2 at the right.
class Torvin_LfoPanel : public VxGuiBase
{
public:
    Torvin_LfoPanel (juce::AudioProcessorValueTreeState& state, LfoData* data);

    void resized() override;

    Torvin_LfoUnitPanel unit1, unit2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_LfoPanel)
};
