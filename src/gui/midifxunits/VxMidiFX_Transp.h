#pragma once

#include "engine/midifx/models/MidiFxTranspData.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"
#include "gui/midifxunits/myMidiKeyComp2.h"
#include "gui/toolkit/VxMidiFxKnob.h"

// Unit panel of the transposer: the amount knob and a two-octave key picker
// that always shows the same amount.
class VxMidiFX_Transp : public VxMidiFX_UnitPanel
{
public:
    explicit VxMidiFX_Transp (MidiFxTranspData* model);
    ~VxMidiFX_Transp() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // A key click: the knob (and "fx_tp") take semitone - 12.
    void setTransposeFromKey (int semitone);

    void resized() override;
    void applyColourTheme() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void handleAsyncUpdate() override;

    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    VxMidiFxKnob tpKnob;
    myMidiKeyComp2 keys;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_Transp)
};
