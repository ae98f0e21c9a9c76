#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TorvinAudioProcessor;

// The plug-in's editor window, scaled from its design size of 1204 x 750.
class TorvinAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Value::Listener
{
public:
    static constexpr int designWidth = 1204;
    static constexpr int designHeight = 750;

    explicit TorvinAudioProcessorEditor (TorvinAudioProcessor& processor);
    ~TorvinAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

private:
    void valueChanged (juce::Value& value) override;

    TorvinAudioProcessor& torvin;
    juce::Value presetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvinAudioProcessorEditor)
};
