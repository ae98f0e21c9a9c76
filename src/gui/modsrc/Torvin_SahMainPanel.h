#pragma once

#include "gui/modsrc/Torvin_SahPanel.h"

// The sample-and-hold page: one unit, centred at the size of an LFO unit.
class Torvin_SahMainPanel : public VxGuiBase
{
public:
    Torvin_SahMainPanel (juce::AudioProcessorValueTreeState& state, SahData& data);

    void resized() override;
    void attachParameters (juce::AudioProcessorValueTreeState& state) { unit.attachParameters (state); }

    Torvin_SahPanel unit;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_SahMainPanel)
};
