/*
 * Renders one oscillator unit of a voice to stereo, with up to maxVoices detuned copies. startNote
 * seeds the phases and snaps the smoothers; each renderBlock then computes the mixer gains, has
 * pitch produce per-sample phases, updates the pan gains, and shapes and sums the copies one by
 * one. Unit parameters are read from atomics block by block, while voiceCount, the phases and the
 * two smoothers carry over between the steps. A unit that is silent or disabled outputs zeros and
 * leaves before the pitch and wave stages.
 */
#include "engine/voice/osc/ThreeOscEngine.h"

#include "dsp/kernels/NanGuards.h"
#include "engine/voice/osc/OscKernels.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>

namespace
{
// The parameter atomics are loaded independently with no ordering between them, so one block may
// combine a new value of one parameter with an old value of another.
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float twoPi = 6.2831855f;

// A larger pulse width gives a shorter high part: threshold 0.06..0.94.
inline float mappedPulseWidth (float pw) noexcept
{
    // An input of 0.5 gives 0.5, 1 gives 0.06 and nearly 0 gives 0.94.
    return (1.0f - vxdsp::clampSafe (pw, 1.0e-8f, 1.0f)) * 0.88f + 0.06f;
}

inline float nextUnitFloat (juce::Random& r) noexcept
{
    // Keeps the draw below 1, so the scaled start phase is not asked to land on the end of its
    // range.
    const float v = r.nextFloat();
    return v >= 1.0f ? 0.9999999f : v;
}
} // namespace

ThreeOscEngine::ThreeOscEngine (OscData* oscData)
    : ThreeOscEngine (oscData, vxdsp::nextRandomSeed())
{
}

// The same seed repeats the same start phases. The pitch part gets the seed with some bits flipped
// so that the two do not start from the same value.
ThreeOscEngine::ThreeOscEngine (OscData* oscData, juce::int64 randomSeed)
    : random (randomSeed), pitch (randomSeed ^ 0x27d4eb2d), units (oscData)
{
    width.setCurrentAndTargetValue (0.0f);
    pulseWidth.setCurrentAndTargetValue (0.5f);
}

float ThreeOscEngine::unisonGain (int voices) noexcept
{
    // Counts share entries in pairs: 1 uses index 0, 2 and 3 index 1, 4 and 5 index 2, 6 and 7
    // index 3. Three voices give 0.2021 * 1.21, about 0.245. The four entries cover a maxVoices of
    // 8 at most.
    static constexpr float table[4] { 0.35f, 0.20207259f, 0.15652476f, 0.13228757f };   // 0.35 / sqrt (1, 3, 5, 7)
    const int v = juce::jlimit (1, maxVoices, voices);
    return table[(v - 1) / 2] * (v < 2 ? 1.0f : 1.21f);
}

float ThreeOscEngine::getVoiceGain (int voice, int channel) const noexcept
{
    return voiceGains[juce::jlimit (0, 7, voice)][juce::jlimit (0, 1, channel)];
}

void ThreeOscEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    pitch.prepare (spec);
    // These are step counts: at 44100 Hz the width ramp has 8 steps and the pulse width ramp 88.
    // Width takes a step per extra unison voice in updateUnisonPans, not per sample, so its real
    // duration depends on block size and voice count.
    width.reset ((int) std::floor (0.0002 * spec.sampleRate));
    width.setCurrentAndTargetValue (width.getTargetValue());
    pulseWidth.reset ((int) std::floor (0.002 * spec.sampleRate));
    pulseWidth.setCurrentAndTargetValue (pulseWidth.getTargetValue());

    prepareGainBlocks (spec.maximumBlockSize);
}

void ThreeOscEngine::startNote (const SynthGlobalData& globalData, float note, float previousNote,
                                double tuningRatio, int unitIndex) noexcept
{
    if (units == nullptr)
        return;

    unitIndex = juce::jlimit (0, 2, unitIndex);
    pitch.startNote (*units, globalData, note, previousNote, tuningRatio, unitIndex);

    const OscUnitParams& unit = units->units[unitIndex];
    // The stored count is zero-based, so 0 means one voice.
    const int count = juce::jlimit (1, maxVoices, (int) unit.unisonCount.load (relaxed) + 1);
    for (int i = 0; i < count; ++i)
    {
        const float lo = unisonPhaseRanges[i][0], hi = unisonPhaseRanges[i][1];
        phases[i] = lo + nextUnitFloat (random) * (hi - lo);
    }

    // A negative start keeps the random phase drawn above. Otherwise voice 0 alone gets the fixed
    // phase, and 1 becomes 0 because it is the same point of the cycle.
    const float start = unit.phaseStart.load (relaxed);
    if (start >= 0.0f)
    {
        const float p = vxdsp::clampSafe (start, 0.0f, 1.0f);
        phases[0] = p < 1.0f ? p : 0.0f;
    }

    // Nonzero, since renderBlock skips a voice whose increment is exactly 0.
    firstIncrements[0] = 0.0001f;
    // Both smoothers jump to the new values, so a note does not glide from the settings of the one
    // before. Modulation is left out here and enters with the targets of the first rendered block.
    width.setCurrentAndTargetValue (vxdsp::clampSafe (unit.width.value.load (relaxed), 1.0e-8f, 1.0f));
    pulseWidth.setCurrentAndTargetValue (mappedPulseWidth (unit.pulseWidth.value.load (relaxed)));
}

// Fills gainBlock, whose two channels renderBlock applies as left and right gain, and reports
// whether the result exceeds a silence threshold. It reads voiceCount, which must already be set
// for this block, and dereferences curves and sCurves, which must point to valid tables.
bool ThreeOscEngine::computeGains (const juce::dsp::AudioBlock<float>& modBlock,
                                   const juce::dsp::AudioBlock<float>& noteSources,
                                   const SynthGlobalData& globalData, int numSamples, int unitIndex) noexcept
{
    const int k = juce::jlimit (0, 2, unitIndex);
    return oscmod::computeMixerGains (gainBlock, panBlock, globalData.mixerLevels[k], globalData.mixerPans[k],
                                      unisonGain (voiceCount), *curves, *sCurves, modBlock, noteSources, numSamples)
           > 1.0e-6f;
}

bool ThreeOscEngine::vibratoStaysIdle (const SynthGlobalData& globalData, int unitIndex) const noexcept
{
    if (units == nullptr)
        return true;
    // A disabled unit does not run its vibratos.
    unitIndex = juce::jlimit (0, 2, unitIndex);
    const OscUnitParams& unit = units->units[unitIndex];
    if (! unit.enabled.load (relaxed))
        return true;
    const int voices = juce::jlimit (1, maxVoices, (int) unit.unisonCount.load (relaxed) + 1);
    return pitch.vibratoStaysIdle (globalData, unitIndex, voices);
}

// Sets the pan gains of voices 1 and up; voice 0 is left out because renderBlock puts it in both
// channels at full level.
void ThreeOscEngine::updateUnisonPans (const juce::dsp::AudioBlock<float>& modBlock,
                                       const juce::dsp::AudioBlock<float>& noteSources,
                                       int numSamples, int unitIndex) noexcept
{
    if (units == nullptr)
        return;

    const OscUnitParams& unit = units->units[juce::jlimit (0, 2, unitIndex)];
    float w = unit.width.value.load (relaxed);
    if (unit.width.modulated.load (relaxed))
        w += oscmod::modulationOf (unit.width, *sCurves, 0, modBlock, noteSources, numSamples);
    width.setTargetValue (vxdsp::clampSafe (w, 1.0e-8f, 1.0f));

    const auto& sqrtTable = (*curves)[oscmod::sqrtCurve];
    for (int i = 1; i < voiceCount; ++i)
    {
        // The smoother moves on with each voice, so while it ramps, neighbouring voices of one
        // block get slightly different widths.
        const float d = width.getNextValue();
        // Blends from the centre to the voice's own position: width 0.5 with position 1 gives
        // 0.75, so the table is read at 0.25 for left and 0.75 for right.
        const float pos = d * unisonPanPositions[i] + (1.0f - d) * 0.5f;
        voiceGains[i][0] = sqrtTable.processSample (vxdsp::clampSafe (1.0f - pos, 0.0f, 1.0f));
        voiceGains[i][1] = sqrtTable.processSample (vxdsp::clampSafe (pos, 0.0f, 1.0f));
    }
}

// phase varies per sample while dt is one value for the whole block. Only the pulse uses widths,
// and it advances the pulseWidth smoother, so the number and order of calls affect the sound.
void ThreeOscEngine::renderWave (float* out, const float* phase, float dt, int wave, float* widths,
                                 int numSamples) noexcept
{
    switch (wave)
    {
        case 0:   // saw: 0 at phase 0, rising, jump from +1 to -1 at phase 0.5
            renderSawBlock (out, phase, numSamples, dt);
            break;

        case 1:
        {
            // The ramp advances once per unison voice and block.
            if (pulseWidth.isSmoothing())
                for (int i = 0; i < numSamples; ++i)
                    widths[i] = pulseWidth.getNextValue();
            else
                juce::FloatVectorOperations::fill (widths, pulseWidth.getTargetValue(), numSamples);
            for (int i = 0; i < numSamples; ++i)
                out[i] = polyBlepPulse (phase[i], dt, widths[i]);
            break;
        }

        case 2:
            renderTriangleBlock (out, phase, numSamples, dt);
            break;

        default:   // sine: approximates sin (2 pi (p - 0.5))
            // Moves phase 0..1 to -pi..pi, so phase 0.5 is the rising zero crossing and 0.75 the
            // peak.
            for (int i = 0; i < numSamples; ++i)
                out[i] = parabolicSine ((phase[i] - 0.5f) * twoPi);
            break;
    }
}

void ThreeOscEngine::renderBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& context,
                                  juce::dsp::AudioBlock<float> monoScratch, juce::dsp::AudioBlock<float> pulseScratch,
                                  int unitIndex, bool vibratoWave) noexcept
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

    // A missing or short buffer gives silence instead of an access past its end. Eight channels
    // are required whatever the current voice count.
    const bool blocksFit = units != nullptr
                        && phaseBlock.getNumChannels() >= 8 && phaseBlock.getNumSamples() >= n
                        && incrementBlock.getNumChannels() >= 8 && incrementBlock.getNumSamples() >= n
                        && monoScratch.getNumChannels() >= 1 && monoScratch.getNumSamples() >= n
                        && pulseScratch.getNumChannels() >= 1 && pulseScratch.getNumSamples() >= n
                        && gainBlock.getNumSamples() >= n;
    if (! blocksFit)
    {
        out.clear();
        return;
    }

    unitIndex = juce::jlimit (0, 2, unitIndex);
    const OscUnitParams& unit = units->units[unitIndex];
    // Must come before computeGains, which scales by unisonGain of this count.
    voiceCount = juce::jlimit (1, maxVoices, (int) unit.unisonCount.load (relaxed) + 1);

    const bool active = computeGains (modBlock, noteSources, globalData, numSamples, unitIndex);

    // Only unit 0 fills the context's vibrato data, and it does so ahead of the early exit, so a
    // silent or disabled unit 0 still provides it. Units sharing a context therefore need unit 0
    // rendered first, with the same vibratoWave.
    if (unitIndex == 0)
        oscmod::fillVibratoLfo (vibratoPhase, vibratoLfo, *curves, globalData, numSamples,
                                vibratoWave ? oscmod::VibratoFill::wave : oscmod::VibratoFill::phases);

    // Neither the pitch stage nor the smoothers run in a skipped block, so they resume from where
    // they stood.
    if (! active || ! unit.enabled.load (relaxed))
    {
        out.clear();
        return;
    }

    // The sine table is handed on only when the vibrato block was requested as phases rather than
    // as a finished wave.
    const OscPitchContext pitchContext (context, *units, numSamples, vibratoWave ? nullptr : &(*curves)[oscmod::sineCurve]);
    pitch.renderPhases (pitchContext, phases, firstIncrements, unitIndex, voiceCount);

    updateUnisonPans (modBlock, noteSources, numSamples, unitIndex);

    // The pulse width target of the block; the ramp runs inside the unison loop.
    float pw = unit.pulseWidth.value.load (relaxed);
    if (unit.pulseWidth.modulated.load (relaxed))
        pw += oscmod::modulationOf (unit.pulseWidth, *sCurves, 0, modBlock, noteSources, numSamples);
    pulseWidth.setTargetValue (mappedPulseWidth (pw));

    // NaN is replaced before the cast because converting it to int is undefined; then 7 becomes 3,
    // the sine.
    const int wave = juce::jlimit (0, 3, (int) vxdsp::finiteOr (unit.wave.load (relaxed), 0.0f));
    float* mono = monoScratch.getChannelPointer (0);
    float* widths = pulseScratch.getChannelPointer (0);
    float* left = out.getChannelPointer (0);
    float* right = out.getChannelPointer (1);
    bool written = false;

    for (int v = 0; v < voiceCount; ++v)
    {
        // The voice's increment at the start of the block serves as its edge width throughout.
        // Exactly 0 marks a voice to leave out, and that voice does not advance the pulse width
        // ramp either.
        const float dt = firstIncrements[v];
        if (dt == 0.0f)
            continue;

        // A single voice renders straight into the left channel.
        float* waveOut = voiceCount == 1 ? left : mono;
        renderWave (waveOut, phaseBlock.getChannelPointer ((size_t) v), vxdsp::clampSafe (dt, 1.0e-7f, 0.5f), wave, widths,
                    numSamples);

        if (voiceCount == 1)
        {
            // left holds the raw wave here and right has not been written yet, so this call
            // produces both channels from left.
            applyStereoGains (left, right, gainBlock.getChannelPointer (0), gainBlock.getChannelPointer (1), 1.0f,
                              numSamples);
            return;
        }

        if (v == 0)
        {
            // Copying overwrites whatever the output held, so no clear is needed when voice 0
            // sounds.
            juce::FloatVectorOperations::copy (left, mono, numSamples);
            juce::FloatVectorOperations::copy (right, mono, numSamples);
            written = true;
        }
        else
        {
            if (! written)
            {
                // Voice 0 was skipped, so the old output content must go before the first
                // accumulating add.
                out.clear();
                written = true;
            }
            juce::FloatVectorOperations::addWithMultiply (left, mono, voiceGains[v][0], numSamples);
            juce::FloatVectorOperations::addWithMultiply (right, mono, voiceGains[v][1], numSamples);
        }
    }

    // Reached when every voice was skipped, also with a single voice; the output must not keep its
    // old content.
    if (! written)
    {
        out.clear();
        return;
    }

    // Level, pan and unison scaling vary per sample but are common to all voices, so they are
    // applied once to the sum.
    juce::FloatVectorOperations::multiply (left, gainBlock.getChannelPointer (0), numSamples);
    juce::FloatVectorOperations::multiply (right, gainBlock.getChannelPointer (1), numSamples);
}
