#pragma once

#include "dsp/kernels/ZeroedMemory.h"

#include <juce_audio_basics/juce_audio_basics.h>

// A two-channel delay line of up to 0.9 s read before it is written, at a
// fractional delay through a first-order all-pass interpolator. The delay
// time and its interpolation coefficient are cached and shared by both
// channels; a channel asking for another time recomputes them.
class DualCombDelayLine
{
public:
    static constexpr float longestDelay = 0.9f;

    // Rate floored at 1000 Hz; rings of (int) (0.9 x rate) samples, zeroed
    // (mapped in only where written), write positions at the end slot. Not
    // for the audio thread.
    void prepare (double sampleRate);
    // Zeroes the rings (when written since) and the interpolation states.
    void clear() noexcept;

    // The sample written `seconds` ago (fractionally interpolated).
    float read (int channel, float seconds) noexcept;
    void write (int channel, float x) noexcept;

    int getLength() const noexcept { return length; }
    float getCachedTime() const noexcept { return cachedTime; }
    float getEta() const noexcept { return eta; }

private:
    float sampleRate = 44100.0f;
    int length = 0;
    vxdsp::ZeroedMemory storage;
    bool written = false;
    float* ring[2] { nullptr, nullptr };
    int writePos[2] {};
    float state[2] {};
    float cachedTime = 0.0f;
    int whole = 0;
    float eta = 1.0f;
};
