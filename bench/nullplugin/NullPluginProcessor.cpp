/*
 * Declares one stereo output and no input, and turns every block into silence.
 */
#include "NullPluginProcessor.h"

#include "NullPluginEditor.h"

NullPluginProcessor::NullPluginProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

void NullPluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* NullPluginProcessor::createEditor()
{
    return new NullPluginEditor (*this);
}

// The JUCE plug-in wrapper calls this for each instance and owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NullPluginProcessor();
}
