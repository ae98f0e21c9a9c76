/*
 * Brings a processor into the state the MIDI effect tests need, calling by hand the callbacks that
 * a host, a timer or a listener would otherwise trigger.
 */
#include "MidiFxTestProcessor.h"

namespace torvin_test
{
juce::Optional<juce::AudioPlayHead::PositionInfo> StoppedPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (120.0);
    info.setIsPlaying (false);
    return info;
}

void setParameter (TorvinAudioProcessor& processor, const char* id, float value)
{
    processor.setParameterValue (processor.parameterTable.indexOf (id), value);
}

void prepareForMidiFx (TorvinAudioProcessor& processor, juce::AudioPlayHead& playHead, double sampleRate,
                       int blockSize, const std::vector<std::pair<const char*, float>>& settings)
{
    processor.setPlayHead (&playHead);
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    // Called directly so that no test has to wait for a running timer. The play head and the
    // layout of no inputs and two outputs are already set by then.
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);

    setParameter (processor, "midioutonoff", 1.0f);
    for (const auto& [id, value] : settings)
        setParameter (processor, id, value);
}

void setMidiFxChain (TorvinAudioProcessor& processor, const juce::String& order, const char* scaleMap)
{
    if (scaleMap != nullptr)
    {
        processor.scaleTree.setProperty ("scale_map", scaleMap, nullptr);
        processor.valueTreePropertyChanged (processor.scaleTree, "scale_map");
    }

    processor.midiFxOrder = order;
    // juce::Value informs its listeners asynchronously, so this direct call passes on the new
    // order without waiting for the message loop.
    processor.midiFxHost.valueChanged (processor.midiFxOrder);
}
} // namespace torvin_test
