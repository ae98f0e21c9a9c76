/*
 * Filters audio with two integrators per channel and blends their low, band and high outputs,
 * while an envelope follower and modulation move the cutoff. For each piece, updateBlockParameters
 * reads the model and fills the modulation channel, the follower's envelope is scaled by depth,
 * and processFilter adds both to the base cutoff sample by sample. The follower must read the
 * piece before it is scaled and filtered in place. Type, position and resonance are kept for
 * requestDisplay, which publishes when one has changed or a refresh is due.
 */
#include "engine/fx/filter/VxRackFx_SvfEngine.h"

#include "engine/fx/models/FxSvfData.h"
#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>

namespace
{
using Fast = juce::dsp::FastMathApproximations;


// Just below the Pade tangent's pole at pi / 2, where it turns negative.
constexpr float maxTanArgument = 1.57f;
} // namespace

VxRackFx_SvfEngine::VxRackFx_SvfEngine (FxSvfData* m)
    : model (*m)
{
    // Gives the lookups valid tables before prepare, which builds them again because the cutoff
    // range depends on the rate.
    buildLookupTables();
}

VxRackFx_SvfEngine::~VxRackFx_SvfEngine() = default;

void VxRackFx_SvfEngine::buildLookupTables()
{
    // Half the rate, held between 8000 and 22000: 44100 Hz gives 22000 and 32000 Hz gives 16000.
    const float top = juce::jmin (22000.0f, juce::jmax (8000.0f, 0.5f * sampleRate));
    const float logLow = std::log (20.0f);
    const float logTop = std::log (top);

    // Logarithmic in position: with top at 22000, p 0.5 gives sqrt (20 x 22000), about 663 Hz.
    cutoffTable.initialise ([=] (float p) { return std::exp (logLow + (logTop - logLow) * p); }, 0.0f, 1.0f, 256);
    resoTable.initialise ([] (float r) { return resonanceShaping (r); }, 0.0f, 1.0f, 128);
    depthTable.initialise ([] (float d)
                           {
                               // The sign is split off because a negative base with a fractional
                               // exponent gives NaN. Depth -0.5 becomes about -0.426.
                               const float sign = d < 0.0f ? -1.0f : 1.0f;
                               return sign * 1.05f * std::pow (std::abs (d), 1.3f);
                           },
                           -1.0f, 1.0f, 256);
}

void VxRackFx_SvfEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    follower.prepare (rate, (int) spec.maximumBlockSize);

    sampleRate = (float) rate;
    twiceRate = 2.0f * sampleRate;
    halfPeriod = 0.5f / sampleRate;

    // Morph, resonance, attack and release step once per piece, whereas depthRamp steps once per
    // sample.
    const int shortRamp = rampLength (smoothingTime, rate);
    morphRamp.reset (shortRamp);
    resoRamp.reset (shortRamp);
    attackRamp.reset (shortRamp);
    releaseRamp.reset (shortRamp);
    depthRamp.reset (rampLength (0.003, rate));

    buildLookupTables();
    reset();
}

// Clears the follower and the integrators; the smoothed cutoff position and the coefficient
// countdown carry on.
void VxRackFx_SvfEngine::reset()
{
    follower.reset();
    for (int c = 0; c < 2; ++c)
        s1[c] = s2[c] = 0.0f;
}

float VxRackFx_SvfEngine::modulated (int group, float value) const noexcept
{
    return value + blockModulation (model.mod[(size_t) group], 0);
}

void VxRackFx_SvfEngine::updateBlockParameters (int numSamples)
{
    using G = FxSvfData::Group;
    const auto value = [this] (int group) { return model.mod[(size_t) group].value.load (std::memory_order_relaxed); };

    cutoffBase = vxdsp::finiteOr (value (G::Cutoff), 0.9f);

    auto modBlock = scratch4.getSingleChannelBlock (0).getSubBlock (0, (size_t) numSamples);
    // Clearing first lets processFilter add the channel unconditionally, even when the cutoff has
    // no modulation.
    modBlock.clear();
    if (model.mod[G::Cutoff].modulated.load (std::memory_order_relaxed))
        buildModBlock (modBlock, model.mod[G::Cutoff], numSamples, 1);

    const float reso = juce::jlimit (0.00000001f, 0.999999f, vxdsp::finiteOr (modulated (G::Resonance, value (G::Resonance)), 0.0f));
    displayResonance = reso;
    resoRamp.setTargetValue (reso);

    attackRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, vxdsp::finiteOr (modulated (G::EnvAttack, value (G::EnvAttack)), 0.3f)));
    // The coefficient is recomputed only while the ramp moves. A curve value of 0.5 gives an
    // attack time of 0.05005 s.
    if (attackRamp.isSmoothing())
        follower.setAttackTime (0.0001f + 0.0999f * vxdsp::exp20Curve (attackRamp.getNextValue()));

    releaseRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, vxdsp::finiteOr (modulated (G::EnvRelease, value (G::EnvRelease)), 0.15f)));
    if (releaseRamp.isSmoothing())
        follower.setReleaseTime (0.001f + 0.599f * vxdsp::exp20Curve (releaseRamp.getNextValue()));

    const float depth = juce::jlimit (-1.0f, 1.0f, vxdsp::finiteOr (modulated (G::EnvDepth, value (G::EnvDepth)), 0.0f));
    // The table covers -1 to 1, the range depth has just been limited to.
    depthRamp.setTargetValue (depthTable.processSample (depth));

    const int type = model.filterType.load (std::memory_order_relaxed);
    displayType = type;
    // Types 0, 1 and 2 are low, band and high. Any other value leaves the morph target where it
    // was, while displayCoefficients returns no values for it.
    if (type == 0)
        morphRamp.setTargetValue (0.0f);
    else if (type == 1)
        morphRamp.setTargetValue (0.5f);
    else if (type == 2)
        morphRamp.setTargetValue (1.0f);
}

void VxRackFx_SvfEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();

    if (! beginBlock (model))
        return;

    // scratch1 takes the dry signal, scratch3 the envelope and scratch4 the modulation, so the
    // shortest limits the piece.
    const int capacity = (int) juce::jmin (scratch1.getNumSamples(), scratch3.getNumSamples(), scratch4.getNumSamples());
    if (capacity <= 0 || block.getNumChannels() == 0)
        return;

    for (int start = 0; start < (int) block.getNumSamples(); start += capacity)
    {
        const int n = juce::jmin (capacity, (int) block.getNumSamples() - start);
        auto part = block.getSubBlock ((size_t) start, (size_t) n);

        updateBlockParameters (n);

        float* env = scratch3.getChannelPointer (0);
        follower.process (part, env, n);
        // From here env is an offset in cutoff position and can be negative, as depth can.
        for (int i = 0; i < n; ++i)
            env[i] *= depthRamp.getNextValue();

        auto dry = scratch1.getSubBlock (0, (size_t) n);
        captureDry (part, dry);

        // The band stage in processFilter is nonlinear, so the level going in shapes the sound: a
        // quarter keeps it nearer the linear region, and 4 restores the level.
        part.multiplyBy (0.25f);
        processFilter (part, env, scratch4.getChannelPointer (0), n);
        part.multiplyBy (4.0f);

        requestDisplay();
        mixDry (part, dry);
    }
}

void VxRackFx_SvfEngine::processFilter (const juce::dsp::AudioBlock<float>& block, const float* env,
                                        const float* mod, int numSamples) noexcept
{
    resonanceShape = resoTable.processSample (resoRamp.getNextValue());
    morph = juce::jlimit (0.0f, 1.0f, morphRamp.getNextValue());
    // At 44100 Hz this is 0.693147 / 66.15, about 0.0105, so the position covers about 1 % of the
    // remaining distance per sample.
    const float a = 0.693147f / juce::jmax (0.0015f * sampleRate, 1.0f);
    // The product is 1 to within rounding, which leaves g equal to the tangent.
    const float scale = twiceRate * halfPeriod;

    const int numChannels = juce::jmin (2, (int) block.getNumChannels());
    float* data[2] { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    float p = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        smoothedPosition += a * (cutoffBase + env[i] + mod[i] - smoothedPosition);
        // The smoother feeds on itself, so one NaN would last for good; it restarts from the base
        // cutoff.
        if (! std::isfinite (smoothedPosition))
            smoothedPosition = juce::jlimit (0.0f, 1.0f, cutoffBase);
        // Only the copy for the lookup is limited. The smoothed value can run past 1 and then
        // needs time to come back.
        p = juce::jlimit (0.00001f, 1.0f, smoothedPosition);

        // The tangent and the mode gains are renewed every 32 samples, counted across pieces, so
        // short blocks do not raise the cost.
        if (--countdown <= 0)
        {
            countdown = 32;
            const float f = cutoffTable.processSample (p);
            // Needed at low rates: at 8000 Hz the table still reaches 8000 Hz, which would put the
            // argument at pi.
            const float x = juce::jmin (juce::MathConstants<float>::twoPi * f * halfPeriod, maxTanArgument);
            g = Fast::tan (x) * scale;
            // The floor keeps some damping at full resonance, where the shape reaches 1.
            damping = juce::jmax (1.0f - resonanceShape, 0.0001f);
            // Solves the feedback loop within the sample, so hp below needs no output delayed by
            // one sample. Both channels share it.
            v = 1.0f / (1.0f + 2.0f * damping * g + g * g);
            updateModeGains (morph);
        }

        for (int c = 0; c < numChannels; ++c)
        {
            const float x = data[c][i];
            float& z1 = s1[c];
            float& z2 = s2[c];
            const float hp = (x - 2.0f * damping * z1 - g * z1 - z2) * v;
            // The limit keeps the cube and the square after it inside float range; without it,
            // infinity divided by infinity would give NaN.
            float u = juce::jlimit (-1.0e6f, 1.0e6f, g * hp + z1);
            u += 0.25f * u * u * u;
            // Squashes the band signal to about -1 to 1, which bounds the resonance: u 0.5 becomes
            // 0.53125 and then about 0.469.
            const float bp = u / std::sqrt (1.0f + u * u);
            // Each integrator stores its scaled input plus its output, the trapezoidal rule, so z1
            // must be updated after bp and z2 after lp.
            z1 = g * hp + bp;
            const float lp = g * bp + z2;
            z2 = g * bp + lp;
            data[c][i] = gainLP * lp + gainBP * bp + gainHP * hp;
        }
    }

    for (int c = 0; c < 2; ++c)
    {
        // Zeroing tiny states avoids slow denormals in silence, and a non-finite one would spoil
        // every later block.
        if (std::abs (s1[c]) <= 1.0e-8f || ! std::isfinite (s1[c])) s1[c] = 0.0f;
        if (std::abs (s2[c]) <= 1.0e-8f || ! std::isfinite (s2[c])) s2[c] = 0.0f;
    }

    displayPosition = numSamples > 0 ? p : 0.0f;
}

// A crossfade on the square-root table holds the power about even: m 0.25 gives about 0.707 low
// and 0.707 band. The exact positions 0, 0.5 and 1 skip the lookup and give one pure output; NaN
// counts as low.
std::array<float, 3> VxRackFx_SvfEngine::modeGains (float m) const noexcept
{
    const auto& S = tanSqrt->table (vxdsp::SharedTanSqrtTables::squareRoot);
    const auto unit = [] (float x) { return juce::jlimit (0.0f, 1.0f, x); };

    if (! (m > 0.0f))
        return { 1.0f, 0.0f, 0.0f };
    if (m < 0.5f)
        return { unit (S.processSample (1.0f - 2.0f * m)), unit (S.processSample (2.0f * m)), 0.0f };
    if (m == 0.5f)
        return { 0.0f, 1.0f, 0.0f };
    if (m < 1.0f)
    {
        const float y = 2.0f * (m - 0.5f);
        return { 0.0f, unit (S.processSample (1.0f - y)), unit (S.processSample (y)) };
    }
    return { 0.0f, 0.0f, 1.0f };
}

void VxRackFx_SvfEngine::updateModeGains (float m) noexcept
{
    const auto gains = modeGains (m);
    gainLP = gains[0];
    gainBP = gains[1];
    gainHP = gains[2];
}

float VxRackFx_SvfEngine::resonanceShaping (float r) noexcept
{
    // Runs from 0 at r 0 to 1 at r 1 and stays low at first: r 0.5 gives about 0.177.
    return 3.0f * std::pow (r, 3.8f) - 2.0f * std::pow (r, 5.7f);
}

// Uses the stored settings without modulation or smoothing, so it needs no running engine.
int VxRackFx_SvfEngine::displayCoefficientsOf (const FxSvfData& unit, float* out) noexcept
{
    using G = FxSvfData::Group;
    const auto value = [&unit] (int group) { return unit.mod[(size_t) group].value.load (std::memory_order_relaxed); };
    const float position = juce::jlimit (0.00001f, 1.0f, vxdsp::finiteOr (value (G::Cutoff), 0.9f));
    const float resonance = juce::jlimit (0.00000001f, 0.999999f, vxdsp::finiteOr (value (G::Resonance), 0.0f));
    return displayCoefficients (unit.filterType.load (std::memory_order_relaxed), position, resonance, out);
}

// Writes b0, b1, b2, a0, a1, a2, not divided by a0, and returns 6; an unknown type returns 0 and
// leaves out alone.
int VxRackFx_SvfEngine::displayCoefficients (int type, float position, float resonance, float* out) noexcept
{
    if (type < 0 || type > 2)
        return 0;

    const float logLow = std::log (20.0f);
    // The display has its own scale, 20 to 19900 Hz at a fixed 44100 Hz, whatever the engine's
    // rate: position 0.5 is about 631 Hz.
    const float f = std::exp (logLow + (std::log (19900.0f) - logLow) * juce::jlimit (0.0f, 1.0f, position));
    // Resonance 0 gives 0.707 and 1 gives 6.99.
    const float q = 0.707f + 6.283f * resonanceShaping (juce::jlimit (0.0f, 1.0f, resonance));
    const float w = juce::MathConstants<float>::twoPi * f / 44100.0f;
    const float s = Fast::sin (w);
    const float c = Fast::cos (w);
    const float alpha = s / (2.0f * q);

    switch (type)
    {
        case 0:  out[0] = 0.5f * (1.0f - c); out[1] = 1.0f - c;    out[2] = 0.5f * (1.0f - c); break;
        // 0.5 s equals q x alpha, so the band-pass peak grows with q.
        case 1:  out[0] = 0.5f * s;          out[1] = 0.0f;        out[2] = -0.5f * s;         break;
        default: out[0] = 0.5f * (1.0f + c); out[1] = -(1.0f + c); out[2] = 0.5f * (1.0f + c); break;
    }

    out[3] = 1.0f + alpha;
    out[4] = -2.0f * c;
    out[5] = 1.0f - alpha;
    return 6;
}

void VxRackFx_SvfEngine::requestDisplay() noexcept
{
    // Exact comparison is enough, since these are stored copies of the values last published.
    if (displayType == publishedType && displayPosition == publishedPosition
        && displayResonance == publishedResonance && ! needsRefresh)
        return;

    float values[FxSvfData::maxDisplayValues] {};
    const int count = displayCoefficients (displayType, displayPosition, displayResonance, values);

    // A busy display lock leaves the copies unchanged, so the next block asks again.
    if (! model.publishDisplayCoefficients (values, count))
        return;

    publishedType = displayType;
    publishedPosition = displayPosition;
    publishedResonance = displayResonance;
    needsRefresh = false;
}
