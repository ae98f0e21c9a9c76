#include "core/TorvinAudioProcessor.h"

TorvinAudioProcessor::TorvinAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

TorvinAudioProcessor::~TorvinAudioProcessor() = default;

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TorvinAudioProcessor();
}
