#pragma once

#include "models/FilterData.h"
#include "models/SynthGlobalData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace filtertest
{
    // What a voice hands its filters: the filter model at its defaults and
    // silent modulation channels, note sources and envelopes.
    struct FilterInputs
    {
        FilterInputs (int blockSize, int displayedVoice)
        {
            filterData.initialise();
            global.lastStartedVoice = displayedVoice;
            modStore.setSize (16, blockSize);
            modStore.clear();
            sources.setSize (1, 7);
            sources.clear();
            envelopes.setSize (4, blockSize);
            envelopes.clear();
        }

        FilterData filterData;
        SynthGlobalData global;
        juce::AudioBuffer<float> modStore, sources, envelopes;
    };

    // Small-signal response of the ladder (resonance 0) at frequency f for a
    // core running at coreRate with cutoff fc: one-pole stages
    // (b0 + b1 z^-1) / (1 - a1 z^-1) mixed by mode, times 1.2 and the drive gain.
    inline double ladderModelGainDb (int mode, double f, double fc, double coreRate, double drive = 1.0)
    {
        const double a1 = std::exp (-2.0 * juce::MathConstants<double>::pi * fc / coreRate);
        const double b0 = (1.0 - a1) * 0.7692308, b1 = (1.0 - a1) * 0.23076923;
        const std::complex<double> zInv = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f / coreRate);
        const std::complex<double> h = (b0 + b1 * zInv) / (1.0 - a1 * zInv);
        const std::complex<double> g = 1.0 - h;

        std::complex<double> r;
        switch (mode)
        {
            case 1: case 2: case 3: case 4: r = std::pow (h, mode); break;
            case 5: case 6: case 7: case 8: r = std::pow (g, mode - 4); break;
            case 9: r = 2.0 * (h - h * h); break;
            default: return 0.0;
        }

        const double driveGain = drive * (std::pow (drive, -2.642) * 0.6103 + 0.3903);
        return 20.0 * std::log10 (std::abs (r) * 1.2 * driveGain);
    }

    // Feeds a sine of amplitude `amplitude` through `process` (block by block,
    // stereo) and returns the gain in dB over a whole number of cycles after
    // the settling time.
    inline double measureGainDb (double rate, double f, int blockSize,
                                 const std::function<void (juce::dsp::AudioBlock<float>, int)>& process,
                                 double amplitude = 0.01, double settleSeconds = 0.15)
    {
        const int cycles = juce::jmax (20, (int) std::ceil (f * 0.05));
        const int measureSamples = (int) std::round (cycles * rate / f);
        const int settle = (int) (settleSeconds * rate);
        const int total = settle + measureSamples;

        juce::AudioBuffer<float> buffer (2, blockSize);
        double sinSum = 0.0, cosSum = 0.0;
        const double w = 2.0 * juce::MathConstants<double>::pi * f / rate;

        for (int start = 0; start < total; start += blockSize)
        {
            const int n = juce::jmin (blockSize, total - start);
            for (int i = 0; i < n; ++i)
            {
                const float x = (float) (amplitude * std::sin (w * (start + i)));
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }

            juce::dsp::AudioBlock<float> block (buffer);
            process (block.getSubBlock (0, (size_t) n), n);

            for (int i = 0; i < n; ++i)
            {
                const int k = start + i;
                if (k < settle)
                    continue;
                const double y = buffer.getSample (0, i);
                sinSum += y * std::sin (w * k);
                cosSum += y * std::cos (w * k);
            }
        }

        const double measured = 2.0 * std::sqrt (sinSum * sinSum + cosSum * cosSum) / measureSamples;
        return 20.0 * std::log10 (measured / amplitude);
    }
}
