#pragma once

#include "gui/toolkit/ShowingWatch.h"

#include "gui/fxrack/CharButton.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"

class FxFormantData;

// The formant unit: vowel, smoothing, dry/wet and gain, the vowel-character
// selector and a read-out of the vowel the engine is using.
class VxRackFx_FormantPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_FormantPanel (FxFormantData* model);
    ~VxRackFx_FormantPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void paint (juce::Graphics& g) override;
    void timerCallback (int timerId) override;
    void applyColourTheme() override;
    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    static juce::String vowelToText (double x);
    static juce::String floorPercentToText (double x);
    static juce::String gainToText (double x);
    static juce::String vowelName (int index);

    VxModulatableNumbBox2 vowelBox { "Vowel", true, 0.25f }, smoothBox { "Smooth", true, 0.25f },
        dryWetBox { "Dry/Wet", true, 0.25f }, gainBox { "Gain", true, 0.25f };
    CharButton charSelector;
    int currentVowel = 0;
    juce::Rectangle<float> vowelArea;

private:
    FxFormantData* formant;

    // The engine's vowel is polled while the unit can be seen.
    ShowingWatch showingWatch { *this, [this] (bool shown) { pollWhileShown (shown); } };

    void pollWhileShown (bool shown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_FormantPanel)
};
