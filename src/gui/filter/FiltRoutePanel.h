/*
 * Declares the routing strip for the filter pair, with a parallel switch, a balance slider, two
 * end labels and a pair of modulation knobs. The toggle state of the route button is the only
 * record of the routing kept here, and the visibility of the other controls is derived from it.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_FiltRouteButton.h"
#include "gui/laf/VxCLAF_HoriSlider.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxPairOfModKnobs.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

// Serial / parallel routing of the two filter units and, in parallel, the
// balance between them with its two modulation slots.
class FiltRoutePanel : public VxGuiBase
{
public:
    FiltRoutePanel();
    ~FiltRoutePanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateRouteVisibility();
    void resized() override;
    void applyColourTheme() override;
    // Does nothing on purpose of the interface: switching value popups has no effect on this
    // panel.
    void setValuePopupEnabled (bool) override {}

    static juce::String balanceText (double v);
    static juce::Colour offTextGrey (int theme) noexcept;

    // The looks come before the controls, so these holds on them are released after the controls
    // are destroyed.
    juce::SharedResourcePointer<VxCLAF_FiltRouteButton> routeLook;
    juce::SharedResourcePointer<VxCLAF_HoriSlider> sliderLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    MappableButton routeButton;
    FxKnob balance;
    VxPairOfModKnobs modPair;
    juce::Label leftLabel, rightLabel;
    // Stays null when the state has no matching parameter.
    std::unique_ptr<VxButtonAttachment> routeAttachment;
    std::unique_ptr<VxSliderAttachment> balanceAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltRoutePanel)
};
