#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/tables/SharedCurveTables.h"
#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/laf/VxCLAF_FlatKnob.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_LabelNoBg.h"
#include "gui/laf/VxCLAF_LfoButton.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/laf/VxCLAF_VerSlider.h"
#include "gui/modsrc/LFO_WaveformButton.h"
#include "gui/modsrc/LfoWaveDispPanel.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

class LfoData;

// One LFO: waveform buttons over the shaped-wave display with its phase
// lines, the Level slider, power/title and the trigger, Bipolar, Retrig and
// One Shot column at the left, and the Rate, Phase, Offset, Delay and Fade In
// knobs with sync mode, Phi, Exp and Sat below.
class Torvin_LfoUnitPanel : public VxGuiBase
{
public:
    enum TimerId { refreshTimer = 0 };

    Torvin_LfoUnitPanel (int unitIndex, LfoData* data);
    ~Torvin_LfoUnitPanel() override;

    void resized() override;
    void timerCallback (int timerId) override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Delay, Fade In and One Shot follow Retrig.
    void applyRetriggerRule();
    // Everything but the title and power follows the power button.
    void applyPowerRule();
    // Restarts the 8 ms one-shot that redraws the display.
    void requestRefresh() { startTimer (refreshTimer, 8); }

    int getUnitIndex() const noexcept { return unitIndex; }
    FxKnob& knob (int i) noexcept { return *knobs[(size_t) i]; }

    juce::Label title;
    LFO_WaveformButton waveform;
    FxKnob rate, phase, offset, delay, fade;
    FxKnob level;
    MappableButton invert, square, saturate;
    VxComboBox triggerMenu;
    MappableButton power, bipolar, oneShot, retrig;
    VxComboBox syncMenu;
    LfoWaveDispPanel display;

private:
    void styleKnob (FxKnob& k, const juce::String& name);
    void styleToggle (MappableButton& b, const juce::String& text);
    void styleLfoButton (MappableButton& b, const juce::String& text);
    void styleMenu (VxComboBox& menu);

    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    juce::SharedResourcePointer<VxCLAF_FlatKnob> knobLook;
    juce::SharedResourcePointer<VxCLAF_LabelNoBg> labelLook;
    juce::SharedResourcePointer<VxCLAF_LfoButton> lfoButtonLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<VxCLAF_FlatButton> buttonLook;
    juce::SharedResourcePointer<VxCLAF_VerSlider> sliderLook;
    juce::SharedResourcePointer<VxCLAF_OnOffButton> powerLook;
    int unitIndex;
    std::array<FxKnob*, 5> knobs { &rate, &phase, &offset, &delay, &fade };

    std::vector<std::unique_ptr<VxSliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<VxButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<VxComboBoxAttachment>> menuAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_LfoUnitPanel)
};
