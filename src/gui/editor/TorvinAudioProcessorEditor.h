#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Base.h"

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

    TorvinAudioProcessor& getProcessor() const noexcept { return torvin; }

    // The processor's shared display values: the display-refresh value (source
    // polarities may have changed) and the source-switch value (the pressure
    // and mod-wheel switches may have changed).
    juce::Value& getDisplayRefreshValue() const noexcept;
    juce::Value& getSourceSwitchValue() const noexcept;

    // The colours the editor gives the shared base look while it is the
    // framework's default look.
    static void applyBaseLookColours (VxCLAF_Base& look);

private:
    void valueChanged (juce::Value& value) override;

    // Held first, so it outlives every child component.
    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    TorvinAudioProcessor& torvin;
    juce::Value presetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvinAudioProcessorEditor)
};
