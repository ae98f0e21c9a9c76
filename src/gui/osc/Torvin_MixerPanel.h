/*
 * Declares the mixer panel as two knob arrays of numRows entries, levels and pans, together with a
 * menu button and a background image. The text helpers are static, so a knob can use them to
 * format a value without holding a pointer to the panel.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"

// The MIXER section: level and pan of oscillators 1 to 3 and the noise.
class Torvin_MixerPanel : public VxGuiBase
{
public:
    static constexpr int numRows = 4;

    Torvin_MixerPanel();
    ~Torvin_MixerPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void initialiseParameters() override;
    void setValuePopupEnabled (bool on) override;
    void applyColourTheme() override;
    void resized() override;
    void renderBackground();

    static juce::String levelText (double v);
    static juce::String panText (double v);

    juce::SharedResourcePointer<VxCLAF_SvgButton> menuLook;
    int titleHeight = 10;
    juce::DrawableImage backgroundImage;
    float displayScale = 1.0f;
    // Both arrays spell out one initialiser per row, so a change of numRows means editing the two
    // lists as well; a smaller value makes them too long to compile.
    VxModulatableKnob levels[numRows] { VxModulatableKnob (2), VxModulatableKnob (2), VxModulatableKnob (2), VxModulatableKnob (2) };
    VxModulatableKnob pans[numRows] { VxModulatableKnob (2), VxModulatableKnob (2), VxModulatableKnob (2), VxModulatableKnob (2) };
    juce::TextButton menuButton;

private:
    void themeKnob (VxModulatableKnob& knob, int thumbRole);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MixerPanel)
};
