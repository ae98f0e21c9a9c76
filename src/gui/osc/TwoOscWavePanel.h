#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"

// The saw/pulse balance of a 2OSC unit: a horizontal slider with two slots.
class TwoOscWavePanel : public VxGuiBase
{
public:
    explicit TwoOscWavePanel (int oscillatorIndex);

    void attachParameters (juce::AudioProcessorValueTreeState& state, int number);
    void resetToDefaults();
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    // "Saw: 75 / Pulse: 25" for 0.25.
    static juce::String balanceText (double v);

    const int index;
    VxModulatableKnob knob { 2 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoOscWavePanel)
};
