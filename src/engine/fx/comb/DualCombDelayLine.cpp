/*
 * Keeps one ring per channel in a single allocation and reads it at fractional delays. Each sample
 * should read a channel once and then write it, since a read advances that channel's all-pass
 * state and a write moves its position.
 */
#include "engine/fx/comb/DualCombDelayLine.h"

#include <cmath>

void DualCombDelayLine::prepare (double rate)
{
    sampleRate = juce::jmax (1000.0f, rate > 0.0 && std::isfinite (rate) ? (float) rate : 44100.0f);
    length = (int) (longestDelay * sampleRate);
    // Each ring has length + 1 slots because the write position starts at index length; after that
    // first write it wraps to 0.
    ring[0] = storage.allocateFloats ((size_t) (2 * (length + 1)));
    ring[1] = ring[0] + length + 1;
    written = false;

    for (int c = 0; c < 2; ++c)
    {
        writePos[c] = length;
        state[c] = 0.0f;
    }

    // The cached coefficient always belongs to the cached time.
    cachedTime = 0.0f;
    whole = 0;
    eta = 1.0f;
}

void DualCombDelayLine::clear() noexcept
{
    if (written && ring[0] != nullptr)
        juce::FloatVectorOperations::clear (ring[0], 2 * (length + 1));
    written = false;
    state[0] = state[1] = 0.0f;
}

float DualCombDelayLine::read (int channel, float seconds) noexcept
{
    if (seconds != cachedTime)
    {
        cachedTime = seconds;
        // Keeps the read inside the ring whatever the caller asks for.
        const float samples = juce::jlimit (0.0f, (float) juce::jmax (0, length - 2), std::isfinite (seconds) ? seconds * sampleRate : 0.0f);
        // A delay of 10.25 samples gives whole = 10 and eta = 0.75, so the output is 0.75 r[a] +
        // r[b] - 0.75 s, with b one sample older than a.
        whole = (int) samples;
        eta = 1.0f - (samples - (float) whole);
    }

    channel &= 1;
    const float* r = ring[channel];
    int a = writePos[channel] - whole;
    if (a < 0)
        a += length;
    int b = a - 1;
    if (b < 0)
        b += length;

    float& s = state[channel];
    const float y = eta * r[a] + r[b] - eta * s;
    s = y;
    return y;
}

void DualCombDelayLine::write (int channel, float x) noexcept
{
    channel &= 1;
    int& p = writePos[channel];
    ring[channel][p] = x;
    written = true;
    if (++p >= length)
        p = 0;
}
