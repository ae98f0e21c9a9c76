#pragma once

#include "core/TorvinAudioProcessor.h"

#include <utility>
#include <vector>

namespace torvin_test
{
// A host at 120 bpm with its transport stopped.
struct StoppedPlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override;
};

// Sets a parameter by id, in its own units.
void setParameter (TorvinAudioProcessor& processor, const char* id, float value);

// Readies a processor for the MIDI effects as a host would: on this play head,
// prepared, with its MIDI output on and these settings.
void prepareForMidiFx (TorvinAudioProcessor& processor, juce::AudioPlayHead& playHead, double sampleRate,
                       int blockSize, const std::vector<std::pair<const char*, float>>& settings);

// Plugs in the MIDI-effect chain of this order, over this scale map (none set for nullptr).
void setMidiFxChain (TorvinAudioProcessor& processor, const juce::String& order, const char* scaleMap);
} // namespace torvin_test
