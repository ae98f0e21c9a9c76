/*
 * Declares the clipper's unit panel, whose number boxes, mode menu and display all serve one
 * FxClipData model. The model type is only forward-declared, as nothing here needs its definition.
 */
#pragma once

#include "gui/fxrack/ClipDispPanel.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/laf/VxCLAF_Label.h"

class FxClipData;

// The clipper: threshold, output gain and dry/wet, the clip mode and a
// display of the mode's transfer curve.
class VxRackFx_ClipPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_ClipPanel (FxClipData* model);
    ~VxRackFx_ClipPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void applyColourTheme() override;
    void setUnitEnabled (bool on) override;

    // Static, so they can be passed to registerNumbBox as plain functions.
    static juce::String thresholdToText (double x);
    static juce::String outGainToText (double x);

    VxModulatableNumbBox2 thresholdBox { "Threshold", true, 0.25f }, outGainBox { "Out Gain", true, 0.25f },
        dryWetBox { "Dry/Wet", true, 0.25f };
    VxComboBox modeBox;
    juce::Label typeLabel;
    ClipDispPanel display;

private:
    // Keeps the shared label style alive for as long as this panel exists.
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_ClipPanel)
};
