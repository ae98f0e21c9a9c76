#pragma once

#include "gui/fxrack/CompDispPanel.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/toolkit/MappableButton.h"

class FxCompData;

// The compressor: threshold and ratio at the left, the display with attack
// and release under it, output gain, the makeup switch and dry/wet at the
// right.
class VxRackFx_CompPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_CompPanel (FxCompData* model);
    ~VxRackFx_CompPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void applyColourTheme() override;
    void setUnitEnabled (bool on) override;

    // The time-shaping curve of ratio, attack and release: 128-point table
    // of (E(x ln 20) - 1) / 19.
    static double shaped (double x);
    static juce::String thresholdToText (double x);
    static juce::String ratioToText (double x);
    static juce::String attackToText (double x);
    static juce::String releaseToText (double x);
    static juce::String outGainToText (double x);

    VxModulatableNumbBox2 thresholdBox { "Threshold", true, 0.25f }, ratioBox { "Ratio", true, 0.25f },
        attackBox { "Attack", false, 0.25f }, releaseBox { "Release", false, 0.25f }, outGainBox { "Out Gain", true, 0.25f },
        dryWetBox { "Dry/Wet", true, 0.25f };
    MappableButton makeupButton;
    CompDispPanel display;

private:
    juce::SharedResourcePointer<VxCLAF_FlatButton> flatLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_CompPanel)
};
