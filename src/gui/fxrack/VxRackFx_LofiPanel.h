#pragma once

#include "gui/fxrack/LofiButton.h"
#include "gui/fxrack/LofiDispPanel.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"

class FxLofiData;

// The bit crusher and sample-rate reducer: six number boxes, the crusher
// mode selector and a display of a sine as the unit renders it.
class VxRackFx_LofiPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_LofiPanel (FxLofiData* model);
    ~VxRackFx_LofiPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void applyColourTheme() override;
    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    static juce::String bitDepthToText (double x);
    static juce::String sampleRateToText (double x);
    static juce::String qualityToText (double x);
    static juce::String highPassToText (double x);
    static juce::String lowPassToText (double x);
    // Below 1000: hundredths under 100, tenths above, " Hz"; else " kHz".
    static juce::String frequencyText (double f);

    VxModulatableNumbBox2 bitBox { "BitDep", true, 0.25f }, rateBox { "SampRate", true, 0.25f },
        qualityBox { "Quality", true, 0.25f }, highPassBox { "HP", true, 0.25f }, lowPassBox { "LP", true, 0.25f },
        dryWetBox { "Dry/Wet", true, 0.25f };
    LofiButton modeSelector;
    LofiDispPanel display;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_LofiPanel)
};
