/*
 * Replaces the plain line read with two windowed grains whose delay slides during each cycle,
 * which shifts the pitch of what they read. updateExtraParameters turns tune, fine and random into
 * a pitch target and sets the grain length; processDelayLine derives one phase signal from both
 * and passes a grain reader to the base class's runDelayLoop. As the loop feeds back what the
 * reader returns, the shift accumulates from repeat to repeat. Window position and latched length
 * are shared by both channels, while delay and filter state are kept per channel.
 */
#include "engine/fx/delay/VxRackFx_GrainDelayEngine.h"

#include "engine/fx/models/FxGrainDelayData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>


VxRackFx_GrainDelayEngine::VxRackFx_GrainDelayEngine (FxGrainDelayData* m)
    : VxRackFx_DelayEngine (*m, m->mod.data(), 1.5), grainModel (*m)
{
    grainLengthRamp.reset (0);
    grainLengthRamp.setCurrentAndTargetValue (0.0f);
    pitchRamp.setCurrentAndTargetValue (1.0f);

    // Offsets 0 and 0.5 put one grain at its peak while the other is silent.
    for (int k = 0; k < numGrains; ++k)
        grains[k].phaseOffset = (float) k / (float) numGrains;

    // The window is 0 at both ends, 1 in the middle and about 0.81 at a quarter.
    grainWindow.initialise ([] (float x) { return std::pow (std::abs (std::sin (juce::MathConstants<float>::pi * x)), 0.6f); },
                            0.0f, 1.0f, 128);
}

VxRackFx_GrainDelayEngine::~VxRackFx_GrainDelayEngine() = default;

void VxRackFx_GrainDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // Has to run first, because the rate below is read from the spec it updates.
    VxRackFx_DelayEngine::prepare (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    phaseStorage.free();
    phaseBlock = juce::dsp::AudioBlock<float> (phaseStorage, 2, (size_t) juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize));
    phaseBlock.clear();
    phasor.prepare (rate);

    // The length needs no ramp, since a grain takes a new one only where its window is silent or
    // its position wraps.
    grainLengthRamp.reset (0);
    pitchRamp.reset (rampLength ((double) 0.0001f, rate));

    for (int k = 0; k < numGrains; ++k)
    {
        // The same time in seconds is a different sample count at a new rate, so the cached delays
        // have to be dropped.
        grains[k].cachedTime[0] = grains[k].cachedTime[1] = -1.0f;
        grains[k].phaseOffset = (float) k / (float) numGrains;
    }
}

void VxRackFx_GrainDelayEngine::reset()
{
    VxRackFx_DelayEngine::reset();
    // Only the read states are cleared; the cached delays depend on time, rate and line length,
    // which a reset leaves alone.
    for (auto& g : grains)
        g.state[0] = g.state[1] = 0.0f;
}

float VxRackFx_GrainDelayEngine::tuneHeadroom (float semitones, float amount) noexcept
{
    // At +6 semitones the result is 0.5 for upward and 1.5 for downward modulation, so full depth
    // lands on +12 or -12.
    const float s = juce::jlimit (-12.0f, 12.0f, semitones) / 12.0f;
    return amount >= 0.0f ? 1.0f - s : 1.0f + s;
}

void VxRackFx_GrainDelayEngine::updateExtraParameters()
{
    using G = FxGrainDelayData::Group;
    auto value = [this] (int g, float fallback) { return vxdsp::finiteOr (grainModel.mod[(size_t) g].value.load (std::memory_order_relaxed), fallback); };
    auto modulated = [this] (int g) { return grainModel.mod[(size_t) g].modulated.load (std::memory_order_relaxed); };

    // Pitch.
    const float randomness = juce::jlimit (0.0f, 1.0f, value (G::PitchRandom, 0.0f));
    // Cubing gives fine control near zero: 0.5 becomes 0.125. The result raises the pitch by at
    // most one semitone.
    float r = randomness * randomness * randomness;
    if (modulated (G::PitchRandom))
        r += groupModulation (G::PitchRandom, 0);
    r = juce::jlimit (0.0000001f, 1.0f, vxdsp::finiteOr (r, 0.0f));

    float semis = juce::jlimit (-12.0f, 12.0f, value (G::Tune, 0.0f)) + r;
    if (modulated (G::Tune))
    {
        const float m = groupModulation (G::Tune, 0);
        // Modulated tuning moves in whole semitones: 3 with m = 0.5 gives 3 + 12 x 0.5 x 0.75 =
        // 7.5, floored to 7.
        semis = juce::jlimit (-12.0f, 12.0f, std::floor (semis + 12.0f * m * tuneHeadroom (semis, m)));
    }

    const float fine = juce::jlimit (-1.0f, 1.0f, value (G::Fine, 0.0f));
    float c = fine * fine * fine;
    if (modulated (G::Fine))
    {
        const float m = groupModulation (G::Fine, 0);
        // Modulation covers a share of the way to either end: c = 0.2 goes to 0.6 at m = 0.5 and
        // to -0.4 at m = -0.5.
        c = juce::jlimit (-0.999999f, 0.999999f, m >= 0.0f ? c + m * (1.0f - c) : c + m * (1.0f + c));
    }

    // Fine contributes at most half a semitone either way.
    const float p = juce::jlimit (-12.0f, 12.0f, vxdsp::finiteOr (semis + 0.5f * c, 0.0f));
    // The ratio minus 1 is 1 at +12 semitones, 0 at no shift and -0.5 at -12.
    pitchRamp.setTargetValue (std::pow (2.0f, p * 0.083333f) - 1.0f);

    // Grain length.
    float g = juce::jlimit (0.0f, 1.0f, value (G::GrainLength, 0.5f));
    if (modulated (G::GrainLength))
    {
        const float m = groupModulation (G::GrainLength, 0);
        // Scales towards 1 or 0: from 0.5, m = 0.5 gives 0.75 and m = -0.5 gives 0.25.
        g = juce::jmin (0.999999f, m >= 0.0f ? g + m * (1.0f - g) : g + m * g);
    }
    grainLengthRamp.setTargetValue (juce::jlimit (0.0001f, 1.0f, vxdsp::finiteOr (g, 0.5f)));
}

void VxRackFx_GrainDelayEngine::processDelayLine (const juce::dsp::AudioBlock<float>& block)
{
    if (block.getNumChannels() == 0 || phaseBlock.getNumChannels() == 0)
        return;

    const auto numSamples = juce::jmin (block.getNumSamples(), phaseBlock.getNumSamples());
    auto io = block.getSubBlock (0, numSamples);
    const auto gains = beginDelayLoop ((int) numSamples);

    // Grains last from 15 to 90 ms; a setting of 0.5 gives 52.5 ms.
    const float length = 0.015f + 0.075f * grainLengthRamp.getNextValue();
    const float shift = pitchRamp.getNextValue();
    // One cycle sweeps the delay by one grain length, so this frequency changes it by shift
    // seconds per second and the read speed becomes 1 + shift. Negative shifts run the phase
    // backwards and lengthen the delay.
    phasor.setFrequency (shift / length);
    auto phases = phaseBlock.getSubBlock (0, numSamples);
    phasor.fillBlock (phases);
    const float* phi = phases.getChannelPointer (0);

    // Arming once per block lets each grain take a new length at most once in that block.
    for (auto& g : grains)
        g.armed = true;

    const float* inputs[2] { io.getChannelPointer (0), io.getChannelPointer (io.getNumChannels() > 1 ? 1 : 0) };

    runDelayLoop (io, inputs, gains, [this, phi, length] (int ch, int i, float t)
    {
        float sum = 0.0f;
        for (auto& g : grains)
        {
            const float x = std::fmod (phi[i] + g.phaseOffset, 1.0f);
            const float w = grainWindow.processSample (x);

            // The loop reads channel 0 first for each sample, so channel 1 finds the position and
            // length already updated.
            if (ch == 0)
            {
                // A grain takes the current length where its window is silent:
                // at its minimum, or where its position jumped across the wrap.
                const bool wrapped = std::abs (x - g.lastPosition) > 0.5f;
                // Stored for every sample, armed or not, so the wrap test compares neighbouring
                // positions.
                g.lastPosition = x;
                if (g.armed && (w < 0.0001f || wrapped))
                {
                    g.latchedLength = length;
                    g.armed = false;
                }
            }

            // The grain starts a full length behind t and closes in on it as x rises.
            const float D = t + (1.0f - x) * g.latchedLength;
            if (D != g.cachedTime[ch])
            {
                delayOfTime (D, g.delay[ch], g.fraction[ch]);
                g.cachedTime[ch] = D;
            }

            sum += w * readLine (ch, g.delay[ch], g.fraction[ch], g.state[ch]);
        }
        // The two windows sum to between 1 and about 1.62, so this factor keeps the overall gain
        // between 0.68 and about 1.1.
        return 0.68f * sum;
    });

    for (auto& g : grains)
        for (auto& s : g.state)
            flushState (s);
}
