/*
 * Declares a panel that owns its two oscillator units, sync button and sub strip as direct
 * members, so they live exactly as long as it does.
 */
#pragma once

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_PanelButton.h"
#include "gui/osc/TwoOscSubPanel.h"
#include "gui/osc/TwoOscUnitPanel.h"
#include "gui/toolkit/VxButtonAttachment.h"

// The 2OSC + SUB mode: two oscillators, the sync switch and the sub strip.
class Torvin_2VcoPanel : public VxGuiBase
{
public:
    Torvin_2VcoPanel();
    ~Torvin_2VcoPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resetToDefaults();
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_PanelButton> syncLook;
    // The numbers 0 and 1 are what tells the two otherwise equal units apart.
    TwoOscUnitPanel units[2] { TwoOscUnitPanel (0), TwoOscUnitPanel (1) };
    MappableButton syncButton;
    TwoOscSubPanel sub;
    juce::Label syncCaption;
    // Declared after syncButton, so it is destroyed before the button it refers to.
    std::unique_ptr<VxButtonAttachment> syncAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_2VcoPanel)
};
