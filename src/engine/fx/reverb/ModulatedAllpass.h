#pragma once

#include <juce_dsp/juce_dsp.h>

// The tank's swept all-pass: its delay moves over 16 samples with a fixed
// 0.1 Hz raised-cosine shape, recomputed every 64 samples. w = x + g d is
// written, the output is d - g w.
class ModulatedAllpass
{
public:
    ModulatedAllpass();

    // F = max (rate, 1000); buffer of trunc (F x time) samples (plus room for
    // the interpolated read), excursion 16 / F s, centre = time - excursion.
    void setup (float rate, float seconds, float g);
    void clear() noexcept;

    inline float process (float x) noexcept
    {
        sweep();

        int a = position - integerDelay;
        if (a < 0)
            a += size;
        int b = a - 1;
        if (b < 0)
            b += size;

        const float d = buffer[a] + fraction * (buffer[b] - buffer[a]);
        const float w = x + coefficient * d;
        buffer[position] = w;
        if (++position >= size)
            position = 0;
        return d - coefficient * w;
    }

    // Moves the sweep over samples that are not computed.
    void advance (int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            sweep();
    }

    int getBufferLength() const noexcept { return bufferLength; }

    float sampleRate = 44100.0f;
    float time = 0.0f;
    float coefficient = 0.7f;
    float centre = 0.0f;
    float excursion = 0.0f;
    float phase = 0.0f;
    float increment = 0.0f;

private:
    inline void sweep() noexcept
    {
        phase += increment;
        phase -= std::floor (phase);

        if (--countdown <= 0)
        {
            countdown = 64;
            const float c = shapeTable.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, phase));
            const float D = (c * excursion + centre) * sampleRate;
            const float whole = std::floor (D);
            integerDelay = juce::jlimit (0, size - 2, (int) whole);
            fraction = juce::jlimit (0.0f, 1.0f, D - whole);
        }
    }

    juce::dsp::LookupTableTransform<float> shapeTable;
    juce::HeapBlock<float> buffer;
    int bufferLength = 0;
    int size = 1;       // ring size: the buffer length and room for the interpolated read
    int position = 0;
    int integerDelay = 1;
    float fraction = 0.0f;
    int countdown = 0;
};
