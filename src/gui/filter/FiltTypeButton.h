/*
 * Declares the filter type selector of one unit, built on the shared choice button base.
 */
#pragma once

#include "gui/laf/VxCLAF_OscWaveButton.h"
#include "gui/toolkit/ChoiceButtonBase.h"

// Filter type of one filter unit: "--", "LP", "BP", "HP" in a row.
class FiltTypeButton : public ChoiceButtonBase
{
public:
    FiltTypeButton();
    ~FiltTypeButton() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int unit);
    void resized() override;
    void applyColourTheme() override;
    void updateBackground();

    // Index 0 takes theme colour 24 and any other index 25. Before attachToParameter runs, the
    // index is 0.
    juce::Colour unitColour() const noexcept { return themeColour (unitIndex == 0 ? 24 : 25); }
    static juce::Colour offTextGrey (int theme) noexcept;

    // Destroyed before the base's buttons, which is why the destructor detaches it from them.
    juce::SharedResourcePointer<VxCLAF_OscWaveButton> look;
    int unitIndex = 0;
    juce::DrawablePath background;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltTypeButton)
};
