/*
 * Declares a row component that owns its labels and boxes and remembers the parameter ids for its
 * position, which attaching and restoring both use.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_HarmNumbLabel.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxMidiFxNumbBox.h"

// One added voice of the harmonizer: "N:", then "P" with the pitch box and
// "V" with the velocity-ratio box.
class HarmCtrlUnit2 : public VxGuiBase
{
public:
    HarmCtrlUnit2();
    ~HarmCtrlUnit2() override;

    void setRowIndex (int index);
    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void restoreFromTree (const juce::ValueTree& tree);
    void resetToDefaults();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    // Declared before the labels, so it is destroyed after them.
    juce::SharedResourcePointer<VxCLAF_HarmNumbLabel> labelLook;
    juce::Label numberLabel, pitchLabel, veloLabel;
    VxMidiFxNumbBox pitchBox { "PitchShift" };
    VxMidiFxNumbBox veloBox { "VeloRatio" };
    int rowIndex = 0;
    // Follow rowIndex and change only in setRowIndex; the initial ids are those of row 0.
    juce::String pitchId { "fx_harm_pshift1" }, veloId { "fx_harm_vel1" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmCtrlUnit2)
};
