#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/envelope/EnvDispButton.h"
#include "gui/envelope/EnvUnitPanel.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/toolkit/VxGuiBase.h"

// The ENVELOPE section: ENV1 (amplifier) and ENV2 to ENV4 in one column under
// a header strip, with a "Menu" button that offers "Initialize".
class Torvin_EnvPanel : public VxGuiBase
{
public:
    explicit Torvin_EnvPanel (juce::AudioProcessorValueTreeState& state);
    ~Torvin_EnvPanel() override;

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void initialiseParameters() override;

    void updateUnitVisibility();
    void updateBackgroundImage();

    juce::SharedResourcePointer<VxCLAF_SvgButton> svgButtonLook;
    int headerHeight = 10;
    float displayScale = 1.0f;
    EnvUnitPanel units[4];
    juce::TextButton menuButton;
    EnvDispButton pageSelector;
    juce::DrawableImage backgroundImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_EnvPanel)
};
