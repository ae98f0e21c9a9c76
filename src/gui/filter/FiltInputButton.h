/*
 * Declares the input toggles of one filter unit, which own their look, backdrop and parameter
 * attachments.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_OscWaveButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"

// The four independent input toggles of one filter unit: OSC1, OSC2, OSC3 and
// NOIZ (or OSC4).
class FiltInputButton : public VxGuiBase
{
public:
    FiltInputButton();
    ~FiltInputButton() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int unit);
    void resized() override;
    void applyColourTheme() override;
    void updateBackground();

    // Any index other than 0 takes the second colour; the default of 0 applies until
    // attachParameters runs.
    juce::Colour unitColour() const noexcept { return themeColour (unitIndex == 0 ? 24 : 25); }

    juce::SharedResourcePointer<VxCLAF_OscWaveButton> look;
    int unitIndex = 0;
    juce::DrawablePath background;
    MappableButton buttons[4];
    // Kept after the buttons so that it is destroyed before them. It can hold fewer than four
    // entries when parameters are missing from the state.
    std::vector<std::unique_ptr<VxButtonAttachment>> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltInputButton)
};
