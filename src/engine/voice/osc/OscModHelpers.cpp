/*
 * Serves the oscillator engines with modulation sums, mixer gains and the vibrato wave.
 * addModSlots adds a parameter's active slots onto a block the caller has prefilled;
 * computeMixerGains uses it for level and pan and takes shorter paths where either is unmodulated.
 * steadyMixerGains gives the gains of the fully unmodulated case as two numbers, without a block.
 * fillVibratoLfo advances the phasor it is given, by a fast path where that applies, and can then
 * shape the phases into a sine.
 */
#include "dsp/kernels/NanGuards.h"
#include "engine/voice/osc/OscModHelpers.h"

#include "dsp/mod/AddModSource.h"
#include "dsp/tables/CurveFunctions.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/phase/LfoPhasor.h"
#include "dsp/phase/PhaseMath.h"
#include "dsp/phase/SteadyPhaseRamp.h"
#include "engine/voice/osc/OscPitchCore.h"
#include "dsp/mod/ModulationRouting.h"
#include "dsp/mod/ModulatableParam.h"
#include "models/SynthGlobalData.h"

namespace oscmod
{
namespace
{
// Relaxed loads give each parameter whole but set no order among them, so a value and its
// modulated flag may stem from different updates.
constexpr auto relaxed = std::memory_order_relaxed;

// fillLfoPhaseBlock for a free-running phasor without offset whose phase and
// step are in [0, 1): the same phases and end state, most of them four at a
// time; with out null only the end state. False (nothing changed) for any
// other phasor.
bool fillSteadyLfoPhases (vxdsp::LfoPhasor& phasor, float* out, int numSamples) noexcept
{
    if (phasor.oneShot || phasor.phaseOffset != 0.0f || ! vxdsp::canStepWithoutFloor (phasor.phase))
        return false;

    // Worked on as a copy because getNextValue advances the smoother: if the step is then refused,
    // the general path must find the phasor as it was.
    auto rate = phasor.rate;
    float inc = rate.getNextValue() * phasor.inverseSampleRate;
    if (! std::isfinite (inc))
        inc = 0.0f;
    // 6 Hz at 48000 Hz gives a step of 0.000125; a negative step, or one of a full cycle or more,
    // is left to the general path.
    if (! (inc >= 0.0f && inc < 1.0f))
        return false;

    phasor.rate = rate;
    float phase = phasor.phase;
    if (out != nullptr)
        OscPitchCore::accumulateSteadyInRange (out, inc, phase, numSamples);
    else
        vxdsp::advanceSteadyPhaseRamp (inc, phase, numSamples);
    phasor.phase = phase;
    return true;
}
} // namespace

float modulationOf (const vxdsp::ModulatableParam& param, const vxdsp::SharedSCurveTables& sCurves, int depthCurve,
                    const juce::dsp::AudioBlock<float>& modBlock,
                    const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept
{
    const auto n = (size_t) juce::jlimit (0, (int) modBlock.getNumSamples(), numSamples);
    const auto head = n > 0 ? modBlock.getSubBlock (0, n) : juce::dsp::AudioBlock<float>();
    return vxdsp::getModulationAmount (head, noteSources, param, sCurves, depthCurve);
}

void addModSlots (juce::dsp::AudioBlock<float>& block, const vxdsp::ModulatableParam& param,
                  const vxdsp::SharedSCurveTables& sCurves,
                  const juce::dsp::AudioBlock<float>& noteSources,
                  const juce::dsp::AudioBlock<float>& modBlock, int depthCurve) noexcept
{
    // Bit 0 stands for the first slot and bit 1 for the second: mask 3 adds both, mask 0 leaves
    // the block as it was.
    const int mask = param.slotMask.load (relaxed);
    if ((mask & 1) != 0)
        vxdsp::addModSource (block, noteSources, modBlock, param.source1.load (relaxed),
                      vxdsp::shapeModDepth (sCurves, param.depth1.load (relaxed), depthCurve));
    if ((mask & 2) != 0)
        vxdsp::addModSource (block, noteSources, modBlock, param.source2.load (relaxed),
                      vxdsp::shapeModDepth (sCurves, param.depth2.load (relaxed), depthCurve));
}

// Returns the largest gain, or 0 with gains left unwritten when channels or samples are lacking.
// pans is written just for a modulated pan, though its size is checked and limits numSamples in
// either case.
float computeMixerGains (juce::dsp::AudioBlock<float>& gains, juce::dsp::AudioBlock<float>& pans,
                         const vxdsp::ModulatableParam& level, const vxdsp::ModulatableParam& pan, float levelScale,
                         const vxdsp::SharedCurveTables& curves, const vxdsp::SharedSCurveTables& sCurves,
                         const juce::dsp::AudioBlock<float>& modBlock,
                         const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept
{
    if (gains.getNumChannels() < 2 || pans.getNumChannels() < 2)
        return 0.0f;
    numSamples = juce::jmin (numSamples, (int) gains.getNumSamples(), (int) pans.getNumSamples());
    if (numSamples <= 0)
        return 0.0f;

    const auto n = (size_t) numSamples;
    const auto& levelTable = curves[levelCurve];
    const auto& sqrtTable = curves[sqrtCurve];
    float* gainLeft = gains.getChannelPointer (0);
    float* gainRight = gains.getChannelPointer (1);

    auto levelBlock = gains.getSingleChannelBlock (0).getSubBlock (0, n);
    const bool levelModulated = level.modulated.load (relaxed);
    // The unchecked lookup tests no range, hence the clamp before it; the 0 is a placeholder that
    // the modulated path does not read.
    const float fixedLevel = levelModulated ? 0.0f
                                            : levelTable.processSampleUnchecked (vxdsp::clampSafe (level.value.load (relaxed), 1.0e-8f, 1.0f))
                                                  * levelScale;
    if (levelModulated)
    {
        // The slots add to what is there, so old gains have to be cleared first.
        levelBlock.clear();
        addModSlots (levelBlock, level, sCurves, noteSources, modBlock);
        levelBlock.add (level.value.load (relaxed));
        float* data = levelBlock.getChannelPointer (0);
        for (size_t i = 0; i < n; ++i)
            data[i] = levelTable.processSampleUnchecked (vxdsp::clampSafe (data[i], 1.0e-8f, 1.0f)) * levelScale;
    }

    float largest = 0.0f;

    if (! pan.modulated.load (relaxed))
    {
        // One equal-power pair serves the whole block.
        const float p = vxdsp::clampSafe (pan.value.load (relaxed), 1.0e-8f, 1.0f);
        const float left = sqrtTable.processSampleUnchecked (1.0f - p);
        const float right = sqrtTable.processSampleUnchecked (p);

        if (! levelModulated)
        {
            const float l = fixedLevel * left, r = fixedLevel * right;
            juce::FloatVectorOperations::fill (gainLeft, l, (int) n);
            juce::FloatVectorOperations::fill (gainRight, r, (int) n);
            return juce::jmax (largest, l, r);
        }

        for (size_t i = 0; i < n; ++i)
        {
            // gainLeft holds the level until the next line, so the right gain has to be taken from
            // it first.
            gainRight[i] = gainLeft[i] * right;
            gainLeft[i] *= left;
            largest = juce::jmax (largest, gainLeft[i], gainRight[i]);
        }
        return largest;
    }

    // Spreads the fixed level over the block so that the loops below serve both cases.
    if (! levelModulated)
        levelBlock.fill (fixedLevel);

    auto panBlock = pans.getSingleChannelBlock (1).getSubBlock (0, n);
    panBlock.fill (pan.value.load (relaxed));
    addModSlots (panBlock, pan, sCurves, noteSources, modBlock);

    float* right = pans.getChannelPointer (1);
    float* left = pans.getChannelPointer (0);
    for (size_t i = 0; i < n; ++i)
    {
        // Channel 1 carries the pan in and the right square root out, so p is read before either
        // write.
        const float p = vxdsp::clampSafe (right[i], 1.0e-8f, 1.0f);
        left[i] = sqrtTable.processSampleUnchecked (1.0f - p);
        right[i] = sqrtTable.processSampleUnchecked (p);
    }

    for (size_t i = 0; i < n; ++i)
    {
        gainRight[i] = gainLeft[i] * right[i];
        gainLeft[i] *= left[i];
        largest = juce::jmax (largest, gainLeft[i], gainRight[i]);
    }
    return largest;
}

// Same arithmetic as the fully unmodulated branch of computeMixerGains. On false, left and right
// are not written. A pan of 0.5 looks up 0.5 twice, so both gains come out identical.
bool steadyMixerGains (const vxdsp::ModulatableParam& level, const vxdsp::ModulatableParam& pan, float levelScale,
                       const vxdsp::SharedCurveTables& curves, float& left, float& right) noexcept
{
    if (level.modulated.load (relaxed) || pan.modulated.load (relaxed))
        return false;

    const float fixedLevel = curves[levelCurve].processSampleUnchecked (vxdsp::clampSafe (level.value.load (relaxed), 1.0e-8f, 1.0f))
                           * levelScale;
    const float p = vxdsp::clampSafe (pan.value.load (relaxed), 1.0e-8f, 1.0f);
    left = fixedLevel * curves[sqrtCurve].processSampleUnchecked (1.0f - p);
    right = fixedLevel * curves[sqrtCurve].processSampleUnchecked (p);
    return true;
}

void fillVibratoLfo (vxdsp::LfoPhasor& vibratoPhase, juce::dsp::AudioBlock<float>& vibratoLfo,
                     const vxdsp::SharedCurveTables& curves, const SynthGlobalData& globalData,
                     int numSamples, VibratoFill fill) noexcept
{
    // Returning here leaves the phasor where it was. The size is demanded even for
    // VibratoFill::none, because the fallback below is handed the block whatever the fill.
    if (vibratoLfo.getNumChannels() < 1 || numSamples <= 0 || (int) vibratoLfo.getNumSamples() < numSamples)
        return;

    // A negative rate runs forward at the same speed; NaN or infinity sets the target rate to 0.
    const float rate = std::abs (globalData.vibratoRateHz.load (relaxed));
    vibratoPhase.setRate (std::isfinite (rate) ? rate : 0.0f);
    if (! fillSteadyLfoPhases (vibratoPhase, fill == VibratoFill::none ? nullptr : vibratoLfo.getChannelPointer (0), numSamples))
        vxdsp::fillLfoPhaseBlock (vibratoPhase, vibratoLfo, numSamples);
    if (fill != VibratoFill::wave)
        return;

    float* lfo = vibratoLfo.getChannelPointer (0);
    const auto& sine = curves[sineCurve];
    // Replaces each phase by its sine in place; processSample, unlike the unchecked lookups above,
    // limits its input to the table's range.
    for (int i = 0; i < numSamples; ++i)
        lfo[i] = sine.processSample (lfo[i]);
}
} // namespace oscmod
