#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/laf/VxCLAF_FlatKnob.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_LabelNoBg.h"
#include "gui/laf/VxCLAF_ModeButton2.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/laf/VxCLAF_VerSlider.h"
#include "gui/modsrc/VxSah_WaveDispPanel.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

class SahData;

// The sample-and-hold unit: power, title, trigger mode, Bipolar, Retrig and
// One Shot at the right, the output trace and level at the left, and the
// Rate, Offset, Smooth, Delay and Fade In knobs with the sync mode and the
// interpolation Mode switch below.
class Torvin_SahPanel : public VxGuiBase
{
public:
    explicit Torvin_SahPanel (SahData* data);
    ~Torvin_SahPanel() override;

    void resized() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Delay, Fade In and One Shot follow Retrig (while the unit is on).
    void applyRetriggerRule();
    // Everything but the title, power and source follows the power button.
    void applyPowerRule();

    FxKnob& knob (int i) noexcept { return *knobs[(size_t) i]; }

    juce::Label title { {}, "S&H" }, sourceLabel { {}, "Source" };
    FxKnob rate, offset, smooth, delay, fade;
    FxKnob level;
    VxComboBox triggerMenu, syncMenu, sourceMenu;
    MappableButton power, bipolar, oneShot, mode, retrig;
    VxSah_WaveDispPanel display;

private:
    void styleKnob (FxKnob& k, const juce::String& name);
    void styleToggle (MappableButton& b);
    void styleMenu (VxComboBox& menu);

    juce::SharedResourcePointer<VxCLAF_FlatKnob> knobLook;
    juce::SharedResourcePointer<VxCLAF_LabelNoBg> labelLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<VxCLAF_FlatButton> buttonLook;
    juce::SharedResourcePointer<VxCLAF_VerSlider> sliderLook;
    juce::SharedResourcePointer<VxCLAF_ModeButton2> modeLook;
    juce::SharedResourcePointer<VxCLAF_OnOffButton> powerLook;
    std::array<FxKnob*, 5> knobs { &rate, &offset, &smooth, &delay, &fade };

    std::vector<std::unique_ptr<VxSliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<VxButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<VxComboBoxAttachment>> menuAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_SahPanel)
};
