#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Curves, depth shaping, modulation amount and the one-pole smoother used by
// the envelopes and the filter section. Kept here in a small namespace of
// their own so that the envelope and filter code can move to the shared
// banks by swapping these names.
namespace EnvFilterCurves
{
    // (20^x - 1) / 19 through the [4/4] Pade form of exp; no clamping.
    inline float exp20Curve (float x) noexcept
    {
        const float a = x * logf (20.0f);
        const float e = ((((a + 20.0f) * a + 180.0f) * a + 840.0f) * a + 1680.0f)
                      / ((((a - 20.0f) * a + 180.0f) * a - 840.0f) * a + 1680.0f);
        return (e - 1.0f) / 19.0f;
    }

    inline float zeroIfNaN (float v) noexcept { return std::isnan (v) ? 0.0f : v; }

    // Any value that is not finite counts as `fallback`.
    inline float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }

    // Limits v to lo..hi; not-a-number gives lo.
    inline float clampSafe (float v, float lo, float hi) noexcept
    {
        if (! (v >= lo))
            return lo;
        return v > hi ? hi : v;
    }

    // The five modulation-depth curves over 0..1 (128 points).
    struct SCurveTables
    {
        static constexpr int numCurves = 5;

        SCurveTables()
        {
            static constexpr float p[numCurves][2] = { { 2.3f, 3.3f }, { 3.1f, 4.5f }, { 3.8f, 4.5f }, { 1.6f, 2.4f }, { 3.2f, 4.8f } };

            for (int c = 0; c < numCurves; ++c)
            {
                const float e1 = p[c][0], e2 = p[c][1];
                curves[c].initialise ([e1, e2] (float x) { return zeroIfNaN (3.0f * powf (x, e1) - 2.0f * powf (x, e2)); },
                                      0.0f, 1.0f, 128);
            }
        }

        juce::dsp::LookupTableTransform<float> curves[numCurves];
    };

    // Curve 5 of the shared curve bank: the filter envelope amount over -1..1.
    struct EnvAmountCurve
    {
        EnvAmountCurve()
        {
            table.initialise ([] (float x)
                              {
                                  const float ax = std::abs (x);
                                  const float y = 3.0f * powf (ax, 1.55f) - 2.0f * powf (ax, 2.3257f);
                                  return zeroIfNaN (x < 0.0f ? -y : y);
                              },
                              -1.0f, 1.0f, 128);
        }

        juce::dsp::LookupTableTransform<float> table;
    };

    // 0 stays 0, otherwise sign(d) * curve(|d|) (clamped lookup).
    inline float shapeModDepth (const SCurveTables& tables, float depth, int curve) noexcept
    {
        if (curve < 0 || curve >= SCurveTables::numCurves)
            return depth;

        if (depth == 0.0f || std::isnan (depth))
            return 0.0f;

        const float y = tables.curves[curve].processSample (std::abs (depth));
        return depth < 0.0f ? -y : y;
    }

    // Value of one modulation source: 1..7 from the seven-value source block,
    // 8..23 the block maximum of channel (source - 8).
    inline float sourceValueForBlock (const juce::dsp::AudioBlock<const float>& modStore,
                                      const juce::dsp::AudioBlock<const float>& sources,
                                      int source) noexcept
    {
        if (source >= 1 && source <= 7)
        {
            if (sources.getNumChannels() < 1 || (int) sources.getNumSamples() < source)
                return 0.0f;
            return sources.getSample (0, source - 1);
        }

        if (source >= 8 && source <= 23)
        {
            const auto channel = (size_t) (source - 8);
            if (channel >= modStore.getNumChannels() || modStore.getNumSamples() == 0)
                return 0.0f;

            const float* data = modStore.getChannelPointer (channel);
            float m = data[0];
            for (size_t i = 1; i < modStore.getNumSamples(); ++i)
                m = juce::jmax (m, data[i]);
            return m;
        }

        return 0.0f;
    }

    // source1 * depth1 + source2 * depth2, clamped just inside -1..1; depths
    // come already shaped. Not-a-number contributes nothing.
    inline float getModulationAmount (const juce::dsp::AudioBlock<const float>& modStore,
                                      const juce::dsp::AudioBlock<const float>& sources,
                                      int source1, float depth1, int source2, float depth2) noexcept
    {
        float x = 0.0f;

        if (source1 >= 1 && depth1 != 0.0f)
            x = depth1 * sourceValueForBlock (modStore, sources, source1);

        if (source2 >= 1 && depth2 != 0.0f)
            x += depth2 * sourceValueForBlock (modStore, sources, source2);

        if (std::isnan (x))
            return 0.0f;

        return juce::jlimit (-0.999999f, 0.999999f, x);
    }

    // Two-channel topology-preserving one-pole low-pass.
    struct OnePoleSmoother
    {
        void setup (float newSampleRate, float newCutoff) noexcept
        {
            sampleRate = newSampleRate;
            period = 1.0f / newSampleRate;
            cutoff = newCutoff;
            const float g = std::tan (juce::MathConstants<float>::pi * cutoff / sampleRate);
            G = g / (1.0f + g);
        }

        void process (float* const* channels, int numChannels, int numSamples) noexcept
        {
            for (int c = 0; c < juce::jmin (2, numChannels); ++c)
            {
                float s = state[c];
                float* d = channels[c];

                for (int i = 0; i < numSamples; ++i)
                {
                    const float v = (d[i] - s) * G;
                    const float y = s + v;
                    s = y + v;
                    d[i] = y;
                }

                state[c] = s;
            }

            for (auto& s : state)
                if (s >= -1.0e-8f && s <= 1.0e-8f)
                    s = 0.0f;
        }

        float sampleRate = 44100.0f;
        float period = 1.0f / 44100.0f;
        float state[2] {};
        float G = 0.0f;
        float cutoff = 330.0f;
    };
}
