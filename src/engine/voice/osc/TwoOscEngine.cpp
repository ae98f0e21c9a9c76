/*
 * Renders one unit of a voice per call: the pitch core writes phases or increments, a wave kernel
 * turns them into a mono wave in the left channel, and the mixer gains carry it to both channels.
 * Unit 0 has to come first in a block, because it fills the vibrato block for the units after it
 * and leaves its phases and increments in channels 1 and 2 of the increment block for a synced
 * unit 1. prepare() sets the ramp lengths and gain storage, and startNote() sets phase, width and
 * morph before a note's first block.
 */
#include "engine/voice/osc/TwoOscEngine.h"

#include "engine/voice/osc/OscKernels.h"
#include "dsp/kernels/NanGuards.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float outputScale = 0.3f;

// Squeezes 0..1 into 0.1..0.9, so neither part of the pulse shrinks below a tenth of the cycle: 0
// gives 0.1, 0.5 stays 0.5 and 1 gives 0.9.
inline float mappedPulseWidth (float pw) noexcept
{
    return vxdsp::clampSafe (pw, 1.0e-8f, 1.0f) * 0.8f + 0.1f;
}
} // namespace

TwoOscEngine::TwoOscEngine (OscData* oscData)
    : TwoOscEngine (oscData, vxdsp::nextRandomSeed())
{
}

// The pitch core's seed is derived from the same number, so one seed repeats the whole engine
// while the two do not start from equal seeds.
TwoOscEngine::TwoOscEngine (OscData* oscData, juce::int64 randomSeed)
    : random (randomSeed), pitch (randomSeed ^ 0x5bd1e995), units (oscData)
{
    pulseWidth.setCurrentAndTargetValue (0.5f);
    waveMorph.setCurrentAndTargetValue (0.5f);
}

void TwoOscEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    pitch.prepare (spec);
    // Width ramps last 2 ms and morph ramps 8 ms, which is 96 and 384 samples at 48000 Hz. Setting
    // the current value to the target ends a ramp that was still under way.
    pulseWidth.reset ((int) std::floor (0.002 * spec.sampleRate));
    pulseWidth.setCurrentAndTargetValue (pulseWidth.getTargetValue());
    waveMorph.reset ((int) std::floor (0.008 * spec.sampleRate));
    waveMorph.setCurrentAndTargetValue (waveMorph.getTargetValue());

    prepareGainBlocks (spec.maximumBlockSize);
}

void TwoOscEngine::startNote (const SynthGlobalData& globalData, float note, float previousNote,
                              double tuningRatio, int unitIndex) noexcept
{
    if (units == nullptr)
        return;

    unitIndex = juce::jlimit (0, 2, unitIndex);
    pitch.startNote (*units, globalData, note, previousNote, tuningRatio, unitIndex);

    const OscUnitParams& unit = units->units[unitIndex];
    // Drawn even when a fixed start replaces it, so a note takes one value from this generator
    // whatever the setting.
    phase = random.nextFloat();
    if (phase >= 1.0f)
        phase = 0.9999999f;
    // A negative start keeps the random phase. 0.25 begins a quarter of a cycle in, and 1 is the
    // same point as 0, so it is wrapped to 0 below.
    const float start = unit.phaseStart.load (relaxed);
    if (start >= 0.0f)
        phase = vxdsp::clampSafe (start, 0.0f, 1.0f);
    if (phase >= 1.0f)
        phase = 0.0f;

    firstIncrement = 0.0001f;

    const float pw = mappedPulseWidth (unit.pulseWidth.value.load (relaxed));
    morph.reset (phase, pw);
    // Both ramps jump to the new note's values, so it does not open with a glide from where the
    // last note left them.
    pulseWidth.setCurrentAndTargetValue (pw);
    waveMorph.setCurrentAndTargetValue (vxdsp::clampSafe (unit.waveMorph.value.load (relaxed), 1.0e-8f, 1.0f));
}

bool TwoOscEngine::vibratoStaysIdle (const SynthGlobalData& globalData, int unitIndex) const noexcept
{
    // The sub and a disabled unit do not run their vibrato.
    unitIndex = juce::jlimit (0, 2, unitIndex);
    if (units == nullptr || unitIndex == 2 || ! units->units[unitIndex].enabled.load (relaxed))
        return true;
    return pitch.vibratoStaysIdle (globalData, unitIndex, 1);
}

// renderBlock() comes here only when steadyMixerGains() has no single pair for the block; the
// result is left in gainBlock.
void TwoOscEngine::computeGains (const juce::dsp::AudioBlock<float>& modBlock,
                                 const juce::dsp::AudioBlock<float>& noteSources,
                                 const SynthGlobalData& globalData, int numSamples, int unitIndex) noexcept
{
    const int k = juce::jlimit (0, 2, unitIndex);
    oscmod::computeMixerGains (gainBlock, panBlock, globalData.mixerLevels[k], globalData.mixerPans[k], 1.0f, *curves,
                               *sCurves, modBlock, noteSources, numSamples);
}

void TwoOscEngine::renderBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& context,
                                juce::dsp::AudioBlock<float> pulseScratch, int unitIndex, bool sync, bool isSub,
                                bool vibratoWave, bool publishForSync, bool underAmpEnvelope) noexcept
{
    auto& phaseBlock = context.phaseBlock;
    auto& incrementBlock = context.incrementBlock;
    const auto& modBlock = context.modBlock;
    const auto& noteSources = context.noteSources;
    auto& vibratoLfo = context.vibratoBlock;
    auto& vibratoPhase = context.vibratoPhase;
    const auto& globalData = context.globalData;
    int numSamples = context.n;

    numSamples = juce::jmin (numSamples, (int) output.getNumSamples());
    if (numSamples <= 0 || output.getNumChannels() < 2)
        return;

    const auto n = (size_t) numSamples;
    auto out = output.getSubsetChannelBlock (0, 2).getSubBlock (0, n);

    // The sizes are checked before anything is written. A block that does not fit is cleared,
    // since the output would otherwise keep its old contents.
    const bool blocksFit = units != nullptr
                        && phaseBlock.getNumChannels() >= 8 && phaseBlock.getNumSamples() >= n
                        && incrementBlock.getNumChannels() >= 8 && incrementBlock.getNumSamples() >= n
                        && pulseScratch.getNumChannels() >= 1 && pulseScratch.getNumSamples() >= n
                        && gainBlock.getNumSamples() >= n;
    if (! blocksFit)
    {
        out.clear();
        return;
    }

    unitIndex = juce::jlimit (0, 2, unitIndex);
    const vxdsp::SharedSCurveTables& s = *sCurves;

    // Comes before the enabled check, because units 1 and 2 still need this LFO block while unit 0
    // is switched off.
    if (unitIndex == 0)
        oscmod::fillVibratoLfo (vibratoPhase, vibratoLfo, *curves, globalData, numSamples,
                                vibratoWave ? oscmod::VibratoFill::wave : oscmod::VibratoFill::phases);
    // Null means the block already holds wave values; otherwise this table turns the phases into
    // the sine where a unit reads them.
    const auto* lfoPhaseToWave = vibratoWave ? nullptr : &(*curves)[oscmod::sineCurve];

    const OscUnitParams& unit = units->units[unitIndex];
    // Unit 2 does not consult its enabled flag, so whether the sub runs is up to the caller.
    const bool enabled = unitIndex == 2 || unit.enabled.load (relaxed);
    if (! enabled)
    {
        out.clear();
        // A disabled first oscillator publishes no wraps, so a synced second
        // oscillator runs free instead of following stale values.
        if (unitIndex == 0)
        {
            juce::FloatVectorOperations::clear (incrementBlock.getChannelPointer (1), numSamples);
            juce::FloatVectorOperations::clear (incrementBlock.getChannelPointer (2), numSamples);
        }
        return;
    }

    const OscPitchContext pitchContext (context, *units, numSamples, lfoPhaseToWave);
    // A synced unit gets increments only, because its phase depends on the master's wraps and is
    // worked out sample by sample further down. The other cases get finished phases, continued
    // from the phase member.
    if (sync && ! isSub)
        pitch.renderIncrements (pitchContext, firstIncrements, unitIndex);
    else
        pitch.renderPhases (pitchContext, &phase, firstIncrements, unitIndex, 1,
                            isSub ? OscPitchCore::PitchSource::subOfMaster : OscPitchCore::PitchSource::unit,
                            unitIndex == 0 && publishForSync);
    firstIncrement = firstIncrements[0];

    // Set before the silent exit below, so the morph target follows its control even in a block
    // without pitch.
    const float morphTarget = unit.waveMorph.value.load (relaxed)
                            + oscmod::modulationOf (unit.waveMorph, s, 0, modBlock, noteSources, numSamples);
    waveMorph.setTargetValue (vxdsp::clampSafe (morphTarget, 1.0e-8f, 1.0f));

    // No pitch (or no finite pitch): silence rather than whatever the block held.
    if (! (firstIncrement > 0.0f) || ! std::isfinite (firstIncrement))
    {
        // NaN ends up here too, since NaN > 0 is false; infinity is caught by the second test.
        out.clear();
        return;
    }

    float* left = out.getChannelPointer (0);
    float* right = out.getChannelPointer (1);

    if (isSub)
    {
        // One increment stands for the whole block here. The sub has no pulse width, so that ramp
        // is left alone.
        renderSubWave (left, phaseBlock.getChannelPointer (0), numSamples, firstIncrement,
                       globalData.subWave.load (relaxed));
    }
    else
    {
        float pw = unit.pulseWidth.value.load (relaxed);
        if (unit.pulseWidth.modulated.load (relaxed))
            pw += oscmod::modulationOf (unit.pulseWidth, s, 0, modBlock, noteSources, numSamples);
        pulseWidth.setTargetValue (mappedPulseWidth (pw));

        const float* increments = incrementBlock.getChannelPointer (0);
        // Asked after both targets are set, because a new target is what starts a ramp.
        const bool steady = ! pulseWidth.isSmoothing() && ! waveMorph.isSmoothing();

        if (steady && ! sync)
        {
            morph.renderSteadyBlock (left, phaseBlock.getChannelPointer (0), increments, waveMorph.getTargetValue(),
                                     pulseWidth.getTargetValue(), numSamples);
        }
        else
        {
            // A synced unit comes here even when nothing moves; the widths are then one repeated
            // value and the morph ramp returns its target for each sample.
            float* widths = pulseScratch.getChannelPointer (0);
            if (pulseWidth.isSmoothing())
                for (size_t i = 0; i < n; ++i)
                    widths[i] = pulseWidth.getNextValue();
            else
                juce::FloatVectorOperations::fill (widths, pulseWidth.getTargetValue(), numSamples);

            // The right channel holds the morph ramp until the gains fill it.
            float* morphs = right;
            for (size_t i = 0; i < n; ++i)
                morphs[i] = waveMorph.getNextValue();

            if (sync)
            {
                // Left here by unit 0 earlier in the same block, which therefore must have been
                // rendered with publishForSync.
                const float* masterPhase = incrementBlock.getChannelPointer (1);
                const float* masterIncrement = incrementBlock.getChannelPointer (2);
                for (size_t i = 0; i < n; ++i)
                    left[i] = morph.renderSyncedSample (phase, increments[i], masterPhase[i], masterIncrement[i],
                                                        morphs[i], widths[i]);
            }
            else
            {
                morph.renderBlock (left, phaseBlock.getChannelPointer (0), increments, morphs, widths, numSamples);
            }
        }
    }

    // The gains only for a unit that sounds; one pair serves a block without
    // level or pan modulation.
    const float* envelope = underAmpEnvelope && context.ampEnvelope.getNumChannels() >= 1
                                && context.ampEnvelope.getNumSamples() >= n
                                ? context.ampEnvelope.getChannelPointer (0)
                                : nullptr;
    float steadyLeft = 0.0f, steadyRight = 0.0f;
    if (oscmod::steadyMixerGains (globalData.mixerLevels[unitIndex], globalData.mixerPans[unitIndex], 1.0f, *curves,
                                  steadyLeft, steadyRight))
    {
        if (envelope != nullptr)
            applyStereoGains (left, right, steadyLeft, steadyRight, outputScale, envelope, numSamples);
        else
            applyStereoGains (left, right, steadyLeft, steadyRight, outputScale, numSamples);
        return;
    }

    computeGains (modBlock, noteSources, globalData, numSamples, unitIndex);
    applyStereoGains (left, right, gainBlock.getChannelPointer (0), gainBlock.getChannelPointer (1), outputScale,
                      numSamples);
    if (envelope != nullptr)
    {
        // The steady path passes the envelope to applyStereoGains(); here it is a second pass, so
        // both paths give wave x gain x 0.3 x envelope.
        juce::FloatVectorOperations::multiply (left, envelope, numSamples);
        juce::FloatVectorOperations::multiply (right, envelope, numSamples);
    }
}
