/*
 * Turns one level shared by the channels into a gain curve and multiplies it onto at most two of
 * them. In process, a single scratch channel is rewritten step by step: signed maximum, RMS level,
 * target in dB, smoothed dB and finally linear gain, so code that reads it depends on its place in
 * that order. The two lookup tables, built in the constructor and again in prepare, turn the ratio
 * position into a floor and dB into gain. The RMS state carries over from block to block.
 */
#include "engine/fx/dynamics/VxRackFx_GateEngine.h"

#include "engine/fx/models/FxGateData.h"
#include "dsp/kernels/NanGuards.h"
#include "dsp/tables/CurveFunctions.h"

#include <cmath>

VxRackFx_GateEngine::VxRackFx_GateEngine (FxGateData* m) : model (*m)
{
    threshold.setCurrentAndTargetValue (1.0f);
    attack.setCurrentAndTargetValue (0.0f);
    release.setCurrentAndTargetValue (0.0f);
    ratio.setCurrentAndTargetValue (0.0f);
    smoother.sampleRate = 1000.0f;
    smoother.riseCoefficient = 0.001f;
    smoother.fallCoefficient = 0.001f;
    smoother.reset();
    buildLookupTables();
}

VxRackFx_GateEngine::~VxRackFx_GateEngine() = default;

float VxRackFx_GateEngine::closedGain (float v) noexcept
{
    return v == 1.0f ? 0.00000001f : 1.0f / (1.0f + 9.0f * vxdsp::exp20Curve (v));
}

// Exponential sweep from 1 ms at 0 to 1 s at 1; the midpoint gives about 82 ms, leaving most of
// the travel to short times.
float VxRackFx_GateEngine::attackSeconds (float a) noexcept
{
    return 0.001f * (1.0f + 999.0f * (std::pow (128.0f, a) - 1.0f) / 127.0f);
}

// Same curve with a longer span: 1 ms at 0, about 245 ms at 0.5, 3 s at 1.
float VxRackFx_GateEngine::releaseSeconds (float r) noexcept
{
    return 0.001f * (1.0f + 2999.0f * (std::pow (128.0f, r) - 1.0f) / 127.0f);
}

void VxRackFx_GateEngine::buildLookupTables()
{
    // The lowest entry is exactly 0 instead of 10^-5, so a gate resting at -100 dB mutes fully.
    decibelTable.initialise ([] (float db) { return db > -100.0f ? std::pow (10.0f, 0.05f * db) : 0.0f; }, -100.0f, 0.0f, 128);
    closedGainTable.initialise ([] (float v) { return closedGain (v); }, 0.0f, 1.0f, 128);
}

float VxRackFx_GateEngine::floorDecibels (float v) const noexcept
{
    const float g = closedGainTable.processSample (vxdsp::clampSafe (v, 0.0f, 1.0f));
    // The limit of -100 matches the lower end of decibelTable. A gain of 0.1 gives -20 dB; 1e-8
    // would give -160 dB and is held at -100.
    return g > 0.0f ? juce::jmax (20.0f * std::log10 (g), -100.0f) : -100.0f;
}

void VxRackFx_GateEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    buildLookupTables();

    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    rmsCoefficient = (float) (1.0 - std::exp (-1.0 / (0.01 * rate)));
    smoother.sampleRate = (float) rate;
    meterInterval = juce::jmax (1, (int) (0.07 * rate));

    const int length = rampLength (0.001, rate);
    for (auto* r : { &threshold, &attack, &release, &ratio })
        r->reset (length);

    reset();
}

void VxRackFx_GateEngine::reset()
{
    // With the countdown at 0, the next processed block publishes a gain reading.
    meterCountdown = 0;
}

void VxRackFx_GateEngine::updateParameters()
{
    using G = FxGateData::Group;
    auto value = [this] (int group, float fallback)
    {
        const auto& p = model.mod[(size_t) group];
        return vxdsp::finiteOr (p.value.load (std::memory_order_relaxed), fallback) + blockModulation (p, 0);
    };

    threshold.setTargetValue (vxdsp::clampSafe (value (G::Threshold, 0.5f), 0.00001f, 0.999999f));
    ratio.setTargetValue (vxdsp::clampSafe (value (G::Ratio, 0.5f), 0.0f, 0.999999f));
    attack.setTargetValue (vxdsp::clampSafe (value (G::Attack, 0.03f), 0.00001f, 0.999999f));
    release.setTargetValue (vxdsp::clampSafe (value (G::Release, 0.5f), 0.00001f, 0.999999f));
}

void VxRackFx_GateEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = juce::jmin (block.getNumSamples(), scratch3.getNumSamples());
    if (numSamples == 0 || block.getNumChannels() == 0 || scratch3.getNumChannels() < 2)
        return;

    const int n = (int) numSamples;
    auto io = block.getSubBlock (0, numSamples);

    updateParameters();
    captureDry (io, scratch1);

    float* detector = scratch3.getChannelPointer (1);
    if (io.getNumChannels() >= 2)
        juce::FloatVectorOperations::max (detector, io.getChannelPointer (0), io.getChannelPointer (1), n);
    else
        juce::FloatVectorOperations::copy (detector, io.getChannelPointer (0), n);

    const float c = rmsCoefficient;
    float state = rmsState;
    for (int i = 0; i < n; ++i)
    {
        const float v = detector[i];
        state = c * v * v + (1.0f - c) * state;
        detector[i] = std::sqrt (state);
    }
    // Tiny or non-finite states become 0, so a NaN is not fed into the next block's average.
    rmsState = std::isfinite (state) && state > 1.0e-20f ? state : 0.0f;

    // Take the peak level here, because the loops below overwrite the buffer with gains.
    const float level = juce::FloatVectorOperations::findMaximum (detector, n);
    model.pushLevel (level);

    const float t = threshold.getNextValue();
    // The position spans -60 dB to 0 dB; 0.5 gives -30 dB, a level of 0.0316.
    const float thr = std::pow (10.0f, (60.0f * t - 60.0f) / 20.0f);

    const float rate = smoother.sampleRate;
    // Opening raises the dB value from the floor to 0, so attack drives the rise and release the
    // fall. 1 ms at 44100 Hz is 44.1 samples, a coefficient of 0.0227; the minimum of 10 samples
    // caps it at 0.1.
    smoother.riseCoefficient = 1.0f / juce::jmax (rate * attackSeconds (attack.getNextValue()), 10.0f);
    smoother.fallCoefficient = 1.0f / juce::jmax (rate * releaseSeconds (release.getNextValue()), 10.0f);

    // Target gain in dB: the floor below the threshold, 0 dB above it.
    const float floorDb = floorDecibels (ratio.getNextValue());
    for (int i = 0; i < n; ++i)
        detector[i] = detector[i] < thr ? floorDb : 0.0f;

    auto gainBlock = scratch3.getSingleChannelBlock (1).getSubBlock (0, numSamples);
    smoother.process (gainBlock, n);

    for (int i = 0; i < n; ++i)
        detector[i] = decibelTable.processSample (detector[i]);

    const auto numChannels = juce::jmin ((size_t) 2, io.getNumChannels());
    for (size_t ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (io.getChannelPointer (ch), detector, n);

    meterCountdown -= n;
    if (meterCountdown <= 0)
    {
        // Adding the interval keeps the overrun, so readings hold their average spacing: with 3087
        // samples, a countdown of -412 becomes 2675.
        meterCountdown += meterInterval;
        // The largest gain is the smallest reduction in the block. Levels up to 0.0001 report 1,
        // so near silence the meter shows no reduction although the gate is closed.
        const float largest = level <= 0.0001f ? 1.0f : juce::FloatVectorOperations::findMaximum (detector, n);
        lastLargestGain = largest;
        model.gainReduction.store (1.0 - (double) largest, std::memory_order_relaxed);
    }

    mixDry (io, scratch1);
}
