#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/CustomKeyComp.h"
#include "gui/editor/PbSlider.h"
#include "gui/editor/Torvin_MasterPanel.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_WheelSlider.h"
#include "gui/toolkit/VxGuiBase.h"

// The right part of the keyboard page: pitch-bend and modulation wheels with
// their captions, a copy of the master section and the on-screen keyboard.
class KeyboardPanel : public VxGuiBase
{
public:
    using WheelLook = VxCLAF_WheelSlider;

    KeyboardPanel (juce::AudioProcessorValueTreeState& state, juce::MidiKeyboardState& keyboardState);
    ~KeyboardPanel() override;

    void resized() override;
    void applyColourTheme() override;
    void sliderValueChanged (juce::Slider* slider) override;

    // Queue values of the wheels: 0..16383 with the centre at 8192, and 0..127.
    static float pitchBendQueueValue (double wheel);
    static float modWheelQueueValue (double wheel);

    juce::SharedResourcePointer<WheelLook> wheelLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    bool compactKeyboard = false;
    CustomKeyComp keyboard;
    juce::Label pbCaption, mwCaption;
    PbSlider pitchWheel;
    juce::Slider modWheel;
    Torvin_MasterPanel masterPanel;

private:
    void setWheelColours (juce::Slider& wheel, juce::Colour background, juce::uint8 rotaryFillAlpha);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPanel)
};
