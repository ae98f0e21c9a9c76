/*
 * Declares a rack unit panel built from one EqData model, combining a response display, two
 * free-standing knobs and six number boxes. It overrides the base panel's steps for attaching
 * parameters, layout, painting, theming and enabling. The static text functions need no panel
 * instance to turn a control value into its shown string.
 */
#pragma once

#include "gui/fxrack/Eq3DispPanel2.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/laf/VxCLAF_RackFxLeftLabelNumbBox.h"
#include "gui/toolkit/FxKnob.h"

// The 3-band EQ unit: the response display with the high- and low-pass
// knobs in its dark box, and gain and frequency of the three bands.
class VxRackFx_3BandEqPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_3BandEqPanel (EqData* model);
    ~VxRackFx_3BandEqPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;
    void setUnitEnabled (bool on) override;

    static juce::String gainToText (double x);
    static juce::String highPassToText (double x);
    static juce::String lowPassToText (double x);

    // Shares one look-and-feel object among its holders. Being declared ahead of the display and
    // knobs, this share is let go only after they are destroyed.
    juce::SharedResourcePointer<VxCLAF_RackFxLeftLabelNumbBox> knobLook;
    Eq3DispPanel2 display;
    juce::Rectangle<float> darkBox;
    VxModulatableNumbBox2 lowGainBox { "Gain", false, 0.26f }, lowFreqBox { "Freq", false, 0.26f },
        midGainBox { "Gain", false, 0.26f }, midFreqBox { "Freq", false, 0.26f }, highGainBox { "Gain", false, 0.26f },
        highFreqBox { "Freq", false, 0.26f };
    FxKnob highPassKnob, lowPassKnob;

private:
    void setKnobColours (FxKnob& knob);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_3BandEqPanel)
};
