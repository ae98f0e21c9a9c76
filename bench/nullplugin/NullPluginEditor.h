#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The null instrument's editor: a window of TORVIN's size filled with one
// colour, for what a host and the framework spend on any editor window.
class NullPluginEditor : public juce::AudioProcessorEditor
{
public:
    explicit NullPluginEditor (juce::AudioProcessor& processor);

    void paint (juce::Graphics& g) override;
};
