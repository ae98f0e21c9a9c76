/*
 * Rounds a block in place to multiples of a step, with the rounding error fed back through one
 * integrator (mode 0) or two (mode 1), or with plain dithered rounding (mode 2). Fixed and
 * per-sample scale and step share one template, which cuts the block into pieces that fit the
 * noise buffer. Integrators and last outputs live in the state and carry over from piece to piece
 * and block to block.
 */
#include "dsp/kernels/QuantiserState.h"

#include <cmath>

namespace vxdsp
{

void QuantiserState::clear() noexcept
{
    for (int c = 0; c < 2; ++c)
        integrator1[c] = integrator2[c] = last[c] = 0.0f;
}

namespace
{
// Silence threshold of a mode: below it a sample counts as 0 (not-a-number
// and infinities too).
inline bool isQuiet (float x, float threshold) noexcept
{
    // The negated comparison is also true for not-a-number; infinities pass it and need the second
    // test.
    return ! (std::abs (x) >= threshold) || ! std::isfinite (x);
}

template <typename ScaleAt, typename StepAt>
void quantiseChunk (QuantiserState& st, const juce::dsp::AudioBlock<float>& block, size_t offset, size_t n,
                    ScaleAt&& scaleAt, StepAt&& stepAt, float noiseAmplitude, int mode) noexcept
{
    // The state holds two channels, so further channels of the block stay untouched.
    const int channels = (int) juce::jmin ((size_t) 2, block.getNumChannels());
    float* noise = st.noise.getChannelPointer (0);

    // Mode 1 uses no noise and draws no random numbers; the others fill one noise run that both
    // channels share.
    if (mode != 1)
    {
        const float amount = mode == 2 ? noiseAmplitude * 0.1f : noiseAmplitude;
        for (size_t i = 0; i < n; ++i)
            noise[i] = (2.0f * st.random.nextFloat() - 1.0f) * amount;
    }

    switch (mode)
    {
        case 0:
            for (size_t i = 0; i < n; ++i)
            {
                const float a = scaleAt (offset + i);
                const float b = stepAt (offset + i);
                for (int c = 0; c < channels; ++c)
                {
                    float* s = block.getChannelPointer ((size_t) c) + offset;
                    float x = s[i];
                    float d = noise[i];
                    if (isQuiet (x, 0.005f))
                        x = d = 0.0f;
                    // The integrator sums input minus output, so the error carries on. With scale
                    // 4, step 0.25, no noise and a steady 0.3 it holds 0.3, 0.35, 0.4 and the
                    // outputs are 0.25, 0.25, 0.5.
                    st.integrator1[c] += x - st.last[c];
                    st.last[c] = std::floor ((st.integrator1[c] + d) * a + 0.5f) * b;
                    s[i] = st.last[c];
                }
            }
            break;

        case 1:
            for (size_t i = 0; i < n; ++i)
            {
                const float a = scaleAt (offset + i);
                const float b = stepAt (offset + i);
                for (int c = 0; c < channels; ++c)
                {
                    float* s = block.getChannelPointer ((size_t) c) + offset;
                    float x = s[i];
                    if (isQuiet (x, 0.009f))
                        x = 0.0f;
                    st.integrator1[c] += x - st.last[c];
                    // The second integrator sums the first one's new value minus the same last
                    // output, so this order of updates matters.
                    st.integrator2[c] += st.integrator1[c] - st.last[c];
                    st.last[c] = std::floor (st.integrator2[c] * a + 0.5f) * b;
                    s[i] = st.last[c];
                }
            }
            break;

        case 2:
            for (int c = 0; c < channels; ++c)
            {
                float* s = block.getChannelPointer ((size_t) c) + offset;
                for (size_t i = 0; i < n; ++i)
                {
                    // Noise goes in before the silence test, so it can lift a quiet sample over
                    // the threshold.
                    const float x = s[i] + noise[i];
                    s[i] = isQuiet (x, 0.005f) ? 0.0f : std::floor (x * scaleAt (offset + i) + 0.5f) * stepAt (offset + i);
                }
            }
            // Nothing is fed back here; clearing keeps old error out of a later switch to mode 0
            // or 1.
            st.clear();
            break;

        default:
            break;
    }

    for (int c = 0; c < 2; ++c)
    {
        // A not-a-number left in the feedback would spoil every later sample; tiny values go to
        // zero too.
        for (float* v : { &st.integrator1[c], &st.integrator2[c], &st.last[c] })
            if (! (std::abs (*v) > 1.0e-8f) || ! std::isfinite (*v))
                *v = 0.0f;

        // With the output near zero the leftover error fades, once per piece and not per sample,
        // so the fade's speed depends on piece length.
        if (std::abs (st.last[c]) < 0.01f)
        {
            st.integrator1[c] *= mode == 0 ? 0.98f : 0.9f;
            st.integrator2[c] *= 0.9f;
        }
    }
}

// Runs the quantiser in pieces no longer than the noise block.
template <typename ScaleAt, typename StepAt>
void quantise (QuantiserState& st, const juce::dsp::AudioBlock<float>& block,
               ScaleAt&& scaleAt, StepAt&& stepAt, float noiseAmplitude, int mode) noexcept
{
    const size_t capacity = st.noise.getNumChannels() > 0 ? st.noise.getNumSamples() : 0;
    if (capacity == 0 || block.getNumChannels() == 0)
        return;

    if (! std::isfinite (noiseAmplitude))
        noiseAmplitude = 0.0f;

    const size_t total = block.getNumSamples();
    // The offset counts from the block's start, so modulation curves run on across pieces: 1200
    // samples with room for 512 go as 512, 512 and 176.
    for (size_t offset = 0; offset < total; offset += capacity)
        quantiseChunk (st, block, offset, juce::jmin (capacity, total - offset), scaleAt, stepAt, noiseAmplitude, mode);
}
} // namespace

void quantiseBlock (QuantiserState& state, const juce::dsp::AudioBlock<float>& block,
                    float scale, float step, float noiseAmplitude, int mode) noexcept
{
    quantise (state, block, [scale] (size_t) { return scale; }, [step] (size_t) { return step; }, noiseAmplitude, mode);
}

void quantiseBlockModulated (QuantiserState& state, const juce::dsp::AudioBlock<float>& block,
                             const juce::dsp::AudioBlock<float>& scale, const juce::dsp::AudioBlock<float>& step,
                             float noiseAmplitude, int mode) noexcept
{
    if (scale.getNumChannels() == 0 || step.getNumChannels() == 0)
        return;

    // Samples beyond the shortest of the three blocks are left as they were.
    const auto usable = juce::jmin (block.getNumSamples(), scale.getNumSamples(), step.getNumSamples());
    const float* a = scale.getChannelPointer (0);
    const float* b = step.getChannelPointer (0);
    quantise (state, block.getSubBlock (0, usable), [a] (size_t i) { return a[i]; }, [b] (size_t i) { return b[i]; },
              noiseAmplitude, mode);
}
} // namespace vxdsp
