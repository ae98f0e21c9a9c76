#pragma once

#include "gui/laf/VxCLAF_OscWaveButton.h"
#include "gui/toolkit/IndexSelectorButtons.h"

// Waveform selector of a 3OSC unit: "Saw", "Pulse", "Tri", "Sin". Every value
// change re-applies the unit's pulse-width rule.
class OscTypeButton : public IndexSelectorButtons<4>
{
public:
    OscTypeButton();
    ~OscTypeButton() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    int getSelectedIndex() const;
    void selectIndex (float value);
    void resized() override;
    void applyColourTheme() override;

    juce::SharedResourcePointer<VxCLAF_OscWaveButton> waveLook;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscTypeButton)
};
