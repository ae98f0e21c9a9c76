#pragma once

#include "gui/laf/VxCLAF_OscWaveButton.h"
#include "gui/toolkit/IndexSelectorButtons.h"

// Second waveform of a Mod OSC unit: "Saw", "Pulse", "Tri". Every value
// change re-applies the unit's pulse-width rule and redraws its graph.
class ModOscWaveButton : public IndexSelectorButtons<3>
{
public:
    ModOscWaveButton();
    ~ModOscWaveButton() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    int getSelectedIndex() const;
    void selectIndex (float value);
    void resized() override;
    void applyColourTheme() override;

    juce::SharedResourcePointer<VxCLAF_OscWaveButton> waveLook;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModOscWaveButton)
};
