#pragma once

#include "gui/laf/VxCLAF_PanelButton.h"
#include "gui/osc/PdOscOsc3Panel.h"
#include "gui/osc/PdOscUnitPanel.h"
#include "gui/osc/Torvin_PdDispPanel.h"
#include "models/SynthGlobalData.h"

// The PD OSC mode: two phase-distortion oscillators, the curve display and
// the sub strip between them.
class Torvin_PdOscPanel : public VxGuiBase
{
public:
    Torvin_PdOscPanel (SynthGlobalData* globalData, OscData* data, juce::ValueTree uiState);
    ~Torvin_PdOscPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resetToDefaults();
    // A shape change of an XY editor; shown only until the first note.
    void updateDisplayShape (float x, float y, int unit);
    void rebuildSeparators();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    juce::SharedResourcePointer<VxCLAF_PanelButton> panelButtonLook;
    juce::Path separators;
    juce::DrawablePath separatorDrawable;
    PdOscUnitPanel units[2] { PdOscUnitPanel (0), PdOscUnitPanel (1) };
    Torvin_PdDispPanel display;
    PdOscOsc3Panel sub;
    SynthGlobalData* synthGlobalData;
    OscData* oscData;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_PdOscPanel)
};
