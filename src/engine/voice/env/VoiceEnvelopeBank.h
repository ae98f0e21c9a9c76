#pragma once

#include "engine/voice/env/VxADSR_base.h"

#include <juce_dsp/juce_dsp.h>

class EnvData;
class SynthGlobalData;

// The four envelopes of a voice: envelope 0 is the amplitude envelope,
// 1 to 3 the modulation envelopes. Renders them into four channels of the
// voice's modulation-channel block.
class VoiceEnvelopeBank
{
public:
    static constexpr int numEnvelopes = 4;

    VoiceEnvelopeBank (EnvData* envData, SynthGlobalData* globalData, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    // Restarts all four envelopes from 0 in attack.
    void startNote (float velocity) noexcept;

    // With tail-off every running envelope enters its release; without it
    // every running envelope fades linearly to 0 within 50 ms.
    void release (bool allowTailOff) noexcept;

    // Renders envelope i into channel i of `output` (at least four channels)
    // from sample 0, applies the velocity gains and publishes the first
    // samples when this voice is the display voice. Bit i of firstOnly set:
    // only the first sample of envelope i is read, and a block that holds one
    // value writes only that.
    void processBlock (juce::dsp::AudioBlock<float> output,
                       const juce::dsp::AudioBlock<const float>& modStore,
                       const juce::dsp::AudioBlock<const float>& sources,
                       int numSamples, uint32_t firstOnly = 0) noexcept;

    void reset() noexcept;

    int getStage (int envelope) const noexcept { return stages[juce::jlimit (0, 3, envelope)]; }
    float getValue (int envelope) const noexcept { return values[juce::jlimit (0, 3, envelope)]; }
    float getVelocityGain (int envelope) const noexcept { return velocityGains[juce::jlimit (0, 3, envelope)]; }
    bool isAmpEnvelopeIdle() const noexcept { return stages[0] == VxADSR_base::idle; }

    // Release time in seconds last computed by the amplitude envelope.
    float getAmpReleaseTimeSeconds() const noexcept { return envelopes[0].getReleaseTimeSeconds(); }

    const VxADSR_base& getEnvelope (int envelope) const noexcept { return envelopes[juce::jlimit (0, 3, envelope)]; }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float velocityGains[numEnvelopes] { 1.0f, 1.0f, 1.0f, 1.0f };
    int voiceIndex;
    VxADSR_base envelopes[numEnvelopes];
    EnvData* envData;
    SynthGlobalData* globalData;
    float values[numEnvelopes] {};
    int stages[numEnvelopes] {};
    int displaySlots[numEnvelopes] { 13, 14, 15, 16 };

    JUCE_DECLARE_NON_COPYABLE (VoiceEnvelopeBank)
};
