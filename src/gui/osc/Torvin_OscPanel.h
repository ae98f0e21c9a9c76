/*
 * Declares a panel that owns three oscillator strips by value and passes its own calls on to them.
 */
#pragma once

#include "gui/osc/OscUnitPanel.h"

// The 3OSC mode: three identical oscillator strips side by side.
class Torvin_OscPanel : public VxGuiBase
{
public:
    Torvin_OscPanel();
    ~Torvin_OscPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resetToDefaults();
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    // The constructor argument equals the array index, so a strip's position and its number agree.
    OscUnitPanel units[3] { OscUnitPanel (0), OscUnitPanel (1), OscUnitPanel (2) };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_OscPanel)
};
