#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_SoloButton.h"
#include "gui/laf/VxCLAF_VecUnitLabel.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/vecosc/CenterPanelModeButton.h"
#include "gui/vecosc/PathTimePanel.h"
#include "gui/vecosc/RotMotionPanel.h"
#include "gui/vecosc/VecOsc_PathPanel.h"
#include "gui/vecosc/VecOsc_XyKnob.h"
#include "gui/vecosc/VecOsc_XyPanel.h"
#include "gui/vecosc/VecPathModeButton.h"
#include "gui/toolkit/VxButtonAttachment.h"

// The middle of the Vec OSC page: how the mixing point of the four vector
// oscillators is set (XY pad and X/Y boxes, or the five-point path with its
// timing), the rotary motion, the corner labels and the solo buttons.
class VecOsc_CenterPanel : public VxGuiBase
{
public:
    VecOsc_CenterPanel (SynthGlobalData* synthData, OscData* oscData);
    ~VecOsc_CenterPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resetToDefaults();
    void updatePathPoints();
    void controlModeChanged();
    void pathModeChanged();
    void updateXyPointFromKnobs();
    void setKnobsFromPoint (float x, float y);
    void soloClicked (int index);

    void timerCallback (int id) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool) override {}

    juce::SharedResourcePointer<VxCLAF_VecUnitLabel> labelLook;
    juce::SharedResourcePointer<VxCLAF_SoloButton> soloLook;
    juce::Label cornerLabels[4];
    juce::TextButton soloButtons[4];
    CenterPanelModeButton modeSelector;
    VecOsc_XyKnob xKnob, yKnob;
    VecOsc_XyPanel xyPad;
    VecOsc_PathPanel pathEditor;
    RotMotionPanel rotaryMotion;
    VecPathModeButton pathModeSelector;
    PathTimePanel pathTiming;
    juce::Path backgroundShape;
    int soloIndex = -1;
    bool blinkPhase = false;
    juce::DrawablePath backgroundFill, backgroundOutline;
    std::unique_ptr<VxButtonAttachment> soloAttachments[4];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_CenterPanel)
};
