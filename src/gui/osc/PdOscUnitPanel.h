/*
 * Declares the panel for one phase-distortion oscillator, combining pitch, phase, power and octave
 * controls with an XyControlPanel for the shape. The unit index is fixed at construction and
 * selects the parameter ids. Controls are members rather than heap objects, and the order of
 * declaration makes the attachments go before the controls, and the controls before the shared
 * looks.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_BubbleMenu.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/osc/XyControlPanel.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/OscOctButton.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

// One phase-distortion oscillator: header with power, title and phase,
// octave, pitch readouts, Tune, Fine and the phase-shape editor.
class PdOscUnitPanel : public VxGuiBase
{
public:
    explicit PdOscUnitPanel (int unitIndex);
    ~PdOscUnitPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resetToDefaults();
    void updateEnabledState();
    // Pass 0 for the Tune readout or 1 for the Fine readout; other values do nothing.
    void updateValueLabel (int which);

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void rebuildBackground();

    // The zero-based index is shifted by one, so the second unit, index 1, uses the ids of
    // oscillator 2.
    juce::String id (const char* suffix) const { return ParameterIds::oscillator (index + 1, suffix); }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_NumbBox> numbLook;
    juce::SharedResourcePointer<VxCLAF_OnOffButton> onOffLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<VxCLAF_BubbleMenu> bubbleLook;
    const int index;
    juce::Rectangle<float> headerBox;
    // Children of background but owned here, so the destructor detaches them from it before
    // members are destroyed.
    juce::DrawablePath boxFill, boxOutline;
    juce::DrawableComposite background;

    XyControlPanel shape;
    juce::Label title, phaseCaption, tuneValue, fineValue;
    VxModulatableKnob tune { 2 }, fine { 2 };
    MappableButton power;
    FxKnob phase;
    OscOctButton octave;
    std::unique_ptr<VxButtonAttachment> powerAttachment;
    std::unique_ptr<VxSliderAttachment> phaseAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdOscUnitPanel)
};
