/*
 * Changes onsets and tails by adding a level-driven share of a smoothed copy to the signal. For
 * each block, process turns the model's positions into follower coefficients, keeps copies of the
 * input in scratch buffers, and lets renderShaped work in place before the dry/wet stages. Four
 * followers run on one detector shared by both channels; the first pair differs only in attack,
 * the second only in release, so a pair with equal coefficients and state cancels out. Followers
 * and smoother states carry over between blocks until reset clears them.
 */
#include "engine/fx/dynamics/VxRackFx_EnvShaperEngine.h"

#include "dsp/smoothing/FxRampHelpers.h"
#include "engine/fx/models/FxEnvShaperData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>

using namespace vxdsp::FxRampHelpers;

VxRackFx_EnvShaperEngine::VxRackFx_EnvShaperEngine (FxEnvShaperData* m) : model (*m)
{
    // 0.5 is the neutral position: each pair gets equal coefficients and adds nothing to the gain.
    for (auto* r : { &attackPosition, &sustainPosition, &dryGain, &wetGain })
        r->setCurrentAndTargetValue (0.5f);
    initCoefficients();
    setAttackCoefficients (attackPosition.getCurrentValue());
    setSustainCoefficients (sustainPosition.getCurrentValue());
}

VxRackFx_EnvShaperEngine::~VxRackFx_EnvShaperEngine() = default;

void VxRackFx_EnvShaperEngine::initCoefficients() noexcept
{
    attackRelease = 1.0f - std::pow (10.0f, -3.4f);
    sustainAttack = std::pow (10.0f, -1.4f);
    neutralAttack = std::pow (10.0f, -1.5f);
    neutralRelease = 1.0f - std::pow (10.0f, -4.5f);
    // The two weights add up to 1, so a constant input passes the smoother at unchanged level.
    smootherWeight = 0.982f;
    smootherFeedback = 0.018f;
}

VxRackFx_EnvShaperEngine::Coefficients VxRackFx_EnvShaperEngine::coefficientsFor (float p, float q) noexcept
{
    Coefficients c {};
    const float neutralAttack = std::pow (10.0f, -1.5f);
    const float neutralRelease = 1.0f - std::pow (10.0f, -4.5f);

    // The lower half is squeezed to start at 0.005 and still meet 0.5 at the centre, where both
    // branches give 10^-1.5 and the curve has no step. At 1, A2 falls to 10^-4 and lags, so A1 -
    // A2 is positive on onsets; near 0, A1 is the slow one and the difference turns negative.
    const float a = p >= 0.5f ? p : 0.99f * p + 0.005f;
    if (a >= 0.5f)
    {
        c.attackA1 = neutralAttack;
        c.attackA2 = std::pow (10.0f, 1.0f - 5.0f * a);
    }
    else
    {
        c.attackA1 = std::pow (10.0f, 5.0f * a - 4.0f);
        c.attackA2 = neutralAttack;
    }

    // Both release branches meet at 1 - 10^-4.5. At 1, S2 becomes 1 - 10^-3.15 and dies away
    // sooner than S1, which lifts tails; below 0.5, S1 is the shorter one and tails are reduced.
    const float s = q >= 0.5f ? q : 0.98f * q + 0.01f;
    if (s >= 0.5f)
    {
        c.releaseS1 = neutralRelease;
        c.releaseS2 = 1.0f - std::pow (10.0f, 2.7f * s - 5.85f);
    }
    else
    {
        c.releaseS1 = 1.0f - std::pow (10.0f, -3.15f - 2.7f * s);
        c.releaseS2 = neutralRelease;
    }
    return c;
}

void VxRackFx_EnvShaperEngine::setAttackCoefficients (float position) noexcept
{
    const auto c = coefficientsFor (position, 0.5f);
    attackA1 = c.attackA1;
    attackA2 = c.attackA2;
}

void VxRackFx_EnvShaperEngine::setSustainCoefficients (float position) noexcept
{
    const auto c = coefficientsFor (0.5f, position);
    releaseS1 = c.releaseS1;
    releaseS2 = c.releaseS2;
}

void VxRackFx_EnvShaperEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    positionRampLength = rampLength (0.001, rate);

    for (auto* r : { &attackPosition, &sustainPosition, &dryGain, &wetGain })
        r->reset (positionRampLength);

    initCoefficients();
    // The followers always match the positions, so a follower pair never
    // sits idle with a zero coefficient.
    setAttackCoefficients (attackPosition.getCurrentValue());
    setSustainCoefficients (sustainPosition.getCurrentValue());
    reset();
}

void VxRackFx_EnvShaperEngine::reset()
{
    for (auto& f : followers)
        f = 0.0f;
    smoothed[0] = smoothed[1] = 0.0f;
}

void VxRackFx_EnvShaperEngine::updateParameters()
{
    using G = FxEnvShaperData::Group;
    // Modulation is added after the fallback, so each caller clamps the sum.
    auto value = [this] (int group, float fallback)
    {
        const auto& p = model.mod[(size_t) group];
        return vxdsp::finiteOr (p.value.load (std::memory_order_relaxed), fallback) + blockModulation (p, 0);
    };

    // A target change with a ramp length of 0 jumps; it still sets the coefficients.
    const bool attackJumped = retarget (attackPosition, vxdsp::clampSafe (value (G::Attack, 0.5f), 0.00001f, 0.999999f)) && positionRampLength == 0;
    // At most one ramp step is taken per block, so the coefficients stay constant within it.
    if (attackPosition.isSmoothing() || attackJumped)
        setAttackCoefficients (attackPosition.getNextValue());

    const bool sustainJumped = retarget (sustainPosition, vxdsp::clampSafe (value (G::Sustain, 0.5f), 0.00001f, 0.999999f)) && positionRampLength == 0;
    if (sustainPosition.isSmoothing() || sustainJumped)
        setSustainCoefficients (sustainPosition.getNextValue());

    const float w = vxdsp::clampSafe (value (G::Mix, 1.0f), 0.000001f, 1.0f);
    wetGain.setTargetValue (w);
    dryGain.setTargetValue (1.0f - w);
}

void VxRackFx_EnvShaperEngine::renderShaped (const juce::dsp::AudioBlock<float>& block, int n) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    float* detector = scratch3.getChannelPointer (0);

    if (numChannels >= 2)
        juce::FloatVectorOperations::add (detector, block.getChannelPointer (0), block.getChannelPointer (1), n);
    else
        juce::FloatVectorOperations::copy (detector, block.getChannelPointer (0), n);

    const float attack[4] { attackA1, attackA2, sustainAttack, sustainAttack };
    const float release[4] { attackRelease, attackRelease, releaseS1, releaseS2 };
    float v[4] { followers[0], followers[1], followers[2], followers[3] };

    for (int i = 0; i < n; ++i)
    {
        const float d = std::abs (detector[i]);
        // A rise covers a share of the distance, a fall is a plain multiplication. From zero with
        // d = 1, attack near 1 and sustain at 0.5, v becomes 0.0316, 0.0001, 0.0398, 0.0398, so g
        // is about 0.0315.
        for (int k = 0; k < 4; ++k)
            v[k] = d > v[k] ? v[k] + (d - v[k]) * attack[k] : v[k] * release[k];

        const float g = v[0] - v[1] + v[2] - v[3];

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            float* data = block.getChannelPointer (ch);
            const float x = data[i];
            smoothed[ch] = smootherWeight * x + smootherFeedback * smoothed[ch];
            data[i] = x + g * smoothed[ch];
        }
    }

    for (int k = 0; k < 4; ++k)
        followers[k] = v[k];

    // The negated comparison is also true for NaN, and each sum turns non-finite if a term does.
    // Followers and smoother are then cleared together, so a bad value does not reach the next
    // block.
    if (! (followers[0] >= 1.0e-10f) || ! std::isfinite (followers[0] + followers[1] + followers[2] + followers[3])
        || ! std::isfinite (smoothed[0] + smoothed[1]))
        reset();
}

void VxRackFx_EnvShaperEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = juce::jmin (block.getNumSamples(), scratch0.getNumSamples(), scratch3.getNumSamples());
    if (numSamples == 0 || block.getNumChannels() == 0)
        return;

    auto io = block.getSubBlock (0, numSamples);

    updateParameters();

    // Copy the input before renderShaped overwrites io: blendDryWet needs it unshaped and without
    // the 1.1 gain.
    auto inputCopy = scratch0.getSubBlock (0, numSamples);
    inputCopy.copyFrom (io);
    captureDry (io, scratch1);

    renderShaped (io, (int) numSamples);
    io.multiplyBy (1.1f);

    blendDryWet (io, inputCopy, numSamples, dryGain, wetGain);
    mixDry (io, scratch1);
}
