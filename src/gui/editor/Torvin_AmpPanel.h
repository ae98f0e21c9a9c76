#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/MasterMathMacroButton.h"
#include "gui/editor/Torvin_MasterMathMacroPanel.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/toolkit/VxGuiBase.h"

// The amp section: a header with the MASTER / MATH / MACRO selector and a
// "Menu" button ("Initialize"), over the page holder.
class Torvin_AmpPanel : public VxGuiBase
{
public:
    explicit Torvin_AmpPanel (juce::ValueTree macroTree);
    ~Torvin_AmpPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    // Master volume 0.5, Tune and Fine 0, Poly, 8 voices; Limit, Boost and
    // the other pages keep their values.
    void initialiseParameters() override;
    // 0 master, 1 math, 2 macro: that page shown and enabled, the others
    // hidden and disabled.
    void showPage (int page);
    void updateBackgroundImage();

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    juce::SharedResourcePointer<VxCLAF_SvgButton> svgLook;
    int headerHeight = 10;
    float displayScale = 1.0f;
    juce::DrawableImage backgroundImage;
    Torvin_MasterMathMacroPanel pages;
    MasterMathMacroButton selector;
    juce::TextButton menuButton { "Menu" };

private:
    // The macro page's tree (macro names, button modes), kept for the macro
    // page that the empty slot stands for.
    juce::ValueTree macroTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_AmpPanel)
};
