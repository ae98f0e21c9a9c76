#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The instrument's only sound: it applies to every note on every channel.
class TorvinSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;
};
