#pragma once

#include "engine/voice/dsp/tempo/LfoPhasor.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// The voice-side storage an oscillator engine of modes 3 to 5 renders with:
// phase and increment blocks, a modulation block, the seven note sources, the
// vibrato block and phasor, a ten-channel oscillator block (pairs 0-3 and two
// work channels), gain and pan scratch, and the two data models.
struct OscModeRig
{
    explicit OscModeRig (double rate, int block = 256) : sampleRate (rate), blockSize (block)
    {
        spec = { rate, (juce::uint32) block, 2 };
        const auto n = (size_t) block;
        phase = juce::dsp::AudioBlock<float> (phaseMem, 8, n);
        inc = juce::dsp::AudioBlock<float> (incMem, 8, n);
        mod = juce::dsp::AudioBlock<float> (modMem, 16, n);
        sources = juce::dsp::AudioBlock<float> (srcMem, 1, 7);
        lfo = juce::dsp::AudioBlock<float> (lfoMem, 1, n);
        osc = juce::dsp::AudioBlock<float> (oscMem, 10, n);
        gains = juce::dsp::AudioBlock<float> (gainMem, 2, n);
        pans = juce::dsp::AudioBlock<float> (panMem, 2, n);
        for (auto* b : { &phase, &inc, &mod, &sources, &lfo, &osc, &gains, &pans })
            b->clear();
        vibrato.prepare (rate);
    }

    juce::dsp::AudioBlock<float> pair (int first) { return osc.getSubsetChannelBlock ((size_t) first, 2); }

    // Frequency from the mean period between rising zero crossings (interpolated).
    static double zeroCrossingFrequency (const std::vector<float>& x, double rate, size_t skip)
    {
        double first = -1.0, last = -1.0;
        int count = 0;
        for (size_t i = skip + 1; i < x.size(); ++i)
            if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            {
                const double t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
                if (first < 0.0)
                    first = t;
                else
                    ++count;
                last = t;
            }
        return count > 0 ? rate * count / (last - first) : 0.0;
    }

    static double midiHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

    static double cents (double measured, double expected) { return 1200.0 * std::log2 (measured / expected); }

    // Strongest spectral peak above 20 Hz of a signal (at least 2^14 samples
    // long; the last 2^14 are used), Hann window and parabolic interpolation.
    static double peakFrequency (const std::vector<float>& x, double rate)
    {
        constexpr int order = 14, size = 1 << order;
        std::vector<float> data ((size_t) size * 2, 0.0f);
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = x[x.size() - size + (size_t) i]
                               * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (size - 1)));
        juce::dsp::FFT fft (order);
        fft.performFrequencyOnlyForwardTransform (data.data());
        const double binHz = rate / size;
        int best = (int) std::ceil (20.0 / binHz);
        for (int k = best; k < size / 2 - 1; ++k)
            if (data[(size_t) k] > data[(size_t) best])
                best = k;
        const double a = data[(size_t) best - 1], b = data[(size_t) best], c = data[(size_t) best + 1];
        const double d = a - 2.0 * b + c;
        return (best + (std::abs (d) > 1.0e-12 ? 0.5 * (a - c) / d : 0.0)) * binHz;
    }

    static bool allFinite (const std::vector<float>& x, float bound)
    {
        for (const float v : x)
            if (! std::isfinite (v) || std::abs (v) > bound)
                return false;
        return true;
    }

    double sampleRate;
    int blockSize;
    juce::dsp::ProcessSpec spec {};
    juce::HeapBlock<char> phaseMem, incMem, modMem, srcMem, lfoMem, oscMem, gainMem, panMem;
    juce::dsp::AudioBlock<float> phase, inc, mod, sources, lfo, osc, gains, pans;
    LfoPhasor vibrato;
    SynthGlobalData global;
    OscData data;
};
