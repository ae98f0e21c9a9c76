#pragma once

#include <functional>

#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/toolkit/ChoiceButtonBase.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxButtonAttachment.h"

// The layer selector of the arpeggiator: "Unit1" / "Unit2" over a hidden
// slider bound to "fx_arp_layer", each with the on/off toggle of its unit.
class ArpLayerButton : public ChoiceButtonBase
{
public:
    explicit ArpLayerButton (int unitIndex);
    ~ArpLayerButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void enablementChanged() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Toggle 1 from "fx_arpunit1_onoff", toggle 2 from "fx_arpunit2_onoff", when present.
    void restoreFromTree (const juce::ValueTree& tree);
    // A copy: the source unit's on/off key sets the other unit's toggle.
    void restoreOnOffForCopy (const juce::ValueTree& tree, bool fromUnit1);

    std::function<void()> onLayerChanged;
    std::function<void (int)> onUnitToggled;
    juce::SharedResourcePointer<VxCLAF_FlatButton> look;
    const int unitIndex;
    MappableButton onOff[2];
    juce::OwnedArray<VxButtonAttachment> toggleAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpLayerButton)
};
