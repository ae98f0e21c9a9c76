#pragma once

#include "gui/editor/PbRangePanel.h"
#include "gui/editor/PortPanel.h"
#include "gui/toolkit/VxGuiBase.h"

// The left column of the keyboard page: pitch-bend ranges above the portamento tile.
class PbRangePortPanel : public VxGuiBase
{
public:
    PbRangePortPanel();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override { portPanel.setValuePopupEnabled (on); }
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    PbRangePanel pbRangePanel;
    PortPanel portPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PbRangePortPanel)
};
