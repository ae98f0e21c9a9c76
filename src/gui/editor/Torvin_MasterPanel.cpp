#include "gui/editor/Torvin_MasterPanel.h"

Torvin_MasterPanel::Torvin_MasterPanel()
{
    volumeKnob.setName ("Master");
    volumeKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    volumeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    volumeKnob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    limitButton.setClickingTogglesState (true);
    boostButton.setClickingTogglesState (true);
    addAndMakeVisible (volumeKnob);
    addAndMakeVisible (limitButton);
    addAndMakeVisible (boostButton);
}

Torvin_MasterPanel::~Torvin_MasterPanel()
{
    volumeAttachment.reset();
    limitAttachment.reset();
    boostAttachment.reset();
}

void Torvin_MasterPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    volumeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "synth_mastervol", volumeKnob);
    limitAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_masterlim", limitButton);
    boostAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_masterboost", boostButton);
}

void Torvin_MasterPanel::resized()
{
    auto area = getLocalBounds();
    volumeKnob.setBounds (area.removeFromLeft (area.getHeight()));
    const int w = area.getWidth() / 2;
    limitButton.setBounds (area.removeFromLeft (w).reduced (2));
    boostButton.setBounds (area.reduced (2));
}
