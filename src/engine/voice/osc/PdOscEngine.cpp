/*
 * Renders two phase-distortion oscillators at a raised sample rate and mixes each into its own
 * stereo pair. startNote sets phases and pitch; then, for each block, beginBlock works out gains,
 * vibrato, phases and break points and bends the phases into a wave inside each downsampler's
 * buffer. The pending downsamplers must run next, and endBlock then multiplies the waves by the
 * gains. The arrays filled in beginBlock, indexed by sounding order, carry the block from one
 * stage to the next, so the output and wave memory must stay valid until endBlock. renderBlock
 * runs the three stages in a row.
 */
#include "engine/voice/osc/PdOscEngine.h"

#include "dsp/kernels/NanGuards.h"
#include "dsp/kernels/PhaseBend.h"
#include "engine/voice/osc/OscIncrementView.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"
#include "dsp/phase/PhaseMath.h"
#include "dsp/phase/SteadyPhaseRamp.h"

#include <cmath>
#include <emmintrin.h>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float outputScale = 0.3f;
// Counted in calls of updateShapeTargets: the first call after a note start checks the display,
// then every fourth one.
constexpr int displayReload = 4;
} // namespace

PdOscEngine::PdOscEngine (OscData* data, int voice)
    : PdOscEngine (data, voice, vxdsp::nextRandomSeed())
{
}

// Both pitch cores derive their seeds from randomSeed with different masks, so they differ from
// each other while a given seed still repeats the same start phases.
PdOscEngine::PdOscEngine (OscData* data, int voice, juce::int64 randomSeed)
    : random (randomSeed),
      voiceIndex (voice),
      core { OscPitchCore (randomSeed ^ 0x2545f491), OscPitchCore (randomSeed ^ 0x68e31da4) },
      oscData (data)
{
    for (int i = 0; i < numOscillators; ++i)
    {
        shapeX[i].setCurrentAndTargetValue (0.5f);
        shapeY[i].setCurrentAndTargetValue (0.5f);
    }
}

void PdOscEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // A block size of 0 is raised to 1 so that the buffers below are never empty.
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    sampleRate = spec.sampleRate > 0.0 ? (float) spec.sampleRate : 44100.0f;

    stages = sampleRate <= 480000.0f ? 2 : 1;
    // Each stage halves the rate on the way down, so two stages mean a factor of 4: 48000 is
    // rendered at 192000.
    factor = 1 << stages;

    for (auto& d : phaseDownsampler)
        d.prepare (stages, (int) spec.maximumBlockSize);
    // Zeroed, and resident only once this mode renders.
    auto highRate = highRateMemory.allocateBlock (5, (size_t) factor * spec.maximumBlockSize);
    // Channels 0 and 1 are scratch for the increments and, once rendering is over, the second
    // sounding oscillator's wave. Channel 2 holds the vibrato, and 3 and 4 the ramps of the break
    // point.
    highRateScratch = highRate.getSubsetChannelBlock (0, 2);
    highRateVibrato = highRate.getSubsetChannelBlock (2, 1);

    inverseFactor = 1.0f / (float) factor;
    shapeBlock = highRate.getSubsetChannelBlock (3, 2);

    const juce::dsp::ProcessSpec coreSpec { (double) sampleRate, spec.maximumBlockSize, spec.numChannels };
    for (auto& c : core)
    {
        c.prepare (coreSpec);
        c.setOversamplingFactor ((float) factor);
    }

    // The ramps step once per high-rate sample, so the factor belongs in their length: 1.5 ms at
    // 48000 and factor 4 is about 288 steps.
    const int rampLength = (int) std::floor (0.0015 * factor * (double) sampleRate);
    for (int i = 0; i < numOscillators; ++i)
    {
        shapeX[i].reset (rampLength);
        // Any ramp under way is dropped and the break point rests at its target.
        shapeX[i].setCurrentAndTargetValue (shapeX[i].getTargetValue());
        shapeY[i].reset (rampLength);
        shapeY[i].setCurrentAndTargetValue (shapeY[i].getTargetValue());
    }

    prepareGainBlocks (spec.maximumBlockSize);
}

void PdOscEngine::setTuningRatio (double ratio) noexcept
{
    for (auto& c : core)
        c.setTuningRatio (ratio);
}

void PdOscEngine::startNote (const SynthGlobalData& globalData, float note, float previousNote, double tuningRatio) noexcept
{
    if (oscData == nullptr)
        return;

    // Makes updateShapeTargets jump to the new note's break point rather than glide there from the
    // last note's.
    firstBlock = true;
    for (int i = 0; i < numOscillators; ++i)
    {
        displayCountdown[i] = 0;
        core[i].startNote (*oscData, globalData, note, previousNote, tuningRatio, i);
    }

    for (int i = 0; i < numOscillators; ++i)
    {
        // A random start between 0.01 and 0.99 stands unless phaseStart is zero or more; a
        // negative phaseStart selects the random one. The number is drawn in both cases, so a
        // fixed phase on one oscillator does not shift the random sequence of the other.
        phase[i] = 0.01f + 0.98f * random.nextFloat();
        const float start = oscData->units[i].phaseStart.load (relaxed);
        if (start >= 0.0f)
            phase[i] = vxdsp::clampSafe (start, 0.0f, 1.0f);
        // Phase 1 is the same point as 0, and the phase is kept within [0, 1).
        if (phase[i] >= 1.0f)
            phase[i] = 0.0f;
        // A placeholder that differs from zero, because beginBlock skips an oscillator whose
        // increment is 0. The first rendered block replaces it with the real one.
        increment[i] = 0.0001f;
    }
}

bool PdOscEngine::buildOutputGains (const juce::dsp::AudioBlock<float>& modBlock,
                                    const juce::dsp::AudioBlock<float>& noteSources,
                                    const SynthGlobalData& globalData, int count, int index) noexcept
{
    const int k = juce::jlimit (0, 1, index);
    // The gains go into gainBlock, which both oscillators share, so a second call overwrites the
    // first one's result. beginBlock copies them out before it moves on.
    return oscmod::computeMixerGains (gainBlock, panBlock, globalData.mixerLevels[k], globalData.mixerPans[k], 1.0f,
                                      *curveTables, *sCurveTables, modBlock, noteSources, count)
           > 1.0e-6f;
}

void PdOscEngine::updateShapeTargets (const juce::dsp::AudioBlock<float>& modBlock,
                                      const juce::dsp::AudioBlock<float>& noteSources,
                                      const SynthGlobalData& globalData, int count, int index) noexcept
{
    if (oscData == nullptr)
        return;

    const int i = juce::jlimit (0, 1, index);
    OscUnitParams& unit = oscData->units[i];
    const vxdsp::SharedSCurveTables& s = *sCurveTables;

    // The modulation is worked out just for parameters flagged as modulated. scale fits it to the
    // parameter's span: the Y range runs from 1 to 5, so a modulation of 0.5 moves it by 4 x 0.5 =
    // 2.
    auto modulated = [&] (const vxdsp::ModulatableParam& p, float scale)
    {
        float v = p.value.load (relaxed);
        if (p.modulated.load (relaxed))
            v += scale * oscmod::modulationOf (p, s, 0, modBlock, noteSources, count);
        return v;
    };

    const float x = vxdsp::clampSafe (modulated (unit.pdX, 1.0f), 1.0e-6f, 0.999999f);
    const float y = vxdsp::clampSafe (modulated (unit.pdY, 1.0f), 0.001f, 0.999f);
    const float r = vxdsp::clampSafe (modulated (unit.pdYRange, 4.0f), 1.0f, 5.0f);

    // Keeps the break point off both ends of the cycle: x near 0 gives 0.018, 0.5 stays 0.5 and x
    // near 1 gives 0.982.
    const float xTarget = 0.018f + 0.964f * x;
    // Y may go well past 1, e.g. 0.5 with a range of 4 gives 2.
    const float yTarget = y * r;

    if (firstBlock)
    {
        shapeX[i].setCurrentAndTargetValue (xTarget);
        shapeY[i].setCurrentAndTargetValue (yTarget);
    }
    else
    {
        shapeX[i].setTargetValue (xTarget);
        shapeY[i].setTargetValue (yTarget);
    }

    if (--displayCountdown[i] <= 0)
    {
        displayCountdown[i] = displayReload;
        // The voice started last is the one that publishes its break point, so that voices
        // sounding together do not overwrite each other's display.
        if (globalData.lastStartedVoice.load (relaxed) == voiceIndex
            && (unit.pdDisplayX.load (relaxed) != x || unit.pdDisplayY.load (relaxed) != y
                || unit.pdDisplayYRange.load (relaxed) != r))
        {
            unit.pdDisplayX.store (x, relaxed);
            unit.pdDisplayY.store (y, relaxed);
            unit.pdDisplayYRange.store (r, relaxed);
            // Set after the three values and with release order, so a reader that sees the flag
            // through an acquire load also sees the values stored before it.
            oscData->pdDisplayChanged.store (true, std::memory_order_release);
        }
    }
}

float PdOscEngine::transfer (float p, float x, float y) noexcept
{
    return vxdsp::PhaseBend::sample (p, x, y);
}

void PdOscEngine::transferBlock (float* phases, const float* xs, const float* ys, int n) noexcept
{
    vxdsp::PhaseBend::process (phases, xs, ys, n);
}

void PdOscEngine::fillVibrato (juce::dsp::AudioBlock<float>& vibrato, vxdsp::LfoPhasor& vibratoPhase,
                               const SynthGlobalData& globalData, int highCount, bool wave) noexcept
{
    // The block has factor times as many samples at the high rate, so the LFO rate is divided by
    // the factor to cover the same distance per block: 5 Hz becomes 1.25 at factor 4. A negative
    // rate runs forwards, and a non-finite one stops the LFO.
    const float rate = std::abs (inverseFactor * globalData.vibratoRateHz.load (relaxed));
    vibratoPhase.setRate (std::isfinite (rate) ? rate : 0.0f);
    if (wave)
    {
        vibratoSine.fill (vibratoPhase, vibrato, highCount);
        return;
    }

    // The plain ramp from a phase in [0, 1) steps as fillLfoPhaseBlock does.
    if (! vibratoPhase.oneShot && vibratoPhase.phaseOffset == 0.0f && vxdsp::canStepWithoutFloor (vibratoPhase.phase))
    {
        // The rate smoother is advanced on a copy and written back once the increment proves
        // usable. Otherwise the general path below would start from a smoother that had already
        // taken a step.
        auto stepped = vibratoPhase.rate;
        float inc = stepped.getNextValue() * vibratoPhase.inverseSampleRate;
        if (! std::isfinite (inc))
            inc = 0.0f;
        // The ramp filler takes one constant increment for the whole block; an increment outside
        // [0, 1) goes to the general path.
        if (inc >= 0.0f && inc < 1.0f)
        {
            vibratoPhase.rate = stepped;
            vxdsp::fillSteadyPhaseRamp (vibrato.getChannelPointer (0), inc, vibratoPhase.phase, highCount);
            return;
        }
    }
    vxdsp::fillLfoPhaseBlock (vibratoPhase, vibrato, highCount);
}

void PdOscEngine::renderBlock (juce::dsp::AudioBlock<float> output1, juce::dsp::AudioBlock<float> output2,
                               juce::dsp::AudioBlock<float> sharedScratch, const OscRenderContext& context) noexcept
{
    // A scratch block with fewer than two channels is passed on as an empty one, which beginBlock
    // answers by clearing the outputs.
    beginBlock (output1, output2, sharedScratch.getNumChannels() >= 2 ? sharedScratch : juce::dsp::AudioBlock<float>(), context);
    vxdsp::PolyphaseDownsampler* pending[numOscillators] {};
    float* outs[numOscillators] {};
    const int numPending = getPendingDownsamplers (pending, outs);
    vxdsp::PolyphaseDownsampler::processSideBySide (pending, outs, numPending, pendingCount);
    endBlock();
}

int PdOscEngine::getPendingDownsamplers (vxdsp::PolyphaseDownsampler** downsamplers, float** outs) noexcept
{
    for (int j = 0; j < numSounding; ++j)
    {
        // Entry j pairs a downsampler with its wave in sounding order. When just the second
        // oscillator sounds, entry 0 is phaseDownsampler[1].
        downsamplers[j] = &phaseDownsampler[sounding[j]];
        outs[j] = waves[j];
    }
    return numSounding;
}

void PdOscEngine::beginBlock (juce::dsp::AudioBlock<float> output1, juce::dsp::AudioBlock<float> output2,
                              juce::dsp::AudioBlock<float> firstWave, const OscRenderContext& context) noexcept
{
    const auto& modBlock = context.modBlock;
    const auto& noteSources = context.noteSources;
    auto& vibratoBlock = context.vibratoBlock;
    auto& vibratoPhase = context.vibratoPhase;
    const auto& globalData = context.globalData;
    int count = context.n;

    juce::dsp::AudioBlock<float> outputs[numOscillators] { output1, output2 };
    // Cleared before any early return, so that the later stages find nothing to do after a
    // rejected block.
    numSounding = 0;
    pendingCount = 0;

    count = juce::jmin (count, (int) spec.maximumBlockSize);
    // The one-channel test on highRateVibrato fails until prepare has run, since a default block
    // has no channels.
    const bool blocksFit = count > 0 && oscData != nullptr && highRateVibrato.getNumChannels() == 1
                        && firstWave.getNumChannels() >= 1 && (int) firstWave.getNumSamples() >= count
                        && vibratoBlock.getNumChannels() >= 1 && (int) vibratoBlock.getNumSamples() >= count
                        && (int) gainBlock.getNumSamples() >= count;

    // Takes outputs of any shape: one with fewer than two channels is left alone, and a short one
    // is cleared over its own length.
    auto clearOutput = [count] (juce::dsp::AudioBlock<float>& out)
    {
        if (out.getNumChannels() >= 2 && count > 0)
            out.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) juce::jmin (count, (int) out.getNumSamples())).clear();
    };

    if (! blocksFit)
    {
        for (auto& out : outputs)
            clearOutput (out);
        firstBlock = false;
        return;
    }

    const auto n = (size_t) count;
    const int highCount = count * factor;
    auto phaseIn = firstWave.getSingleChannelBlock (0).getSubBlock (0, n);
    auto vibratoUp = highRateVibrato.getSubBlock (0, (size_t) highCount);
    bool vibratoReady = false;
    // Without a vibrato that reads it, only the LFO's phases are made.
    const bool vibratoWave = ! (core[0].vibratoStaysIdle (globalData, 0, 1) && core[1].vibratoStaysIdle (globalData, 1, 1));
    // When both vibratos are expected to rest, the LFO block holds phases, and this table lets one
    // that reads it after all still get a sine. It must be null when the block already holds the
    // wave, or the sine would be applied twice.
    const auto* lfoPhaseToWave = vibratoWave ? nullptr : &(*curveTables)[oscmod::sineCurve];

    // An oscillator that does not sound leaves its output silent.
    for (int i = 0; i < numOscillators; ++i)
    {
        auto& out = outputs[i];
        if (out.getNumChannels() < 2 || out.getNumSamples() < n)
        {
            clearOutput (out);
            continue;
        }

        // Without level or pan modulation one pair of gains serves the block.
        float steady[2] {};
        const bool steadyGains = gainBlock.getNumChannels() >= 2 && panBlock.getNumChannels() >= 2
                              && panBlock.getNumSamples() >= n
                              && oscmod::steadyMixerGains (globalData.mixerLevels[i], globalData.mixerPans[i], 1.0f,
                                                           *curveTables, steady[0], steady[1]);
        // Steady gains are judged from the pair itself, and gainBlock is then neither built nor
        // read for this oscillator.
        const bool audible = steadyGains ? juce::jmax (0.0f, steady[0], steady[1]) > 1.0e-6f
                                         : buildOutputGains (modBlock, noteSources, globalData, count, i);
        const bool on = oscData->units[i].enabled.load (relaxed) && audible;
        // Without pitch it stays silent too.
        if (! on || ! (increment[i] != 0.0f))
        {
            clearOutput (out);
            continue;
        }

        auto scratchUp = highRateScratch.getSubBlock (0, (size_t) highCount);

        // The vibrato is computed once per block at the high rate, by the
        // first oscillator that runs, so the second one never reads stale values.
        if (! vibratoReady)
        {
            fillVibrato (vibratoUp, vibratoPhase, globalData, highCount, vibratoWave);
            vibratoReady = true;
        }

        OscIncrementView increments (scratchUp, (size_t) highCount);
        // The phases are written where the downsampler takes its input, and the bending below
        // turns them into the wave in place, which saves a copy.
        float* phases = phaseDownsampler[i].getHighRateBuffer();
        const OscPitchContext pitchContext (context, *oscData, increments.block, vibratoUp, highCount, lfoPhaseToWave);
        // inverseFactor shrinks the phase step to the high rate: a step of 0.01 per output sample
        // becomes 0.0025 at factor 4.
        core[i].renderScaledPhase (pitchContext, phases, phase[i], firstIncrements, i, inverseFactor);
        // A non-finite increment is stored as 0. Since a zero increment keeps the oscillator from
        // rendering, and so from storing a new one, it then stays silent until startNote.
        increment[i] = vxdsp::finiteOr (firstIncrements[0], 0.0f);

        updateShapeTargets (modBlock, noteSources, globalData, count, i);

        // Per-sample break points are needed while either coordinate moves; the other is then
        // filled with its target. A ramp that ends inside the block simply goes on returning its
        // target.
        if (shapeX[i].isSmoothing() || shapeY[i].isSmoothing())
        {
            float* xs = shapeBlock.getChannelPointer (0);
            float* ys = shapeBlock.getChannelPointer (1);
            if (shapeX[i].isSmoothing())
                for (int k = 0; k < highCount; ++k)
                    xs[k] = shapeX[i].getNextValue();
            else
                juce::FloatVectorOperations::fill (xs, shapeX[i].getTargetValue(), highCount);
            if (shapeY[i].isSmoothing())
                for (int k = 0; k < highCount; ++k)
                    ys[k] = shapeY[i].getNextValue();
            else
                juce::FloatVectorOperations::fill (ys, shapeY[i].getTargetValue(), highCount);
            transferBlock (phases, xs, ys, highCount);
        }
        else
        {
            vxdsp::PhaseBend::process (phases, shapeX[i].getTargetValue(), shapeY[i].getTargetValue(), highCount);
        }

        // The output pair holds this oscillator's gains until its wave is
        // down, unless one pair serves the block.
        if (! steadyGains)
        {
            // The copy has to happen here, as the next oscillator may rebuild gainBlock before
            // endBlock uses these gains.
            juce::FloatVectorOperations::copy (out.getChannelPointer (0), gainBlock.getChannelPointer (0), count);
            juce::FloatVectorOperations::copy (out.getChannelPointer (1), gainBlock.getChannelPointer (1), count);
        }
        steadyGain[numSounding] = steadyGains;
        steadyGainValues[numSounding][0] = steady[0];
        steadyGainValues[numSounding][1] = steady[1];
        sounding[numSounding] = i;
        gainTargets[numSounding][0] = out.getChannelPointer (0);
        gainTargets[numSounding][1] = out.getChannelPointer (1);
        // The second wave can go into channel 1 of the high-rate scratch because no further
        // oscillator renders after it, and the downsamplers write there once beginBlock is done.
        waves[numSounding] = numSounding == 0 ? phaseIn.getChannelPointer (0) : highRateScratch.getChannelPointer (1);
        ++numSounding;
    }

    pendingCount = count;
    // From the next block on, break points glide.
    firstBlock = false;
}

void PdOscEngine::endBlock() noexcept
{
    const int count = pendingCount;

    // gain x wave, then x 0.3, in one pass.
    const __m128 scale = _mm_set1_ps (outputScale);
    for (int j = 0; j < numSounding; ++j)
    {
        float* left = gainTargets[j][0];
        float* right = gainTargets[j][1];
        const float* wave = waves[j];
        int k = 0;

        if (steadyGain[j])
        {
            const float gainLeft = steadyGainValues[j][0], gainRight = steadyGainValues[j][1];
            const __m128 l = _mm_set1_ps (gainLeft), r = _mm_set1_ps (gainRight);
            // Groups of four samples are followed by a scalar loop for the rest: a count of 10
            // takes two groups and two single samples. Both loops multiply in the same order, gain
            // by wave and then by the scale.
            for (; k + 4 <= count; k += 4)
            {
                const __m128 w = _mm_loadu_ps (wave + k);
                _mm_storeu_ps (left + k, _mm_mul_ps (_mm_mul_ps (l, w), scale));
                _mm_storeu_ps (right + k, _mm_mul_ps (_mm_mul_ps (r, w), scale));
            }
            for (; k < count; ++k)
            {
                left[k] = gainLeft * wave[k] * outputScale;
                right[k] = gainRight * wave[k] * outputScale;
            }
            continue;
        }

        // Here the output pair still holds the gains, and each sample is read before the result
        // replaces it. Running this twice on one block would take finished audio for gains.
        for (; k + 4 <= count; k += 4)
        {
            const __m128 w = _mm_loadu_ps (wave + k);
            _mm_storeu_ps (left + k, _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (left + k), w), scale));
            _mm_storeu_ps (right + k, _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (right + k), w), scale));
        }
        for (; k < count; ++k)
        {
            left[k] = left[k] * wave[k] * outputScale;
            right[k] = right[k] * wave[k] * outputScale;
        }
    }

    // With the counts back at zero, a repeated endBlock changes nothing.
    numSounding = 0;
    pendingCount = 0;
}
