#pragma once

#include "gui/fxrack/VxRackFx_UnitPanel.h"

// A unit panel whose controls come from its model's parameter list: a number
// box with two modulation slots per modulatable parameter, a combo box per
// choice, a toggle per switch. Serves the units without a panel of their own.
class VxRackFx_AutoPanel : public VxRackFx_UnitPanel
{
public:
    VxRackFx_AutoPanel (FxDataModelBase* model, const juce::String& title, const juce::String& idPrefix,
                        double widthFactor);
    ~VxRackFx_AutoPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;

    // Caption of a parameter id: the part after the prefix.
    juce::String captionFor (const juce::String& id) const;

    juce::OwnedArray<VxModulatableNumbBox2> boxes;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::OwnedArray<VxComboBox> comboBoxes;

private:
    void buildControls (juce::AudioProcessorValueTreeState& state);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_AutoPanel)
};
