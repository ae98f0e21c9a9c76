#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"

// Tune, Fine, Pan and Vol of one vector oscillator, each with two modulation
// slots. Units 2 and 4 show them in mirror order.
class VecUnitPanel : public VxGuiBase
{
public:
    VecUnitPanel();
    ~VecUnitPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int unit);
    // Writes the tune (0) or fine (1) value into the unit's octave row.
    void showPitchText (int which);

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    static juce::String tuneText (double v);
    static juce::String fineText (double v);
    static juce::String panText (double v);
    static juce::String volText (double v);
    static juce::String tuneLabelText (double v);
    static juce::String fineLabelText (double v);

    bool isMirrored() const noexcept { return unitIndex == 1 || unitIndex == 3; }

    int unitIndex = 0;
    VxModulatableKnob tune { 2 }, fine { 2 }, pan { 2 }, vol { 2 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecUnitPanel)
};
