/*
 * Shifts pitch by reading a short delay line with two overlapping grains whose delay slides while
 * audio is written. process first turns the model's values into ramp targets, keeps dry copies,
 * lets renderGrains overwrite the block and then blends the dry signal back in. The grains share
 * one phasor and sit half a cycle apart, so one is at full level while the other is silent and can
 * take a new length. prepare has to run first, because it allocates the line and sets the write
 * positions.
 */
#include "engine/fx/pitch/VxRackFx_GrainShifterEngine.h"

#include "dsp/kernels/FxDelayHelpers.h"
#include "dsp/kernels/RandomSeed.h"
#include "engine/fx/models/FxGshiftData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>


VxRackFx_GrainShifterEngine::VxRackFx_GrainShifterEngine (FxGshiftData* m)
    : model (*m), random (vxdsp::nextRandomSeed())
{
    dryGain.setCurrentAndTargetValue (0.0f);
    wetGain.setCurrentAndTargetValue (0.0f);
    grainSize.setCurrentAndTargetValue (0.5f);
    pitch.setCurrentAndTargetValue (0.0f);

    // The window is zero at both ends of a grain and 1 in the middle. A quarter cycle in, both
    // grains weigh about 0.81, so their sum swings between 1 and about 1.62.
    window.initialise ([] (float x) { return std::pow (std::abs (std::sin (juce::MathConstants<float>::pi * x)), 0.6f); },
                       0.0f, 1.0f, 256);
}

VxRackFx_GrainShifterEngine::~VxRackFx_GrainShifterEngine() = default;

float VxRackFx_GrainShifterEngine::headroom (float value, float amount) noexcept
{
    if (amount >= 0.0f)
        return value >= 0.0f ? 1.0f - value : std::abs (value) + 1.0f;
    return value >= 0.0f ? value + 1.0f : 1.0f - std::abs (value);
}

float VxRackFx_GrainShifterEngine::tuneHeadroom (float semitones, float amount) noexcept
{
    return headroom (juce::jlimit (-12.0f, 12.0f, semitones) / 12.0f, amount);
}

void VxRackFx_GrainShifterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    // A quarter second leaves room for the longest grain, 0.197 s: 11025 samples against about
    // 8688 at 44.1 kHz.
    delayLength = juce::jmax (4, (int) (rate * 0.25));
    float* secondLast[2] {};
    vxdsp::FxDelayHelpers::allocDelayScratch (line, lineStorage, lineStart, lineEnd, secondLast, delayLength);
    writePosition[0] = secondLast[0];
    writePosition[1] = secondLast[1];

    phasor.prepare (rate);

    const int length = rampLength (smoothingTime, rate);
    dryGain.reset (length);
    wetGain.reset (length);
    grainSize.reset (length);
    pitch.reset (rampLength ((double) 0.0001f, rate));

    for (int k = 0; k < numGrains; ++k)
    {
        grains[k].phaseOffset = (float) k / (float) numGrains;
        // A sample delay worked out for the old rate would be wrong now, and -1 forces
        // renderGrains to compute it again.
        grains[k].cachedDelay[0] = grains[k].cachedDelay[1] = -1.0f;
    }
}

bool VxRackFx_GrainShifterEngine::updateParameters()
{
    using G = FxGshiftData::Group;
    auto value = [this] (int g, float fallback) { return vxdsp::finiteOr (model.mod[(size_t) g].value.load (std::memory_order_relaxed), fallback); };
    auto modulated = [this] (int g) { return model.mod[(size_t) g].modulated.load (std::memory_order_relaxed); };
    auto amount = [this] (int g) { return blockModulation (model.mod[(size_t) g], 0); };

    // Randomness.
    const float prnd = juce::jlimit (0.0f, 1.0f, value (G::PitchRandom, 0.0f));
    float a = prnd * prnd * prnd;
    if (modulated (G::PitchRandom))
    {
        const float m = amount (G::PitchRandom);
        const float v = juce::jlimit (0.000001f, 0.999999f, vxdsp::finiteOr (a + m * (m >= 0.0f ? 1.0f - a : a), 0.0f));
        // A new draw each block, within 12 * v semitones either way: v = 0.5 gives up to 6 up or
        // down.
        a = (random.nextFloat() - 0.5f) * 2.0f * v * 12.0f;
    }

    // Coarse.
    a += juce::jlimit (-12.0f, 12.0f, value (G::Tune, 0.0f));
    if (modulated (G::Tune))
    {
        const float m = amount (G::Tune);
        // Rounds down to whole semitones after modulation. From 6, a depth of 0.5 gives 0.5 * 0.5
        // * 12 + 6 = 9, and a depth of -1 reaches -12.
        a = juce::jlimit (-12.0f, 12.0f, std::floor (tuneHeadroom (a, m) * m * 12.0f + a));
    }

    // Fine.
    const float fine = juce::jlimit (-1.0f, 1.0f, value (G::Fine, 0.0f));
    // Cubing gives finer control near zero: 0.5 becomes 0.125, which the factor 0.5 below turns
    // into 0.0625 semitone. The full range is half a semitone each way.
    float b = fine * fine * fine;
    if (modulated (G::Fine))
    {
        const float m = amount (G::Fine);
        b = juce::jlimit (-0.999999f, 0.999999f, headroom (b, m) * m + b);
    }

    const float semitones = juce::jlimit (-12.0f, 12.0f, vxdsp::finiteOr (a, 0.0f)) + 0.5f * b;
    // Speed change relative to normal playback: +12 semitones gives about 1, -12 about -0.5, and 0
    // exactly 0.
    const float shift = std::pow (2.0f, semitones * 0.083333f) - 1.0f;
    if (shift != pitch.getTargetValue())
        pitch.setTargetValue (shift);

    // Grain size.
    float e = juce::jlimit (0.0f, 1.0f, value (G::Grain, 0.5f));
    if (modulated (G::Grain))
    {
        const float m = amount (G::Grain);
        const float v = e + m * (m >= 0.0f ? 1.0f - e : e);
        e = v < 0.000001f ? 0.0f : juce::jmin (v, 0.999999f);
    }
    // The modulation amount is unchecked up to here, so this is where a non-finite size falls back
    // to 0.5.
    grainSize.setTargetValue (juce::jlimit (0.0001f, 1.0f, vxdsp::finiteOr (e, 0.5f)));

    // Dry/wet.
    float w = value (G::DryWet, 1.0f);
    if (modulated (G::DryWet))
        w += amount (G::DryWet);
    w = juce::jlimit (0.000001f, 1.0f, vxdsp::finiteOr (w, 1.0f));
    wetGain.setTargetValue (w);
    dryGain.setTargetValue (1.0f - w);

    needsRefresh = false;
    // At a wet target of exactly 1 the caller can skip both the dry copy and the mix loop.
    return wetGain.getTargetValue() != 1.0f;
}

void VxRackFx_GrainShifterEngine::renderGrains (const juce::dsp::AudioBlock<float>& block)
{
    const auto n = block.getNumSamples();
    const int channels = (int) juce::jmin ((size_t) 2, block.getNumChannels());
    const float rate = (float) phasor.sampleRate;

    const float size = grainSize.getNextValue();
    const float shift = pitch.getNextValue();
    // A grain's delay is (1 - phase) * length, so at this frequency it shrinks by shift seconds
    // per second and the read speed becomes 1 + shift. An octave up with a 0.101 s grain needs
    // about 9.9 cycles per second.
    phasor.setFrequency (shift / grainTime (size));
    auto phases = scratch3.getSubBlock (0, n);
    phasor.fillBlock (phases);
    const float* phase = phases.getChannelPointer (0);

    for (auto& g : grains)
        g.retrigger = true;

    for (size_t j = 0; j < n; ++j)
    {
        float out[2] {};
        for (int ch = 0; ch < channels; ++ch)
        {
            float* io = block.getChannelPointer ((size_t) ch);
            *writePosition[ch] = io[j];
            const int write = (int) (writePosition[ch] - lineStart[ch]);
            const float* ring = lineStart[ch];

            float sum = 0.0f;
            for (auto& g : grains)
            {
                const float I = std::fmod (phase[j] + g.phaseOffset, 1.0f);
                const float w = window.processSample (I);

                // The length may change just where the window is nearly closed, about 0.2 % of a
                // cycle from either end, because a change moves the read position abruptly. The
                // flag and length belong to both channels, so the first channel's latch also
                // serves the second.
                if (w < 0.05f && g.retrigger)
                {
                    g.retrigger = false;
                    g.length = grainTime (grainSize.getNextValue());
                }

                const float P = (1.0f - I) * g.length;
                // Recomputed when the delay moves; at zero shift the phase stands still and the
                // cached values serve.
                if (P != g.cachedDelay[ch])
                {
                    float d = rate * P;
                    // Written as a negated test so that NaN is caught along with negative delays.
                    if (! (d >= 0.0f))
                        d = 0.0f;
                    const float whole = std::floor (d);
                    g.delay[ch] = juce::jmax ((int) juce::jmin (whole, (float) delayLength), 1);
                    g.fraction[ch] = juce::jmin (d - whole, 1.0f);
                    g.cachedDelay[ch] = P;
                }

                const int D = juce::jmin (g.delay[ch], delayLength);
                // The ring wraps by hand. With write = 3, D = 10 and a length of 11025, i0 becomes
                // 11018 and i1 the older neighbour 11017, towards which the fraction leans.
                int i0 = write - D;
                if (i0 < 0)
                    i0 += delayLength;
                int i1 = i0 - 1;
                if (i1 < 0)
                    i1 += delayLength;
                const float x0 = ring[i0], x1 = ring[i1];
                sum += w * (x0 + (x1 - x0) * g.fraction[ch]);
            }
            out[ch] = 0.8f * sum;
        }

        for (int ch = 0; ch < channels; ++ch)
        {
            if (++writePosition[ch] >= lineEnd[ch])
                writePosition[ch] = lineStart[ch];
            block.getChannelPointer ((size_t) ch)[j] = out[ch];
        }
    }
}

void VxRackFx_GrainShifterEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& output = context.getOutputBlock();
    const auto numSamples = juce::jmin (output.getNumSamples(), scratch0.getNumSamples(), scratch3.getNumSamples());
    if (numSamples == 0 || output.getNumChannels() == 0 || line.getNumChannels() == 0)
        return;

    auto block = output.getSubBlock (0, numSamples);
    const bool mixNeeded = updateParameters();
    auto dry = scratch0.getSubBlock (0, numSamples);
    // Must precede renderGrains, which writes its output over the input.
    if (mixNeeded)
        dry.copyFrom (block);
    captureDry (block, scratch1);

    renderGrains (block);

    if (mixNeeded)
    {
        const auto channels = juce::jmin (block.getNumChannels(), dry.getNumChannels());
        for (size_t i = 0; i < numSamples; ++i)
        {
            const float gd = dryGain.getNextValue();
            const float gw = wetGain.getNextValue();
            for (size_t c = 0; c < channels; ++c)
                block.getChannelPointer (c)[i] = block.getChannelPointer (c)[i] * gw + dry.getChannelPointer (c)[i] * gd;
        }
    }

    mixDry (block, scratch1);
}
