#pragma once

#include <vector>

#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/toolkit/StereoMeter.h"

// What the chorus, flanger and phaser panels share: a read-out of the rate
// above a block of number boxes in two rows, and for two of them a meter of
// the stereo spread between the two.
class VxRackFx_ModFxPanel : public VxRackFx_UnitPanel
{
public:
    struct BoxSpec
    {
        const char* label;
        const char* suffix;
        const char* tooltip;
        TextFunction text;
        float initValue;
        bool bipolar;
    };
    struct Layout
    {
        float marginX, controlShare, readoutGap;
        int columns;
        bool meter;
        int resizeRefreshMs; // 0: render "--" at once
    };

    VxRackFx_ModFxPanel (FxDataModelBase* model, const juce::String& title, const juce::String& readoutTitle,
                         const juce::String& prefix, double widthFactor, const std::vector<BoxSpec>& boxes,
                         Layout layout, int stereoBox);

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void resized() override;
    void timerCallback (int timerId) override;
    void applyColourTheme() override;
    void setUnitEnabled (bool on) override;
    juce::StringArray readoutTexts() override;

    // Below 100 Hz hundredths, below 1 kHz tenths, else kHz in hundredths.
    static juce::String frequencyText (double f);

    juce::OwnedArray<VxModulatableNumbBox2> boxes;
    StereoMeter meter;

private:
    TextFunction rateText;
    Layout layout;
    int stereoIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_ModFxPanel)
};
