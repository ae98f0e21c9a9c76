#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/VxGuiBase.h"

// The master section: volume knob, "Limit" and "Boost". Its looks and
// set-ups are still to come; the controls and their bindings are here.
class Torvin_MasterPanel : public VxGuiBase
{
public:
    Torvin_MasterPanel();
    ~Torvin_MasterPanel() override;

    void resized() override;
    // Binds "synth_mastervol", "synth_masterlim" and "synth_masterboost".
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    juce::Slider volumeKnob;
    juce::TextButton limitButton { "Limit" }, boostButton { "Boost" };

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> volumeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> limitAttachment, boostAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MasterPanel)
};
