#pragma once

#include "gui/laf/VxCLAF_StrtEndSlider.h"
#include "gui/modsrc/MenvBg.h"
#include "gui/modsrc/StepSeqMSlider.h"
#include "gui/modsrc/StepSeqStepPosLed.h"
#include "gui/modsrc/Torvin_MenvEnvDrawPanel.h"
#include "gui/modsrc/Torvin_StepSeqCtrlPanel.h"
#include "gui/modsrc/TwoValueSliderAttachment.h"

// The page of one step-sequencer/multi-point-envelope unit: in step mode the
// 32 step bars under the start/end range slider with the playing-step lights,
// in envelope mode the envelope editor over its grid with the position
// lights; the unit's control strip below in every mode.
class Torvin_StepSeqUnitPanel : public VxGuiBase
{
public:
    Torvin_StepSeqUnitPanel (StepSeqData* data, juce::ValueTree mpenvMaster, int unitIndex);
    ~Torvin_StepSeqUnitPanel() override;

    void resized() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void setMode (int mode);
    void updateModeVisibility();
    void transformActiveSteps (int op);
    void randomiseSteps (bool reset) { stepEditor.randomiseSteps (reset); }
    void setBipolarDisplay (bool on) { stepEditor.setBipolarDisplay (on); }
    void updateSustainMarker() { envelopeEditor.updateSustainMarker(); }
    void refreshEnvelope (bool reset) { envelopeEditor.randomiseOrReset (reset); }
    int getUnitIndex() const noexcept { return unitIndex; }

private:
    juce::SharedResourcePointer<VxCLAF_StrtEndSlider> rangeLook;
    int unitIndex;

public:
    juce::Slider rangeSlider;
    StepSeqMSlider stepEditor;
    Torvin_StepSeqCtrlPanel controlPanel;
    StepSeqStepPosLed stepLights;
    MenvBg grid;
    Torvin_MenvEnvDrawPanel envelopeEditor;
    StepSeqStepPosLed envelopeLights;

private:
    void applyRange();

    std::unique_ptr<TwoValueSliderAttachment> rangeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_StepSeqUnitPanel)
};
