#pragma once

#include "engine/voice/SpectrumPeak.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/osc/OscPitchContext.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// The voice-side storage an oscillator engine renders with, and the pitch and
// spectrum measurements the oscillator tests share.
namespace osctest
{
inline constexpr int blockSize = 256;

struct OscRig
{
    explicit OscRig (double rate) : sampleRate (rate)
    {
        spec = { rate, (juce::uint32) blockSize, 2 };
        phase = juce::dsp::AudioBlock<float> (phaseMem, 8, blockSize);
        inc = juce::dsp::AudioBlock<float> (incMem, 8, blockSize);
        mod = juce::dsp::AudioBlock<float> (modMem, 16, blockSize);
        sources = juce::dsp::AudioBlock<float> (srcMem, 1, 7);
        lfo = juce::dsp::AudioBlock<float> (lfoMem, 1, blockSize);
        out = juce::dsp::AudioBlock<float> (outMem, 6, blockSize);
        work = juce::dsp::AudioBlock<float> (workMem, 4, blockSize);
        for (auto* b : { &phase, &inc, &mod, &sources, &lfo, &out, &work })
            b->clear();
        vibrato.prepare (rate);
        global.oscMode = 0;
        osc.units[0].enabled = true;
    }

    // The rig's blocks as the voice hands them to an engine, and to a pitch core.
    OscRenderContext context (float glideTime, int n)
    {
        return { phase, inc, mod, sources, lfo, vibrato, {}, global, glideTime, n };
    }
    OscPitchContext pitch (float glideTime, int n) { return { context (glideTime, n), osc, n }; }

    double sampleRate;
    juce::dsp::ProcessSpec spec {};
    juce::HeapBlock<char> phaseMem, incMem, modMem, srcMem, lfoMem, outMem, workMem;
    juce::dsp::AudioBlock<float> phase, inc, mod, sources, lfo, out, work;
    vxdsp::LfoPhasor vibrato;
    SynthGlobalData global;
    OscData osc;
};

// Frequency from the mean period between rising zero crossings (interpolated).
inline double zeroCrossingFrequency (const std::vector<float>& x, double sampleRate, size_t skip = 2000)
{
    double first = -1.0, last = -1.0;
    int count = 0;
    for (size_t i = skip + 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            else
                ++count;
            last = t;
        }
    }
    return count > 0 ? sampleRate * count / (last - first) : 0.0;
}

inline double midiHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

// Energy of the spectrum outside the harmonics of f0 (within +-2 bins), relative to the total.
inline double inharmonicRatio (const std::vector<float>& x, double sampleRate, double f0)
{
    constexpr int order = 14;
    constexpr int size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    for (int i = 0; i < size; ++i)
    {
        const float w = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) size);
        data[(size_t) i] = x[x.size() - size + (size_t) i] * w;
    }
    fft.performFrequencyOnlyForwardTransform (data.data());
    double total = 0.0, alias = 0.0;
    for (int k = 1; k < size / 2; ++k)
    {
        const double e = (double) data[(size_t) k] * data[(size_t) k];
        total += e;
        const double f = k * sampleRate / size;
        const double harmonic = std::round (f / f0);
        const double distanceBins = std::abs (f - harmonic * f0) * size / sampleRate;
        if (harmonic < 1.0 || distanceBins > 3.0)
            alias += e;
    }
    return alias / total;
}

// Frequency of the strongest spectral peak of the last 2^14 samples (Hann
// window, parabolic interpolation), above 20 Hz.
inline double spectralPeak (const std::vector<float>& x, double sampleRate)
{
    constexpr int order = 14;
    return findSpectrumPeak (x.data() + x.size() - (1 << order), order, sampleRate).hz;
}
} // namespace osctest
