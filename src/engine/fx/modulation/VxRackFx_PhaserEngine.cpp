/*
 * Renders a two-channel phaser in place by sweeping the cutoff of two filter stages inside a
 * feedback loop. Each stretch first handles a pending on/off switch, then sets the ramp targets,
 * saves the input, renders the wet signal and blends the two. The sweep is built in whole-buffer
 * passes, centre position and LFO first, and combined per sample in the channel loop. Loop and
 * filter states are loaded into locals for that loop and written back after it.
 */
#include "engine/fx/modulation/VxRackFx_PhaserEngine.h"

#include "dsp/smoothing/FxRampHelpers.h"
#include "dsp/tables/ModFxTables.h"
#include "engine/fx/models/FxPhaserData.h"

#include <cmath>
#include <cstring>

namespace
{
float clampValue (float low, float high, float v) noexcept
{
    return std::isnan (v) ? low : juce::jlimit (low, high, v);
}

// Gain of a trapezoidal one-pole filter, used by the loop's high-pass and low-pass. hz must stay
// below half the rate, where tan runs to infinity. For 45 Hz at 44.1 kHz the result is about
// 0.0032.
float onePoleCoefficient (float hz, float rate) noexcept
{
    const float g = std::tan (juce::MathConstants<float>::pi * hz / rate);
    return g / (1.0f + g);
}
} // namespace

VxRackFx_PhaserEngine::VxRackFx_PhaserEngine (FxPhaserData* m)
    : model (*m)
{
    vxdsp::ModFxTables::buildPhaserShape (shapeTable);
    ratePosition.setCurrentAndTargetValue (0.5f);
    centerRamp.setCurrentAndTargetValue (0.5f);
    depthRamp.setCurrentAndTargetValue (1.0f);
    widthRamp.setCurrentAndTargetValue (0.0f);
    feedbackRamp.setCurrentAndTargetValue (0.0f);
    dryGain.setCurrentAndTargetValue (0.5f);
    wetGain.setCurrentAndTargetValue (0.5f);
}

VxRackFx_PhaserEngine::~VxRackFx_PhaserEngine() = default;

// Computes s / sqrt (s * s + 1) with an approximate root: shifting the float's bits right halves
// the exponent, and the added constant restores its bias. The root is exact for 1 and 4, but 2
// gives 1.5 instead of 1.414, so s = 1 returns 0.667 rather than 0.707. r is at least 1, so the
// sign bit is clear when shifted.
float VxRackFx_PhaserEngine::softSaturate (float s) noexcept
{
    const float r = s * s + 1.0f;
    juce::int32 bits;
    std::memcpy (&bits, &r, sizeof (bits));
    bits = (bits >> 1) + 0x1FC00000;
    float root;
    std::memcpy (&root, &bits, sizeof (root));
    return s / root;
}

void VxRackFx_PhaserEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    centerBlockSize = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    centerBlock.calloc ((size_t) centerBlockSize);

    for (auto& stage : stages)
    {
        stage.prepare ({ rate, spec.maximumBlockSize, 2 });
        stage.q = 0.18f;
        stage.updateCoefficients();
    }

    lfo.prepare (rate);
    lfo.phaseOffset = 0.0f;

    // Below 36 kHz the sweep and the loop low-pass stay under half the rate.
    const float fs = lfo.sampleRate;
    // The 18 kHz cap applies from 40 kHz upwards; at 32 kHz the sweep stops at 14400 Hz while the
    // low-pass keeps its 13500.
    sweepLimit = juce::jmin (18000.0f, 0.45f * fs);
    highPassG = onePoleCoefficient (45.0f, fs);
    lowPassG = onePoleCoefficient (juce::jmin (13500.0f, 0.45f * fs), fs);

    ratePosition.reset (rampLength (smoothingTime, rate));
    ratePosition.setCurrentAndTargetValue (0.0f);
    centerRamp.reset (rampLength (0.05, rate));
    depthRamp.reset (rampLength (0.05, rate));
    widthRamp.reset (rampLength (smoothingTime, rate));
    feedbackRamp.reset (rampLength (smoothingTime, rate));
    dryGain.reset (rampLength (smoothingTime, rate));
    wetGain.reset (rampLength (smoothingTime, rate));
}

void VxRackFx_PhaserEngine::reset()
{
    for (int c = 0; c < 2; ++c)
        highPassState[c] = lowPassState[c] = 0.0f;
    for (auto& stage : stages)
        stage.reset();
    // Forces the LFO rate to be recomputed at the next update, even with a settled rate ramp.
    needsRefresh = true;
}

void VxRackFx_PhaserEngine::updateParameters()
{
    using G = FxPhaserData::Group;
    auto valueOf = [this] (int group)
    {
        const auto& p = model.mod[(size_t) group];
        return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
    };

    ratePosition.setTargetValue (clampValue (1.0e-5f, 0.999999f, valueOf (G::Rate)));
    if (ratePosition.isSmoothing() || needsRefresh)
    {
        const float position = ratePosition.getNextValue();
        // Interpolates between 0.05 and 20 Hz on a logarithmic scale, so position 0.5 gives sqrt
        // (0.05 x 20) = 1 Hz.
        const float hz = std::exp (std::log (0.05f) + (std::log (20.0f) - std::log (0.05f)) * position);
        lfo.rate.setTargetValue (std::abs (hz));
    }

    centerRamp.setTargetValue (clampValue (1.0e-4f, 0.9999f, valueOf (G::Center)));
    depthRamp.setTargetValue (std::sqrt (clampValue (1.0e-4f, 0.999999f, valueOf (G::Depth))));
    feedbackRamp.setTargetValue (clampValue (0.001f, 0.9999f, valueOf (G::Feedback)));
    widthRamp.setTargetValue (clampValue (1.0e-7f, 0.9999999f, valueOf (G::Width)));

    // Wet stops at one half, so full mix is an equal blend, where opposite phases cancel most
    // deeply. A Mix of 0.5 gives wet 0.25 and dry 0.75.
    const float w = 0.5f * clampValue (1.0e-7f, 0.9999999f, valueOf (G::Mix));
    wetGain.setTargetValue (w);
    dryGain.setTargetValue (1.0f - w);

    needsRefresh = false;
}

void VxRackFx_PhaserEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    const auto part = juce::jmin (scratch0.getNumSamples(), scratch3.getNumSamples(), (size_t) centerBlockSize);
    if (block.getNumChannels() < 2 || part == 0 || centerBlock == nullptr)
        return;

    forEachPart (block, part, [this] (const juce::dsp::AudioBlock<float>& stretch) { processPart (stretch); });
}

void VxRackFx_PhaserEngine::processPart (const juce::dsp::AudioBlock<float>& block)
{
    // The exchange takes the flag, so one switch is handled once even when the block is split into
    // several stretches.
    if (model.onOffChanged.exchange (false, std::memory_order_acq_rel))
        setOnOff (model.isOn.load (std::memory_order_relaxed));

    // Off and idle: the block passes; the loop keeps its state for the next switch-on.
    if (! model.isOn.load (std::memory_order_relaxed) && ! wetRamp[0].isSmoothing())
    {
        active = false;
        return;
    }

    active = true;
    updateParameters();

    const auto n = block.getNumSamples();
    auto input = scratch0.getSubBlock (0, n);
    input.copyFrom (block);
    captureDry (input, scratch1);

    renderWet (block, (int) n);

    vxdsp::FxRampHelpers::blendDryWet (block, input, n, dryGain, wetGain);

    mixDry (block, scratch1);
}

void VxRackFx_PhaserEngine::renderWet (const juce::dsp::AudioBlock<float>& block, int n)
{
    // Feedback and width move one ramp step per stretch, while centre and depth move per sample.
    // The inner jmax keeps pow away from a negative base, which would give NaN; f = 0.5 yields a
    // drive of about 0.62.
    const float f = feedbackRamp.getNextValue();
    const float drive = 0.1f + 0.85f * juce::jmax (std::pow (juce::jmax (f, 0.0f), 0.7f), 0.0f);

    float* center = centerBlock.get();
    for (int i = 0; i < n; ++i)
        center[i] = centerRamp.getNextValue();

    lfo.stereoOffset = 0.5f * widthRamp.getNextValue();

    auto lfoBlock = scratch3.getSubBlock (0, (size_t) n);
    vxdsp::fillStereoLfoPhaseBlock (lfo, lfoBlock, n);
    auto* lfo0 = lfoBlock.getChannelPointer (0);
    auto* lfo1 = lfoBlock.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        const float depth = depthRamp.getNextValue();
        lfo0[i] = shapeTable.processSample (lfo0[i]) * depth;
        lfo1[i] = shapeTable.processSample (lfo1[i]) * depth;
    }

    const float logLow = std::log (lowestFrequency);
    const float logSpan = std::log (highestFrequency) - logLow;
    // Turns the 0 to 1 positions into Hz in place; position 0.5 lands on the geometric mean of the
    // two limits.
    for (int i = 0; i < n; ++i)
        center[i] = std::exp (logLow + logSpan * center[i]);

    const float* lfos[2] = { lfo0, lfo1 };
    // The channels run one after the other because the stages share one set of coefficients,
    // rewritten for each sample. Only the filter memories are separate per channel.
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* data = block.getChannelPointer ((size_t) ch);
        const float* mod = lfos[ch];
        float fb = feedback[ch];
        float hp = highPassState[ch];
        float lp = lowPassState[ch];

        for (int i = 0; i < n; ++i)
        {
            // The LFO moves the cutoff in proportion to the centre: 1000 Hz with a sweep value of
            // 0.5 gives 1000 + 500 + 100 = 1600 Hz. The upper limit keeps the stages below half
            // the sample rate.
            const float hz = juce::jlimit (25.0f, sweepLimit, center[i] + center[i] * mod[i] + 100.0f);
            for (auto& stage : stages)
            {
                stage.cutoff = hz;
                stage.updateCoefficients();
            }

            const float x = stages[0].processSample (ch, data[i] + fb);
            const float y = stages[1].processSample (ch, x);

            float s = softSaturate (y * drive);
            // low is the one-pole low-pass of s, and subtracting it leaves the high-passed part,
            // which keeps DC from building up in the loop. Each state advances by the same v
            // twice, as the trapezoidal form requires.
            const float v = (s - hp) * highPassG;
            const float low = v + hp;
            hp = low + v;
            s -= low;

            const float w = (s - lp) * lowPassG;
            const float out = w + lp;
            lp = out + w;
            fb = out;

            // The output is taken before the saturator, so the distortion reaches it only through
            // the feedback.
            data[i] = y;
        }

        if (! std::isfinite (fb + hp + lp))
        {
            // A non-finite input must not leave the loop stuck.
            fb = hp = lp = 0.0f;
            // The stage memories are cleared as well, since a NaN left in them would return to the
            // loop with the next sample.
            for (auto& stage : stages)
                stage.ic1eq[ch] = stage.ic2eq[ch] = 0.0f;
        }

        feedback[ch] = std::abs (fb) < 1.0e-8f ? 0.0f : fb;
        highPassState[ch] = hp;
        lowPassState[ch] = lp;
    }
}
