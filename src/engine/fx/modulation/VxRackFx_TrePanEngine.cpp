/*
 * Multiplies a stereo block by two gain curves drawn from one LFO, which gives tremolo or
 * auto-pan. process cuts the block into stretches that fit scratch3 and hands them to processPart,
 * which refreshes the parameters, renders LFO phases into scratch3, shapes them into waveform
 * values and turns those into gains through gainFor. Mono blocks and an empty scratch3 leave the
 * audio untouched. Rate, start and phase offset move one ramp step per stretch, depth one step per
 * sample.
 */
#include "engine/fx/modulation/VxRackFx_TrePanEngine.h"

#include "engine/fx/models/FxTrePanData.h"

#include <cmath>

namespace
{
float clampValue (float low, float high, float v) noexcept
{
    // jlimit lets a NaN through because both of its comparisons fail, so NaN is mapped to the
    // lower bound first.
    return std::isnan (v) ? low : juce::jlimit (low, high, v);
}
} // namespace

VxRackFx_TrePanEngine::VxRackFx_TrePanEngine (FxTrePanData* m)
    : model (*m)
{
    rateSmoother.setCurrentAndTargetValue (0.5f);
    depthSmoother.setCurrentAndTargetValue (1.0f);
    shapeSmoother.setCurrentAndTargetValue (0.0f);
    phaseOffsetSmoother.setCurrentAndTargetValue (0.0f);
    startSmoother.setCurrentAndTargetValue (0.0f);
    lfo.rate.setCurrentAndTargetValue (0.1f);
}

VxRackFx_TrePanEngine::~VxRackFx_TrePanEngine() = default;

// Bends w with a rational curve that keeps -1, 0 and 1 in place, then blends the result with unity
// gain by depth. With k = -0.5 and w = 0.5 the bend is 0.75 / 1.0 = 0.75, so full depth gives a
// gain of 0.875, while depth 0 gives 1 for any w.
float VxRackFx_TrePanEngine::gainFor (float w, float depth, float k) noexcept
{
    const float s = (w - k * w) / (1.0f + k - 2.0f * k * std::abs (w));
    return (1.0f - depth) + depth * (0.5f + 0.5f * s);
}

void VxRackFx_TrePanEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    lfo.prepare (spec);

    rateSmoother.reset (rampLength ((double) 0.001f, rate));
    rateSmoother.setCurrentAndTargetValue (0.0f);
    phaseOffsetSmoother.reset (rampLength ((double) 0.001f, rate));
    shapeSmoother.reset (rampLength ((double) 0.001f, rate));
    startSmoother.reset (rampLength ((double) 0.001f, rate));
    depthSmoother.reset (rampLength ((double) 0.01f, rate));

    reset();
}

void VxRackFx_TrePanEngine::reset()
{
    // Makes the next updateParameters hand the smoothed rate to the LFO even if the rate ramp is
    // at rest.
    needsRefresh = true;
}

void VxRackFx_TrePanEngine::updateParameters()
{
    using G = FxTrePanData::Group;
    auto valueOf = [this] (int group)
    {
        const auto& p = model.mod[(size_t) group];
        return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
    };

    // Value plus modulation lies within -1..2; the clamp only catches garbage.
    const float u = clampValue (-1.0f, 2.0f, valueOf (G::Rate));
    const int sync = model.syncMode.load (std::memory_order_relaxed);
    lfo.syncEnabled = sync > 0;

    float target;
    if (sync <= 0)
    {
        // Exponential mapping: u = 0 gives 0.05 Hz, 0.5 gives 1 Hz and 1 gives 20 Hz.
        target = std::exp (std::log (0.05f) + (std::log (20.0f) - std::log (0.05f)) * u);
    }
    else
    {
        const float inverseTempo = model.inverseBpm.load (std::memory_order_relaxed);
        const double songPosition = model.transportStartPosition.load (std::memory_order_relaxed);

        if (songPosition >= 0.0)
        {
            // 60 * inverseTempo is the length of a beat in seconds, so this counts LFO cycles
            // since the song start. Beat 3 at 120 bpm with a rate of 1 Hz is 1.5 cycles, hence
            // phase 0.5. A negative position leaves the phase running on.
            const double cycles = songPosition * 60.0 * (double) inverseTempo * (double) lfo.rate.getCurrentValue();
            const double p = cycles - std::floor (cycles);
            lfo.phase = std::isfinite (p) ? (float) p : 0.0f;
        }

        const float position = clampValue (0.00001f, 0.999999f, u);
        // Eleven steps from 32 beats down to 1/32 beat. A position of 0.5 gives index 5, which is
        // one beat, or 0.5 s and 2 Hz at 120 bpm.
        const int index = juce::jlimit (0, 10, (int) std::floor (position * 10.9999f));
        const float beats = 32.0f / (float) (1 << index);
        const float seconds = beats * 60.0f * inverseTempo;
        static constexpr float factors[] = { 1.0f, 0.666667f, 1.5f };
        const float factor = factors[juce::jlimit (1, 3, sync) - 1];
        target = seconds > 0.0f ? factor / seconds : 0.0f;
    }

    // A target that is not finite is dropped, so the ramp keeps its last good one.
    if (std::isfinite (target))
        rateSmoother.setTargetValue (target);

    if (rateSmoother.isSmoothing() || needsRefresh)
        lfo.rate.setCurrentAndTargetValue (std::abs (rateSmoother.getNextValue()));

    shapeSmoother.setTargetValue (clampValue (0.000001f, 0.999999f, valueOf (G::Shape)));
    startSmoother.setTargetValue (clampValue (0.000001f, 0.999999f, valueOf (G::Start)));
    phaseOffsetSmoother.setTargetValue (clampValue (0.000001f, 0.999999f, valueOf (G::PhaseOffset)));
    depthSmoother.setTargetValue (clampValue (0.0000001f, 0.9999999f, valueOf (G::Depth)));

    needsRefresh = false;
}

void VxRackFx_TrePanEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    const auto part = scratch3.getNumSamples();
    if (block.getNumChannels() < 2 || part == 0)
        return;

    forEachPart (block, part, [this] (const juce::dsp::AudioBlock<float>& stretch) { processPart (stretch); });
}

void VxRackFx_TrePanEngine::processPart (const juce::dsp::AudioBlock<float>& block)
{
    if (! beginBlock (model))
        return;

    updateParameters();

    const auto n = (int) block.getNumSamples();
    captureDry (block, scratch1);

    lfo.stereoOffset = phaseOffsetSmoother.getNextValue();
    const float start = startSmoother.getNextValue();
    if (start != lfo.phaseOffset)
        lfo.phaseOffset = juce::jlimit (0.0f, 0.9999f, start);

    auto gains = scratch3.getSubBlock (0, (size_t) n);
    lfo.renderBlock (gains, n);

    // The display's repaint tick; the panel's timer clears it.
    if (! model.waveDisplayDirty.load (std::memory_order_relaxed))
        model.waveDisplayDirty.store (true, std::memory_order_relaxed);

    // The cap at 0.99 keeps the denominator in gainFor above zero: k = -1 with w = 0 would divide
    // zero by zero.
    const float k = -juce::jmin (shapeSmoother.getTargetValue(), 0.99f);
    const int wave = juce::jlimit (0, 2, (int) model.wave.load (std::memory_order_relaxed));
    auto* g0 = gains.getChannelPointer (0);
    auto* g1 = gains.getChannelPointer (1);
    waves.apply (wave, g0, n);
    waves.apply (wave, g1, n);

    auto* out0 = block.getChannelPointer (0);
    auto* out1 = block.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        // Drawn once per frame, so both channels share the same depth.
        const float d = depthSmoother.getNextValue();
        out0[i] *= gainFor (g0[i], d, k);
        out1[i] *= gainFor (g1[i], d, k);
    }

    mixDry (block, scratch1);
}
