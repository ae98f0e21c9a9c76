/*
 * Declares a panel that owns its two units and sub strip by value, so they live exactly as long as
 * it does.
 */
#pragma once

#include "gui/osc/PlkOscSubPanel.h"
#include "gui/osc/PlkOscUnitPanel.h"

// The Pluck OSC mode: two plucked-string oscillators above the sub strip.
class Torvin_PlkOscPanel : public VxGuiBase
{
public:
    Torvin_PlkOscPanel();
    ~Torvin_PlkOscPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    // Refilled by each resized(); dividerDrawable works on its own copy of the path.
    juce::Path dividers;
    juce::DrawablePath dividerDrawable;
    PlkOscUnitPanel units[2] { PlkOscUnitPanel (0), PlkOscUnitPanel (1) };
    PlkOscSubPanel sub;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_PlkOscPanel)
};
