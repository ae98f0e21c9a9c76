/*
 * Declares a panel around one knob component, whose inner slider carries the value; layout and
 * enabling address the outer component, while the value text, reset and restore go to the slider
 * inside it.
 */
#pragma once

#include "engine/midifx/models/MidiFxOctData.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"
#include "gui/toolkit/VxMidiFxKnob.h"

// Unit panel of the octave effect: one knob, -2..+2 octaves.
class VxMidiFX_Oct : public VxMidiFX_UnitPanel
{
public:
    explicit VxMidiFX_Oct (MidiFxOctData* model);
    ~VxMidiFX_Oct() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void applyColourTheme() override;

    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    VxMidiFxKnob octKnob;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_Oct)
};
