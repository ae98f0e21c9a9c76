#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/VxMidiFxPanelBase.h"

// Stands in the rack for a MIDI-effect unit kind that has no panel of its
// own yet: the common header (title, power, minimise, menu) and an empty
// frame at the unit's usual width. Its power button is still bound.
class VxMidiFX_EmptyUnitPanel : public VxMidiFxPanelBase
{
public:
    VxMidiFX_EmptyUnitPanel (int unitKind, juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;
    void setUnitEnabled (bool on) override;
    void saveUnitState (juce::ValueTree& parent) override;
    void loadUnitState (const juce::ValueTree& state) override;

    const int kind;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_EmptyUnitPanel)
};
