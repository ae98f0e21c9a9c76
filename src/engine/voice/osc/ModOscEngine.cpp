#include "engine/voice/osc/ModOscEngine.h"

#include "dsp/kernels/NanGuards.h"
#include "engine/voice/osc/OscKernels.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float outputScale = 0.3f;
constexpr int displayInterval = 4;

// The raw wave in left times the gains and 0.3 into left and right; rawCopy,
// when given, keeps the raw wave. Steady gains are the first sample's.
template <bool steady>
void scaleOutput (float* left, float* right, float* rawCopy, const float* gainLeft, const float* gainRight,
                  int n) noexcept
{
    const float steadyLeft = gainLeft[0], steadyRight = gainRight[0];
    if (rawCopy != nullptr)
    {
        for (int i = 0; i < n; ++i)
        {
            const float x = left[i];
            rawCopy[i] = x;
            left[i] = x * (steady ? steadyLeft : gainLeft[i]) * outputScale;
            right[i] = x * (steady ? steadyRight : gainRight[i]) * outputScale;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const float x = left[i];
        left[i] = x * (steady ? steadyLeft : gainLeft[i]) * outputScale;
        right[i] = x * (steady ? steadyRight : gainRight[i]) * outputScale;
    }
}

inline float mappedPulseWidth (float pw) noexcept
{
    return 0.8f * vxdsp::clampSafe (pw, 1.0e-8f, 1.0f) + 0.1f;
}

float syncRatioOf (float x) noexcept
{
    const float xs = 0.9f * x + 0.05f;
    const float r = (std::log (xs / vxdsp::clampSafe (1.0f - xs, 1.0e-8f, 1.0f)) * 0.25f + 0.5f) * 7.875f + 0.125f;
    return vxdsp::clampSafe (r, 0.125f, 8.0f);
}

// Carrier increment of "Ring Pitch": notes 16 up to 16 + span of the
// equal-tempered scale, independent of the played note.
void buildRingPitchTable (juce::dsp::LookupTableTransform<float>& table, float span, double rate)
{
    const float inverseRate = (float) (1.0 / rate);
    table.initialise ([span, inverseRate] (float x)
                      { return 440.0f * std::pow (2.0f, (std::floor (span * x + 16.0f) - 69.0f) / 12.0f) * inverseRate; },
                      0.0f, 1.0f, 128);
}

// Built once and shared by every engine.
const juce::dsp::LookupTableTransform<float>& sharedSyncRatioTable()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return syncRatioOf (x); }, 0.0f, 1.0f, 128);
    return table;
}
} // namespace

void ModOscEngine::ControlSmoother::setup (float rate, float hz) noexcept
{
    sampleRate = std::isfinite (rate) ? juce::jmax (1000.0f, rate) : 1000.0f;
    samplePeriod = 1.0f / sampleRate;
    cutoff = hz;
    const float g = std::tan (juce::MathConstants<float>::pi * cutoff / sampleRate);
    coefficient = g / (1.0f + g);
}

ModOscEngine::ModOscEngine (OscData* data, int voice)
    : ModOscEngine (data, voice, vxdsp::nextRandomSeed())
{
}

ModOscEngine::ModOscEngine (OscData* data, int voice, juce::int64 randomSeed)
    : random (randomSeed), voiceIndex (voice), syncRatioTable (sharedSyncRatioTable()),
      core (randomSeed ^ 0x2545f491), oscData (data)
{
    buildRingPitchTable (ringPitchTable, 119.0f, 44100.0);
    controlSmoother.setup (1000.0f, 10.0f);
    pwSmoother.setCurrentAndTargetValue (0.5f);
    edgeSmoother.setCurrentAndTargetValue (1.0f);
    fadeLeft.setCurrentAndTargetValue (1.0f);
    fadeRight.setCurrentAndTargetValue (1.0f);
}

void ModOscEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    buildRingPitchTable (ringPitchTable, 114.0f, sampleRate);
    kernel.prepare (sampleRate);
    controlSmoother.setup ((float) sampleRate, 15.0f);
    core.prepare (spec);

    auto resetRamp = [this] (auto& ramp, double seconds)
    {
        ramp.reset ((int) std::floor (sampleRate * seconds));
        ramp.setCurrentAndTargetValue (ramp.getTargetValue());
    };
    resetRamp (pwSmoother, 0.002);
    resetRamp (edgeSmoother, 0.01);
    resetRamp (fadeLeft, 0.006);
    resetRamp (fadeRight, 0.006);

    prepareGainBlocks (spec.maximumBlockSize);
}

void ModOscEngine::startNote (const SynthGlobalData& globalData, float note, float previousNote,
                              double tuningRatio, int index) noexcept
{
    if (oscData == nullptr)
        return;

    index = juce::jlimit (0, 2, index);
    displayCountdown = 0;
    for (auto& h : holdStates)
        h = 0.0f;

    core.startNote (*oscData, globalData, note, previousNote, tuningRatio, index);

    const OscUnitParams& unit = oscData->units[index];
    float start = random.nextFloat();
    const float phaseStart = unit.phaseStart.load (relaxed);
    if (phaseStart >= 0.0f)
        start = vxdsp::clampSafe (phaseStart, 0.0f, 1.0f);
    if (! (start < 1.0f))
        start = 0.0f;

    phase = start;
    slavePhase = start;
    reportedIncrement = 0.0001f;

    const float pw = mappedPulseWidth (unit.pulseWidth.value.load (relaxed));
    kernel.reset (start, pw);
    edgeSmoother.setCurrentAndTargetValue (vxdsp::clampSafe (unit.edge.value.load (relaxed), 0.0f, 1.0f));
    pwSmoother.setCurrentAndTargetValue (pw);
    fadeLeft.setCurrentAndTargetValue (1.0f);
    fadeRight.setCurrentAndTargetValue (1.0f);
    firstBlock = true;
}

bool ModOscEngine::buildOutputGains (const juce::dsp::AudioBlock<float>& modBlock,
                                     const juce::dsp::AudioBlock<float>& noteSources,
                                     const SynthGlobalData& globalData, int numSamples, int index) noexcept
{
    const int k = juce::jlimit (0, 2, index);
    const auto& level = globalData.mixerLevels[k];
    const auto& pan = globalData.mixerPans[k];
    steadyGains = ! level.modulated.load (relaxed) && ! pan.modulated.load (relaxed);
    return oscmod::computeMixerGains (gainBlock, panBlock, level, pan, 1.0f, *curveTables, *sCurveTables, modBlock,
                                      noteSources, steadyGains ? juce::jmin (1, numSamples) : numSamples)
           > 1.0e-6f;
}

void ModOscEngine::buildControlBlock (float* block, const juce::dsp::AudioBlock<float>& modBlock,
                                      const juce::dsp::AudioBlock<float>& noteSources,
                                      const SynthGlobalData& globalData, int numSamples, float& holdState,
                                      bool useCtrl2, float scale, int depthCurve, bool smooth) noexcept
{
    const vxdsp::ModulatableParam& control = useCtrl2 ? globalData.modOscControl2 : globalData.modOscControl;
    juce::FloatVectorOperations::fill (block, scale * vxdsp::clampSafe (control.value.load (relaxed), 0.0f, 1.0f),
                                       numSamples);

    if (control.modulated.load (relaxed))
    {
        float* channels[] { block };
        juce::dsp::AudioBlock<float> view (channels, 1, (size_t) numSamples);
        oscmod::addModSlots (view, control, *sCurveTables, noteSources, modBlock, depthCurve);
        for (int i = 0; i < numSamples; ++i)
            block[i] = vxdsp::clampSafe (block[i], 1.0e-8f, scale);
    }

    if (smooth)
    {
        const float g = controlSmoother.coefficient;
        float s = std::isfinite (holdState) ? holdState : 0.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            const float v = (block[i] - s) * g;
            block[i] = s + v;
            s += 2.0f * v;
        }
        holdState = std::abs (s) <= 1.0e-8f ? 0.0f : s;
    }
}

float ModOscEngine::nextEdge() noexcept
{
    return vxdsp::clampSafe (edgeSmoother.getNextValue(), 0.0f, 1.0f);
}

//==============================================================================
void ModOscEngine::renderPlain (float* out, const float* phases, const float* increments, const float* widths,
                                int n) noexcept
{
    // Chunks of edges while the edge glides, then one constant edge for the rest.
    constexpr int chunk = 64;
    float edges[chunk];
    for (int i = 0; i < n;)
    {
        const bool gliding = edgeSmoother.isSmoothing();
        const int m = gliding ? juce::jmin (chunk, n - i) : n - i;
        const float* e = nullptr;
        float edge = 0.0f;
        if (gliding)
        {
            for (int k = 0; k < m; ++k)
                edges[k] = nextEdge();
            e = edges;
        }
        else
        {
            edge = nextEdge();
        }

        switch (waveType)
        {
            case 0: kernel.plainSawBlock (out + i, phases + i, increments + i, e, edge, m); break;
            case 1: kernel.plainPulseBlock (out + i, phases + i, increments + i, e, edge, widths + i, m); break;
            default: kernel.plainTriangleBlock (out + i, phases + i, increments + i, e, edge, m); break;
        }
        i += m;
    }
}

void ModOscEngine::renderFamily (ModOscKernel::Family family, float* out, const float* a, const float* b,
                                 const float* c, const float* d, const float* widths, int n) noexcept
{
    // Chunks of edges while the edge glides, then one constant edge for the rest.
    constexpr int chunk = 64;
    float edges[chunk];
    for (int i = 0; i < n;)
    {
        const bool gliding = edgeSmoother.isSmoothing();
        const int m = gliding ? juce::jmin (chunk, n - i) : n - i;
        float edge = 0.0f;
        if (gliding)
            for (int k = 0; k < m; ++k)
                edges[k] = nextEdge();
        else
            edge = nextEdge();

        auto at = [i] (const float* x) { return x != nullptr ? x + i : nullptr; };
        kernel.renderFamilyBlock (family, waveType, out + i, at (a), at (b), at (c), at (d), widths + i, slavePhase,
                                  gliding ? edges : nullptr, edge, m);
        i += m;
    }
}

//==============================================================================
void ModOscEngine::renderInteraction (float* out, int mode, const juce::dsp::AudioBlock<float>& phaseBlock,
                                      const juce::dsp::AudioBlock<float>& modBlock,
                                      const juce::dsp::AudioBlock<float>& noteSources,
                                      juce::dsp::AudioBlock<float>& scratch, float* widths,
                                      const float* wave1, const SynthGlobalData& globalData,
                                      int numSamples) noexcept
{
    const float* phases = phaseBlock.getChannelPointer (0);
    const float* increments = scratch.getChannelPointer (0);
    float* masterPhases = scratch.getChannelPointer (1);
    const float* masterIncrements = scratch.getChannelPointer (2);
    float* feedback = scratch.getChannelPointer (3);
    float* control = scratch.getChannelPointer (4);
    const bool switchOn = globalData.modOscSyncMode.load (relaxed) != 0;
    const bool punch = globalData.modOscFmPunch.load (relaxed);

    if (firstBlock)
    {
        const float plainControl = vxdsp::clampSafe (globalData.modOscControl.value.load (relaxed), 0.0f, 1.0f);
        for (auto& h : holdStates)
            h = plainControl;
        if (mode == modeFeedbackFm)
            holdStates[0] = vxdsp::clampSafe (globalData.modOscControl2.value.load (relaxed), 0.0f, 1.0f);
    }

    auto control1 = [&] (float& hold, int curve, bool smooth)
    {
        buildControlBlock (control, modBlock, noteSources, globalData, numSamples, hold, false, 1.0f, curve, smooth);
    };

    switch (mode)
    {
        case modeSync:
            if (! switchOn)
            {
                renderFamily (ModOscKernel::Family::hardSync, out, increments, masterPhases, masterIncrements, nullptr,
                              widths, numSamples);
                return;
            }
            control1 (holdStates[0], 0, true);
            for (int i = 0; i < numSamples; ++i)
                control[i] = syncRatioTable.processSample (control[i]);
            renderFamily (ModOscKernel::Family::pitchSync, out, phases, increments, control, nullptr, widths, numSamples);
            return;

        case modeRing:
            if (switchOn)
            {
                control1 (holdStates[2], 0, true);
                for (int i = 0; i < numSamples; ++i)
                    control[i] = ringPitchTable.processSample (control[i]);
                renderFamily (ModOscKernel::Family::ring, out, phases, increments, control, nullptr, widths, numSamples);
                return;
            }
            control1 (holdStates[1], 0, true);
            renderPlain (out, phases, increments, widths, numSamples);
            // Soft-limited ring product of osc 1 and osc 2, mixed by the depth.
            for (int i = 0; i < numSamples; ++i)
            {
                const float product = wave1[i] * out[i] * 4.0f;
                const float depth = control[i];
                out[i] = product / (std::abs (product) + 1.0f) * depth + (1.0f - depth) * out[i];
            }
            return;

        case modeFm:
            control1 (holdStates[3], 0, ! punch);
            for (int i = 0; i < numSamples; ++i)
                control[i] = 20.0f * control[i] * control[i];
            if (globalData.modOscFmOption.load (relaxed) == 0)
            {
                renderFamily (ModOscKernel::Family::fmSine, out, increments, masterPhases, masterIncrements, control, widths,
                              numSamples);
                return;
            }
            juce::FloatVectorOperations::copy (masterPhases, wave1, numSamples);
            renderFamily (ModOscKernel::Family::fmWave, out, increments, masterPhases, masterIncrements, control, widths,
                          numSamples);
            return;

        case modeFeedbackFm:
            buildControlBlock (feedback, modBlock, noteSources, globalData, numSamples, holdStates[0], true, 1.0f, 1,
                               true);
            for (int i = 0; i < numSamples; ++i)
                feedback[i] = 0.85f * feedback[i] * feedback[i];
            control1 (holdStates[3], 1, ! punch);
            for (int i = 0; i < numSamples; ++i)
            {
                const float c2 = control[i] * control[i];
                control[i] = 15.0f * c2 * c2;
            }
            renderFamily (ModOscKernel::Family::fbFm, out, increments, masterIncrements, feedback, control, widths,
                          numSamples);
            return;

        default:
            renderPlain (out, phases, increments, widths, numSamples);
            return;
    }
}

void ModOscEngine::updateDisplay (const SynthGlobalData& globalData, int index) noexcept
{
    if (--displayCountdown >= 1)
        return;
    displayCountdown = displayInterval;

    if (globalData.lastStartedVoice.load (relaxed) != voiceIndex)
        return;

    OscUnitParams& unit = oscData->units[index];
    const float shape = pwSmoother.getTargetValue();
    const float edge = edgeSmoother.getTargetValue();
    if (unit.displayWave.load (relaxed) != waveType || unit.displayShape.load (relaxed) != shape
        || unit.displayEdge.load (relaxed) != edge)
    {
        unit.displayWave.store (waveType, relaxed);
        unit.displayShape.store (shape, relaxed);
        unit.displayEdge.store (edge, relaxed);
        unit.displayChanged.store (true, std::memory_order_release);
    }
}

void ModOscEngine::writeOutput (float* left, float* right, float* rawCopy, int n) noexcept
{
    const float* gainLeft = gainBlock.getChannelPointer (0);
    const float* gainRight = gainBlock.getChannelPointer (1);

    if (fadeLeft.isSmoothing() || fadeRight.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const float x = left[i];
            const int g = steadyGains ? 0 : i;
            if (rawCopy != nullptr)
                rawCopy[i] = x;
            left[i] = x * gainLeft[g] * outputScale * fadeLeft.getNextValue();
            right[i] = x * gainRight[g] * outputScale * fadeRight.getNextValue();
        }
        return;
    }

    if (steadyGains)
        scaleOutput<true> (left, right, rawCopy, gainLeft, gainRight, n);
    else
        scaleOutput<false> (left, right, rawCopy, gainLeft, gainRight, n);
}

void ModOscEngine::renderBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& context,
                                juce::dsp::AudioBlock<float> pulseWidthBlock, juce::dsp::AudioBlock<float> wave1,
                                int index, bool syncCapable, bool isSub) noexcept
{
    auto& phaseBlock = context.phaseBlock;
    auto& scratch = context.incrementBlock;
    const auto& modBlock = context.modBlock;
    const auto& noteSources = context.noteSources;
    auto& vibratoLfo = context.vibratoBlock;
    auto& vibratoPhase = context.vibratoPhase;
    const auto& globalData = context.globalData;
    int numSamples = context.n;

    numSamples = juce::jmin (numSamples, (int) output.getNumSamples());
    if (numSamples <= 0 || output.getNumChannels() < 2)
    {
        firstBlock = false;
        return;
    }

    const auto n = (size_t) numSamples;
    auto out = output.getSubsetChannelBlock (0, 2).getSubBlock (0, n);

    const bool blocksFit = oscData != nullptr
                        && phaseBlock.getNumChannels() >= 8 && phaseBlock.getNumSamples() >= n
                        && scratch.getNumChannels() >= 8 && scratch.getNumSamples() >= n
                        && pulseWidthBlock.getNumChannels() >= 1 && pulseWidthBlock.getNumSamples() >= n
                        && wave1.getNumChannels() >= 1 && wave1.getNumSamples() >= n
                        && gainBlock.getNumSamples() >= n;
    if (! blocksFit)
    {
        out.clear();
        firstBlock = false;
        return;
    }

    index = juce::jlimit (0, 2, index);
    isSub = isSub || index == 2;

    buildOutputGains (modBlock, noteSources, globalData, numSamples, index);

    if (index == 0)
        oscmod::fillVibratoLfo (vibratoPhase, vibratoLfo, *curveTables, globalData, numSamples);

    const OscUnitParams& unit = oscData->units[index];
    if (! isSub && ! unit.enabled.load (relaxed))
    {
        out.clear();
        // A silent osc 1 leaves osc 2 nothing to follow: no wraps, no phase, no wave.
        if (index == 0)
        {
            juce::FloatVectorOperations::clear (scratch.getChannelPointer (1), numSamples);
            juce::FloatVectorOperations::clear (scratch.getChannelPointer (2), numSamples);
            juce::FloatVectorOperations::clear (wave1.getChannelPointer (0), numSamples);
        }
        firstBlock = false;
        return;
    }

    const int mode = (index == 1 && syncCapable) ? juce::jlimit (0, 4, (int) globalData.modOscMode.load (relaxed))
                                                 : (int) modePlain;
    const bool switchOn = globalData.modOscSyncMode.load (relaxed) != 0;

    const OscPitchContext pitchContext (context, *oscData, numSamples);
    if (mode == modeSync && ! switchOn)
        core.renderIncrements (pitchContext, firstIncrements, index);
    else
        core.renderPhases (pitchContext, &phase, firstIncrements, index, 1, OscPitchCore::PitchSource::unit,
                           index == 0);
    reportedIncrement = firstIncrements[0];

    const auto& s = *sCurveTables;
    float edge = unit.edge.value.load (relaxed);
    if (unit.edge.modulated.load (relaxed))
        edge = vxdsp::clampSafe (edge + oscmod::modulationOf (unit.edge, s, 0, modBlock, noteSources, numSamples), 1.0e-8f, 1.0f);
    edgeSmoother.setTargetValue (vxdsp::clampSafe (edge, 0.0f, 1.0f));

    float* left = out.getChannelPointer (0);
    float* right = out.getChannelPointer (1);

    // No pitch (or no finite pitch): silence rather than whatever the block held.
    if (! (reportedIncrement > 0.0f) || ! std::isfinite (reportedIncrement))
    {
        juce::FloatVectorOperations::clear (left, numSamples);
        writeOutput (left, right, index == 0 ? wave1.getChannelPointer (0) : nullptr, numSamples);
    }
    else if (isSub)
    {
        renderSubWave (left, phaseBlock.getChannelPointer (0), numSamples, reportedIncrement,
                       globalData.subWave.load (relaxed));
        writeOutput (left, right, nullptr, numSamples);
    }
    else
    {
        const int wave = juce::jlimit (0, 2, (int) vxdsp::finiteOr (unit.wave2.load (relaxed), 0.0f));
        if (wave != waveType)
        {
            waveType = wave;
            fadeLeft.setCurrentAndTargetValue (0.0f);
            fadeRight.setCurrentAndTargetValue (0.0f);
            kernel.reset (0.0f, 0.5f);
            for (auto& h : holdStates)
                h = 0.0f;
        }
        if (fadeLeft.getTargetValue() == 0.0f && ! fadeLeft.isSmoothing())
        {
            fadeLeft.setTargetValue (1.0f);
            fadeRight.setTargetValue (1.0f);
        }

        float* widths = pulseWidthBlock.getChannelPointer (0);
        if (waveType == 1)
        {
            float pw = unit.pulseWidth.value.load (relaxed);
            if (unit.pulseWidth.modulated.load (relaxed))
                pw += oscmod::modulationOf (unit.pulseWidth, s, 0, modBlock, noteSources, numSamples);
            pwSmoother.setTargetValue (mappedPulseWidth (pw));
            if (pwSmoother.isSmoothing())
                for (size_t i = 0; i < n; ++i)
                    widths[i] = pwSmoother.getNextValue();
            else
                juce::FloatVectorOperations::fill (widths, pwSmoother.getTargetValue(), numSamples);
        }

        renderInteraction (left, mode, phaseBlock, modBlock, noteSources, scratch, widths,
                           wave1.getChannelPointer (0), globalData, numSamples);

        // Osc 1's raw wave goes to osc 2 on the way out.
        writeOutput (left, right, index == 0 ? wave1.getChannelPointer (0) : nullptr, numSamples);
        updateDisplay (globalData, index);
    }

    firstBlock = false;
}
