#pragma once

#include "dsp/kernels/HalfBandLanes.h"
#include "dsp/kernels/ZeroedMemory.h"

#include <juce_dsp/juce_dsp.h>

// The twice over-sampling of a filter slot: the audio (two channels) and the
// cutoff (one) up, the audio down again, through the framework's default
// half-band polyphase IIR design, as lanes of vxdsp::HalfBandLanes so that
// many slots can run side by side.
class SlotOversampler
{
public:
    static constexpr int maxUpLanes = 3;
    static constexpr int maxDownLanes = 2;

    // The designs of both directions (the same for every slot).
    static const vxdsp::HalfBandLanes::Coefficients& upCoefficients();
    static const vxdsp::HalfBandLanes::Coefficients& downCoefficients();

    // Buffers for blocks of up to maxBlockSize samples; every state cleared.
    // Not for the audio thread.
    void prepare (int maxBlockSize);
    bool isPrepared() const noexcept { return maxBlock > 0; }
    // Clears the audio's states (the cutoff's go on).
    void resetAudio() noexcept;

    // Lanes that up-sample the first `channels` channels of `audio` (at most
    // two) and n values of `cutoff` into this over-sampler's buffers; returns
    // how many it wrote.
    int addUpLanes (vxdsp::HalfBandLanes::Lane* lanes, const juce::dsp::AudioBlock<float>& audio, int channels,
                    const float* cutoff, int n) noexcept;
    // After the up lanes ran.
    void finishUp() noexcept;
    // After the cutoff's up lane alone ran, the audio's states still as the
    // last block left them, already snapped.
    void finishCutoffUp() noexcept;
    // Two channels of 2 n up-sampled audio samples, and the up-sampled cutoff.
    juce::dsp::AudioBlock<float> getUpAudio (int n) noexcept;
    float* getUpCutoff() noexcept { return upBlock.getChannelPointer (2); }

    // Lanes that bring the up-sampled audio down into the first `channels`
    // channels of `audio`.
    int addDownLanes (vxdsp::HalfBandLanes::Lane* lanes, const juce::dsp::AudioBlock<float>& audio, int channels) noexcept;

    // The cutoff's up-sampling state (upCoefficients().numStages values).
    const float* getCutoffState() const noexcept { return upStates[2]; }
    // An audio channel's states: up-sampling (numStages values), and
    // down-sampling (numStages values, then the delayed path's last output).
    float* getUpState (int channel) noexcept { return upStates[juce::jlimit (0, 1, channel)]; }
    float* getDownState (int channel) noexcept { return downStates[juce::jlimit (0, 1, channel)]; }

    // Whether both audio channels' states are the same to the bit, and a copy
    // of the first channel's states into the second.
    bool audioStatesEqual() const noexcept;
    void copyFirstAudioStates() noexcept;
    // After the down lanes ran.
    void finishDown() noexcept;

private:
    // Zeroed, and resident only once the slot over-samples.
    vxdsp::ZeroedMemory upMemory;
    juce::dsp::AudioBlock<float> upBlock;
    float upStates[maxUpLanes][vxdsp::HalfBandLanes::maxStages] {};
    float downStates[maxDownLanes][vxdsp::HalfBandLanes::maxStages + 1] {};
    int maxBlock = 0;
};
