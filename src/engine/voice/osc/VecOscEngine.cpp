/*
 * Plays four wavetable units at twice the sample rate and weights them by a point in a square,
 * which is set directly or travels along a path and can circle around that place. beginBlock()
 * moves the point, works out the pitches and reads the waves; the waves are filtered down there or
 * by the downsamplers it leaves pending; endBlock() applies weights and gains. The pending members
 * carry pointers from one half to the other, so the context and output must stay alive and
 * unchanged in place until endBlock(). prepare() has to come first, as it allocates the work
 * blocks.
 */
#include "engine/voice/osc/VecOscEngine.h"

#include "dsp/kernels/NanGuards.h"
#include "dsp/kernels/StereoGainLanes.h"
#include "dsp/kernels/WavetableLanes.h"
#include "dsp/phase/PhaseMath.h"
#include "dsp/tables/CurveFunctions.h"
#include "engine/voice/osc/OscIncrementView.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float outputScale = 0.3f;
constexpr int rotationSpeedCurve = 18;

enum PathMode { once = 0, loop = 1, backForce = 2 };

// Keeps the result below 1, as the phases it seeds run from 0 up to but not including 1.
float nextUnitFloat (juce::Random& r) noexcept
{
    const float v = r.nextFloat();
    return v >= 1.0f ? 0.9999999f : v;
}

// Start phase of a "vec_oscN_ph" value: 0 random, 1..361 a fixed phase.
float startPhaseFor (int value, juce::Random& r) noexcept
{
    if (value == 0)
        return nextUnitFloat (r);
    // One step is about a degree: 181 gives 180 x 0.0027777, just under 0.5, and 361 gives about
    // 0.99997, still below 1. Values outside 1..361 fall back to phase 0.
    const float p = (float) (value - 1) * 0.0027777f;
    return p >= 0.0f && p < 1.0f ? p : 0.0f;
}

// Built once and shared by every vector oscillator.
const juce::dsp::LookupTableTransform<float>& sharedXyCurve()
{
    // The 128 entries come out as 0, 2, 4 and so on up to 254. Interpolation fills the space
    // between them, so 0.5 gives exactly 127, the value mixWeightsFor() tests for.
    static const juce::dsp::LookupTableTransform<float> table ([] (float u) { return std::round (127.0f + juce::jlimit (-128.0f, 127.0f, 127.0f * (2.0f * u - 1.0f))); }, 0.0f, 1.0f, 128);
    return table;
}

const juce::dsp::LookupTableTransform<float>& sharedRotationCosTable()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float u) { return std::cos (6.2831855f * u); }, 0.0f, 1.0f, 128);
    return table;
}

const juce::dsp::LookupTableTransform<float>& sharedRotationSinTable()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float u) { return std::sin (6.2831855f * u); }, 0.0f, 1.0f, 128);
    return table;
}

const juce::dsp::LookupTableTransform<float>& sharedPathTimeCurve()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float u) { return vxdsp::exp20Curve (u) * 0.99f + 0.01f; }, 0.0f, 1.0f, 128);
    return table;
}
} // namespace

VecOscEngine::VecOscEngine (OscData* data)
    : VecOscEngine (data, vxdsp::nextRandomSeed())
{
}

// Each pitch core gets its own variation of the seed, so the four do not start from equal seeds,
// while a given seed still repeats the whole engine.
VecOscEngine::VecOscEngine (OscData* data, juce::int64 randomSeed)
    : random (randomSeed),
      xyCurve (sharedXyCurve()),
      rotationCosTable (sharedRotationCosTable()),
      rotationSinTable (sharedRotationSinTable()),
      pathTimeCurve (sharedPathTimeCurve()),
      cores { OscPitchCore (randomSeed ^ 0x11), OscPitchCore (randomSeed ^ 0x22), OscPitchCore (randomSeed ^ 0x33),
              OscPitchCore (randomSeed ^ 0x44) },
      oscData (data)
{

    rotationLfo.rate.setCurrentAndTargetValue (0.1f);
    rotationLfo.rate.reset (0);
    rotationLfo.sampleRate = 48000.0f;
    rotationLfo.inverseSampleRate = 1.0f / 48000.0f;
    rotationLfo.samplesPerBeat = 24000.0f;
    rotationLfo.bpm = 120.0f;
    rotationLfo.phase = 0.0f;

    for (auto& w : mixWeights)
        w.setCurrentAndTargetValue (0.25f);

    // Block reads only while they give the shared table's values bit for bit.
    const auto& sine = (*curveTables)[oscmod::sineCurve];
    // Probes the range slightly beyond 0..1 at both ends, with small uneven offsets so that the
    // points do not all sit on a regular grid. The first differing bit pattern ends the loop and
    // makes beginBlock() use the shared table sample by sample.
    for (int i = -8; i <= 1032 && vibratoSineMatches; ++i)
    {
        const float x = (float) i / 1024.0f + 1.0e-4f * (float) (i % 7);
        const float a = vibratoSine.lookup (x), b = sine.processSample (x);
        vibratoSineMatches = std::memcmp (&a, &b, sizeof (float)) == 0;
    }
}

void VecOscEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // At least one sample, so the work blocks below are not empty.
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    sampleRate = spec.sampleRate > 0.0 ? (float) spec.sampleRate : 44100.0f;
    const double rate = (double) sampleRate;

    rotationLfo.prepare (rate);
    rotationLfo.setRate (0.5f);

    // The weights ramp over 3.5 ms, 168 samples at 48000 Hz, which smooths the steps left by
    // moving the point once per block.
    const int weightRamp = (int) std::floor (rate * 0.0035);
    for (int k = 0; k < numUnits; ++k)
    {
        unitDownsamplers[k].prepare (1, (int) spec.maximumBlockSize);
        mixWeights[k].reset (weightRamp);
        mixWeights[k].setCurrentAndTargetValue (mixWeights[k].getTargetValue());
    }
    // Zeroed, and resident only once this mode renders.
    auto highRate = highRateMemory.allocateBlock (2, 2 * (size_t) spec.maximumBlockSize);
    highRateScratch = highRate.getSubsetChannelBlock (0, 1);
    highRateVibrato = highRate.getSubsetChannelBlock (1, 1);

    for (auto& s : unitOutputSmoothers)
    {
        s.setup (juce::jmax (rate, 1000.0), 500.0f);
        s.reset();
    }

    // Increments and the vibrato rate are worked out per output sample, while the buffers hold two
    // samples for each of those, hence the half.
    inverseFactor = 0.5f;

    workBlock = workMemory.allocateBlock (1, 2 * (size_t) spec.maximumBlockSize);
    pairBlock = pairMemory.allocateBlock (8, (size_t) spec.maximumBlockSize);

    const juce::dsp::ProcessSpec coreSpec { rate, spec.maximumBlockSize, spec.numChannels };
    for (auto& c : cores)
    {
        c.prepare (coreSpec);
        // The cores are prepared with the plain rate and told of the doubling separately, matching
        // the 2 x block size of the buffers.
        c.setOversamplingFactor (2.0f);
    }

    // Leaves no segment running, so a path step before the next note would begin a new one.
    pathPosition = pathEndPosition;
    pathSamplesLeft = 0;

    prepareGainBlocks (spec.maximumBlockSize);
}

void VecOscEngine::setTuningRatio (double ratio) noexcept
{
    for (auto& c : cores)
        c.setTuningRatio (ratio);
}

//==============================================================================
void VecOscEngine::startNote (const SynthGlobalData& globalData, float note, float previousNote, double tuningRatio) noexcept
{
    if (oscData != nullptr)
        for (int k = 0; k < numUnits; ++k)
            cores[k].startNote (*oscData, globalData, note, previousNote, tuningRatio, k, true);

    for (auto& s : unitOutputSmoothers)
        s.reset();

    // Drawn before the loop because units with phaseLink set copy it. Linked units therefore start
    // together even when the first unit's phase is random.
    const float first = startPhaseFor (globalData.vectorOscs[0].phasePosition.load (relaxed), random);
    unitPhases[0] = first;
    // A zero increment marks a unit without pitch, which endBlock() silences; beginBlock()
    // replaces it once the pitch is known.
    unitIncrements[0] = 0.0f;
    for (int k = 1; k < numUnits; ++k)
    {
        const auto& unit = globalData.vectorOscs[k];
        unitPhases[k] = unit.phaseLink.load (relaxed) ? first : startPhaseFor (unit.phasePosition.load (relaxed), random);
        unitIncrements[k] = 0.0f;
    }

    pathSegmentSeconds = -1.0f;
    pathBackward = false;

    const float rotation = globalData.rotationPhase.load (relaxed);
    // 0 asks for a random start, so a rotation cannot be pinned to exactly phase 0; other values
    // are used as they are, kept below 1.
    rotationLfo.phase = rotation != 0.0f ? vxdsp::clampSafe (rotation, 0.0f, 0.9999999f) : nextUnitFloat (random);

    pathSegmentCounter = 0;
    pathPosition = 0.0f;
    pathEndPosition = 0.0f;
    pathSamplesLeft = 0;
    startFirstPathSegment (globalData);
    pathBackward = false;

    // With the point set directly, the weights jump to their place so that the note does not begin
    // with a slide. In path mode they keep their last values and ramp towards the path from the
    // next block on.
    if (globalData.vectorControlMode.load (relaxed) == 0)
        resetMixFromXy (globalData);
}

// Only the glide and the mix are set anew. Phases, smoothers, rotation and path run on, which
// keeps the tied notes free of a restart. The mix is taken from X and Y whatever the control mode.
void VecOscEngine::startLegatoNote (const SynthGlobalData& globalData, float note, float previousNote, double tuningRatio) noexcept
{
    for (auto& c : cores)
        c.startLegatoGlide (note, previousNote, tuningRatio);
    resetMixFromXy (globalData);
}

//==============================================================================
float VecOscEngine::modulatedValue (const vxdsp::ModulatableParam& p, int n) const noexcept
{
    // Adds modulation only while a block is being rendered; outside it both pointers are null and
    // the plain value is returned. The sum is not limited here, so the callers clamp it to the
    // range they need.
    float v = p.value.load (relaxed);
    if (p.modulated.load (relaxed) && currentModBlock != nullptr && currentNoteSources != nullptr)
        v += oscmod::modulationOf (p, *sCurveTables, 0, *currentModBlock, *currentNoteSources, n);
    return v;
}

void VecOscEngine::mixWeightsFor (float x, float y, float* weights) const noexcept
{
    // The weights are products of the distances to the edges. The corners belong to one unit each:
    // x = 0, y = 1 to the first, 1, 1 to the second, 0, 0 to the third and 1, 0 to the fourth.
    const float X = xyCurve.processSample (vxdsp::clampSafe (x, 0.0f, 1.0f));
    const float Y = xyCurve.processSample (vxdsp::clampSafe (y, 0.0f, 1.0f));

    if (X == 127.0f && Y == 127.0f)
    {
        // The general formula would give about 0.244, 0.250, 0.254 and 0.252 at the centre, so the
        // exact centre is handled apart to make the four equal.
        for (int k = 0; k < numUnits; ++k)
            weights[k] = 0.25f;
        return;
    }

    // The factor is a little more than 1 / 255², so a product at a corner can pass 1 and is
    // clamped. With x = y = 0.75 both curve values are 190.5, which gives w2 about 0.563, w4
    // 0.190, w3 0.065 and w1 the remaining 0.182.
    auto scaled = [] (float v) { return vxdsp::clampSafe (v * 0.00155038f * 0.01f, 0.0f, 1.0f); };
    const float w2 = scaled (Y * X);
    const float w4 = scaled ((255.0f - Y) * X);
    const float w3 = scaled ((255.0f - X) * (255.0f - Y));
    // Taken as the remainder, so the four add up to 1 unless the clamp at 0 steps in near the
    // opposite corner.
    const float w1 = vxdsp::clampSafe (1.0f - w2 - w3 - w4, 0.0f, 1.0f);
    weights[0] = w1;
    weights[1] = w2;
    weights[2] = w3;
    weights[3] = w4;
}

void VecOscEngine::setMixTargets (float x, float y) noexcept
{
    // The weights ramp to their new values, unlike in resetMixFromXy(), which jumps.
    lastX = x;
    lastY = y;
    float w[numUnits];
    mixWeightsFor (x, y, w);
    for (int k = 0; k < numUnits; ++k)
        mixWeights[k].setTargetValue (w[k]);
}

void VecOscEngine::resetMixFromXy (const SynthGlobalData& globalData) noexcept
{
    lastX = vxdsp::clampSafe (globalData.vectorX.value.load (relaxed), 0.0f, 1.0f);
    lastY = vxdsp::clampSafe (globalData.vectorY.value.load (relaxed), 0.0f, 1.0f);
    float w[numUnits];
    mixWeightsFor (lastX, lastY, w);
    for (int k = 0; k < numUnits; ++k)
        mixWeights[k].setCurrentAndTargetValue (w[k]);
}

void VecOscEngine::updateXyMix (const SynthGlobalData& globalData, int n) noexcept
{
    // One offset serves the whole block, so the point moves in steps that the weight ramps smooth
    // out.
    float dx = 0.0f, dy = 0.0f;
    if (globalData.rotationEnabled.load (relaxed))
        computeRotationOffset (globalData, n, dx, dy);

    const float x = vxdsp::clampSafe (modulatedValue (globalData.vectorX, n) + dx, 1.0e-6f, 0.999999f);
    const float y = vxdsp::clampSafe (modulatedValue (globalData.vectorY, n) + dy, 1.0e-6f, 0.999999f);

    if (oscData != nullptr && oscData->traceRecording.load (std::memory_order_acquire))
        oscData->appendVectorTrace (x, y);

    setMixTargets (x, y);
}

void VecOscEngine::updatePathMix (const SynthGlobalData& globalData, float px, float py, int n) noexcept
{
    float dx = 0.0f, dy = 0.0f;
    if (globalData.rotationEnabled.load (relaxed))
        computeRotationOffset (globalData, n, dx, dy);

    const float x = vxdsp::clampSafe (px + dx, 1.0e-7f, 0.9999999f);
    const float y = vxdsp::clampSafe (py + dy, 1.0e-7f, 0.9999999f);

    if (oscData != nullptr && oscData->traceRecording.load (std::memory_order_acquire))
        oscData->appendVectorTrace (x, y);

    setMixTargets (x, y);
}

//==============================================================================
float VecOscEngine::modulatePathTime (const SynthGlobalData& globalData, int n) const noexcept
{
    const auto& p = globalData.pathGlobalTime;
    if (! p.modulated.load (relaxed))
        return p.value.load (relaxed);
    return vxdsp::clampSafe (modulatedValue (p, n), 1.0e-7f, 0.9999999f);
}

float VecOscEngine::segmentSeconds (const SynthGlobalData& globalData, int timeIndex, bool modulate, int n) const noexcept
{
    // Individual times are read as they stand; modulation applies to the global time only.
    if (globalData.pathTimeIndividual.load (relaxed))
    {
        const auto& segment = globalData.pathSegments[juce::jlimit (0, 4, timeIndex)];
        return pathTimeCurve.processSample (vxdsp::clampSafe (segment.time.load (relaxed), 0.0f, 1.0f))
             * vxdsp::finiteOr (segment.timeMultiplier.load (relaxed), 1.0f);
    }

    // The first segment of a note asks for the unmodulated time, so it does not depend on
    // modulation blocks.
    const float t = modulate ? vxdsp::clampSafe (modulatePathTime (globalData, n), 1.0e-7f, 0.9999999f)
                             : vxdsp::clampSafe (globalData.pathGlobalTime.value.load (relaxed), 0.0f, 1.0f);
    return pathTimeCurve.processSample (t) * vxdsp::finiteOr (globalData.pathGlobalTimeMultiplier.load (relaxed), 1.0f);
}

// Counter is the point the segment leaves from. Forward, 1 runs from point 1 to 2; backward, it
// runs from 1 to 0. The wrap segment has counter -1 and runs from 4 to 0.
void VecOscEngine::startPathSegment (const SynthGlobalData& globalData, int counter, bool wrap, int n) noexcept
{
    if (wrap)
    {
        pathFromPoint = 4;
        pathToPoint = 0;
    }
    else
    {
        pathFromPoint = juce::jlimit (0, 4, counter);
        pathToPoint = juce::jlimit (0, 4, pathBackward ? counter - 1 : counter + 1);
    }

    // Time i belongs to the stretch between points i and i + 1 in both directions, so going back
    // from 4 to 3 uses time 3. Time 4 is that of the wrap from 4 to 0.
    if (globalData.pathTimeIndividual.load (relaxed))
        pathTimeIndex = counter == -1 ? 4 : (pathBackward ? juce::jlimit (0, 3, counter - 1) : juce::jlimit (0, 4, counter));
    else
        pathTimeIndex = 0;

    beginPathSegment (segmentSeconds (globalData, pathTimeIndex, true, n));

    // The time was worked out for this very block, so runPathStep() need not check it again.
    pathTimeRecheck = false;
}

void VecOscEngine::beginPathSegment (float seconds) noexcept
{
    pathSegmentSeconds = seconds;
    const float samplesF = seconds * sampleRate;
    // The range test keeps the conversion within int, and NaN fails it as well; such lengths count
    // as 0. Half a second at 48000 Hz gives 24000 samples.
    const int samples = samplesF > 0.0f && samplesF < 2.0e9f ? (int) samplesF : 0;
    pathSegmentLength = samples;
    pathPosition = 0.0f;
    pathEndPosition = 1.0f;

    if (samples > 0)
    {
        pathStep = 1.0f / (float) samples;
        pathSamplesLeft = samples;
    }
    else
    {
        // A segment shorter than a sample is over at once.
        pathPosition = 1.0f;
        pathSamplesLeft = 0;
    }
}

// Does not go through startPathSegment(), which would use the modulated time. The segment is fixed
// as 0 to 1 with time 0.
void VecOscEngine::startFirstPathSegment (const SynthGlobalData& globalData) noexcept
{
    const bool recheck = pathTimeRecheck;
    pathBackward = false;

    pathFromPoint = 0;
    pathToPoint = 1;
    pathTimeIndex = 0;

    beginPathSegment (segmentSeconds (globalData, 0, false, 0));

    pathTimeRecheck = recheck;
}

// Lets a changed time act on a running segment without a jump: the position reached is kept and
// only the rest is stretched. At position 0.5 a new time of 2 s at 48000 Hz leaves 48000 samples,
// each a step of 0.5 / 48000.
void VecOscEngine::updatePathSegmentTime (const SynthGlobalData& globalData, int n) noexcept
{
    const float seconds = segmentSeconds (globalData, pathTimeIndex, true, n);
    if (seconds == pathSegmentSeconds)
        return;

    pathSegmentSeconds = seconds;
    // Cleared first, so a segment already at its end, or one whose rest is shorter than a sample,
    // counts as finished.
    pathSamplesLeft = 0;

    if (pathPosition == 1.0f)
        return;

    const float remaining = 1.0f - pathPosition;
    const float samplesF = seconds * sampleRate * remaining;
    const int samples = samplesF > 0.0f && samplesF < 2.0e9f ? (int) samplesF : 0;
    if (samples > 0)
    {
        pathStep = remaining / (float) samples;
        pathSamplesLeft = samples;
    }
    else
    {
        pathPosition = 1.0f;
    }
}

// Advances the path once per block, by n samples. A segment that ended in the previous block is
// followed by the next one before the position moves, so at most one segment starts per block.
void VecOscEngine::runPathStep (const SynthGlobalData& globalData, int n) noexcept
{
    const int mode = globalData.pathMode.load (relaxed);

    if (mode != backForce && pathBackward)
    {
        pathBackward = false;
        // Going backward, counter 3 stood for the way from point 3 to 2. With 2 instead, "once"
        // next runs from 3 to 4 and does not take the path as finished.
        if (mode == once && pathSegmentCounter == 3)
            pathSegmentCounter = 2;
    }

    if (pathSamplesLeft <= 0)
    {
        int c = pathSegmentCounter;
        bool start = true;
        bool wrap = false;

        if (mode == backForce)
        {
            // A counter beyond the turning points (left by another mode) turns as well.
            if (! pathBackward)
            {
                // After 3 to 4 the way back begins at point 4, and after 1 to 0 it turns at point
                // 0, so the counters run 0, 1, 2, 3, 4, 3, 2, 1, 0.
                if (c >= 3) { pathBackward = true; c = 4; }
                else ++c;
            }
            else
            {
                if (c <= 1) { pathBackward = false; c = 0; }
                else --c;
            }
        }
        else if (c < 3)
        {
            ++c;
        }
        else if (mode == loop)
        {
            // The closing stretch from point 4 to 0. The next step raises the counter to 0, so a
            // round has five segments.
            c = -1;
            wrap = true;
        }
        else
        {
            start = false;   // "Once" (or an unknown mode) has arrived
        }

        if (start)
        {
            pathSegmentCounter = c;
            startPathSegment (globalData, c, wrap, n);
        }
    }

    if (pathSamplesLeft > 0)
    {
        if (pathTimeRecheck)
            updatePathSegmentTime (globalData, n);

        if (n >= pathSamplesLeft)
        {
            // Samples beyond the end are not carried into the next segment; the block ends exactly
            // on the point, which is therefore reached whatever the block size.
            pathPosition = 1.0f;
            pathSamplesLeft = 0;
        }
        else
        {
            pathPosition = (float) n * pathStep + pathPosition;
            pathSamplesLeft -= n;
        }

        // The points are read afresh for each block, so one moved during a segment takes effect at
        // once.
        const auto& from = globalData.pathPoints[pathFromPoint];
        const auto& to = globalData.pathPoints[pathToPoint];
        const float fx = from.x.load (relaxed), fy = from.y.load (relaxed);
        updatePathMix (globalData, fx + (to.x.load (relaxed) - fx) * pathPosition,
                       fy + (to.y.load (relaxed) - fy) * pathPosition, n);
    }
    else if (mode == once)
    {
        // After arrival the last point is still applied for each block, so edits to it and the
        // rotation keep working. In the other modes a segment shorter than a sample leaves the
        // weights' targets as they are for this block.
        const auto& to = globalData.pathPoints[pathToPoint];
        updatePathMix (globalData, to.x.load (relaxed), to.y.load (relaxed), n);
    }
}

//==============================================================================
float VecOscEngine::computeRotationRate (const SynthGlobalData& globalData, int n, float& halfWidth) const noexcept
{
    float speed = globalData.rotationFreeSpeed.value.load (relaxed);
    if (globalData.rotationFreeSpeed.modulated.load (relaxed))
        speed = vxdsp::clampSafe (modulatedValue (globalData.rotationFreeSpeed, n), 1.0e-7f, 0.9999999f);

    const float rate = curveTables->lookup (rotationSpeedCurve, vxdsp::clampSafe (speed, 0.0f, 1.0f))
                     * vxdsp::finiteOr (globalData.rotationSpeedMultiplier.load (relaxed), 1.0f);

    const auto& width = globalData.rotationWidth;
    // halfWidth goes in as half the plain width and comes out modulated. The modulation is halved
    // to match, and the radius stays just below 0.5.
    if (width.modulated.load (relaxed) && currentModBlock != nullptr && currentNoteSources != nullptr)
        halfWidth = vxdsp::clampSafe (halfWidth + 0.5f * oscmod::modulationOf (width, *sCurveTables, 0, *currentModBlock,
                                                                        *currentNoteSources, n),
                               1.0e-7f, 0.4999999f);
    return rate;
}

void VecOscEngine::computeRotationOffset (const SynthGlobalData& globalData, int n, float& dx, float& dy) noexcept
{
    float halfWidth = vxdsp::clampSafe (globalData.rotationWidth.value.load (relaxed), 0.0f, 1.0f) * 0.5f;
    const float rate = computeRotationRate (globalData, n, halfWidth);

    rotationLfo.setRate (std::abs (vxdsp::finiteOr (rate, 0.0f)));
    // Moves the rotation on by the whole block, though only the first phase is used.
    vxdsp::fillLfoPhaseBlock (rotationLfo, workBlock, juce::jmin (n, (int) workBlock.getNumSamples()));
    const float phi = vxdsp::clampSafe (workBlock.getSample (0, 0), 0.0f, 1.0f);

    // Mirroring the phase turns the circle the other way. At phase 0.25 and full width the offset
    // is about 0, +0.5; mirrored it is 0, -0.5.
    const float g = globalData.rotationDirection.load (relaxed) > 0 ? 1.0f - phi : phi;
    dx = rotationCosTable.processSample (g) * halfWidth;
    dy = rotationSinTable.processSample (g) * halfWidth;
}

// Returns true when one settled pair, handed back in left and right, serves the whole block.
// Otherwise the smoothed gains are in gainBlock, which all four units share, so they must be
// applied before the next unit is asked.
bool VecOscEngine::computeUnitGains (const SynthGlobalData& globalData, int unit, int n, float& left, float& right) noexcept
{
    const auto& v = globalData.vectorOscs[unit];
    auto& smoother = unitOutputSmoothers[unit];
    auto gains = gainBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);

    // Unmodulated gains are one pair for the block.
    float l = 0.0f, r = 0.0f;
    if (oscmod::steadyMixerGains (v.volume, v.pan, 1.0f, *curveTables, l, r))
    {
        if (smoother.settledOn (l, r, left, right))
            return true;

        // The smoother still has a way to go, so the steady pair is spread over the block for it
        // to work on.
        juce::FloatVectorOperations::fill (gains.getChannelPointer (0), l, n);
        juce::FloatVectorOperations::fill (gains.getChannelPointer (1), r, n);
    }
    else
    {
        oscmod::computeMixerGains (gainBlock, panBlock, v.volume, v.pan, 1.0f, *curveTables, *sCurveTables,
                                   *currentModBlock, *currentNoteSources, n);
    }

    smoother.process (gains);
    return false;
}

//==============================================================================
void VecOscEngine::renderBlock (WavetableLevelReader* readers, Block output, Block monoScratch, Block stereoScratch,
                                const OscRenderContext& context) noexcept
{
    beginBlock (readers, output, monoScratch, stereoScratch, context);
    vxdsp::PolyphaseDownsampler* pending[numUnits] {};
    float* outs[numUnits] {};
    const int numPending = getPendingDownsamplers (pending, outs);
    vxdsp::PolyphaseDownsampler::processSideBySide (pending, outs, numPending, pendingLength);
    endBlock();
}

int VecOscEngine::getPendingDownsamplers (vxdsp::PolyphaseDownsampler** downsamplers, float** outs) noexcept
{
    // Nothing is pending when beginBlock() gave up or has already filtered the waves. Units
    // without pitch are left out, so the arrays are packed; they need room for four entries.
    int count = 0;
    if (pendingGlobals != nullptr && ! downsampled)
        for (int k = 0; k < numUnits; ++k)
            if (unitIncrements[k] != 0.0f)
            {
                downsamplers[count] = &unitDownsamplers[k];
                outs[count++] = pendingPairs[2 * k];
            }
    return count;
}

void VecOscEngine::beginBlock (WavetableLevelReader* readers, Block output, Block monoScratch, Block stereoScratch,
                               const OscRenderContext& context) noexcept
{
    const Block& vibratoBlock = context.vibratoBlock;
    const Block& modBlock = context.modBlock;
    const Block& noteSources = context.noteSources;
    auto& vibratoPhase = context.vibratoPhase;
    const auto& globalData = context.globalData;
    int n = context.n;

    // Cleared before the checks, so a block that is refused makes endBlock() return without
    // touching the output.
    pendingGlobals = nullptr;
    pendingLength = 0;
    downsampled = false;
    // Allows one check of the running segment's time in this block; a segment started in the block
    // switches it off again.
    pathTimeRecheck = true;

    // Samples past the prepared block size stay silent: the caller does not clear the block.
    if (n > (int) spec.maximumBlockSize && output.getNumChannels() >= 8)
    {
        const int end = juce::jmin (n, (int) output.getNumSamples());
        if (end > (int) spec.maximumBlockSize)
            output.getSubsetChannelBlock (0, 8).getSubBlock (spec.maximumBlockSize, (size_t) end - spec.maximumBlockSize).clear();
    }

    n = juce::jmin (n, (int) spec.maximumBlockSize);
    const bool blocksFit = n > 0 && readers != nullptr && oscData != nullptr && highRateVibrato.getNumChannels() == 1
                        && output.getNumChannels() >= 8 && (int) output.getNumSamples() >= n
                        && monoScratch.getNumChannels() >= 1 && (int) monoScratch.getNumSamples() >= n
                        && stereoScratch.getNumChannels() >= 2 && (int) stereoScratch.getNumSamples() >= n
                        && vibratoBlock.getNumChannels() >= 1 && (int) vibratoBlock.getNumSamples() >= n
                        && (int) gainBlock.getNumSamples() >= n;
    if (! blocksFit)
    {
        if (n > 0 && output.getNumChannels() >= 8)
            output.getSubsetChannelBlock (0, 8).getSubBlock (0, (size_t) juce::jmin (n, (int) output.getNumSamples())).clear();
        return;
    }

    // Kept beyond this call, because endBlock() still needs them for the volume and pan
    // modulation.
    currentModBlock = &modBlock;
    currentNoteSources = &noteSources;

    const int highCount = 2 * n;

    // Vibrato at the high rate (half the rate per sample, twice the samples).
    auto vibratoUp = highRateVibrato.getSubBlock (0, (size_t) highCount);
    {
        // A 6 Hz vibrato runs at 3 Hz over twice as many samples and so covers the same part of
        // its cycle per block.
        const float rate = std::abs (globalData.vibratoRateHz.load (relaxed) * inverseFactor);
        vibratoPhase.setRate (std::isfinite (rate) ? rate : 0.0f);
        vibratoWave = false;
        for (int k = 0; k < numUnits && ! vibratoWave; ++k)
            vibratoWave = ! cores[k].vibratoStaysIdle (globalData, k, 1);

        // Without a vibrato that reads it, only the LFO's phases are made;
        // one that starts reading anyway takes them through the sine curve.
        if (! vibratoWave)
        {
            vxdsp::fillLfoPhaseBlock (vibratoPhase, vibratoUp, highCount);
        }
        else if (vibratoSineMatches)
        {
            vibratoSine.fill (vibratoPhase, vibratoUp, highCount);
        }
        else
        {
            vxdsp::fillLfoPhaseBlock (vibratoPhase, vibratoUp, highCount);
            float* lfo = vibratoUp.getChannelPointer (0);
            const auto& sine = (*curveTables)[oscmod::sineCurve];
            for (int k = 0; k < highCount; ++k)
                lfo[k] = sine.processSample (lfo[k]);
        }
    }

    // Values other than 0 and 1 leave the weights' targets where they were.
    const int controlMode = globalData.vectorControlMode.load (relaxed);
    if (controlMode == 0)
        updateXyMix (globalData, n);
    else if (controlMode == 1)
        runPathStep (globalData, n);

    // Each unit reads its wave into its downsampler; the sounding ones are
    // filtered down side by side, then mixed.

    // Increments go straight into each unit's high-rate buffer, where they
    // become phases and then wave samples. A steady pitch writes its first
    // increment alone, and the rest only where something reads them.
    float* unitData[numUnits] {};
    bool firstOnly[numUnits] {};
    bool steadyIncrements = true;

    for (int k = 0; k < numUnits; ++k)
    {
        // New levels are taken over before chooseLevel() picks one below, so level and table
        // belong together.
        readers[k].takeLevels (oscData->userWavetables[k]);

        float* increments = unitData[k] = unitDownsamplers[k].getHighRateBuffer();
        float* incrementChannels[2] = { increments, highRateScratch.getChannelPointer (0) };
        auto incrementUp = Block (incrementChannels, 2, (size_t) highCount);

        OscIncrementView view (incrementUp, (size_t) highCount);
        const OscPitchContext pitchContext (context, *oscData, view.block, vibratoUp, highCount,
                                            vibratoWave ? nullptr : &(*curveTables)[oscmod::sineCurve]);
        cores[k].computeIncrements (pitchContext, firstIncrements, k, 1, OscPitchCore::PitchSource::vectorUnit,
                                    OscPitchCore::IncrementFill::firstWhenSteady);
        // A pitch that is not finite becomes 0 and is treated as no pitch from here on.
        unitIncrements[k] = vxdsp::finiteOr (firstIncrements[0], 0.0f);
        firstOnly[k] = cores[k].hasSteadyIncrements();

        // The view's channels 1 to 7 are the scratch channel.
        const bool vibratoMoved = cores[k].applyVibrato (pitchContext, 0, 0, k, firstOnly[k]);
        firstOnly[k] = firstOnly[k] && ! vibratoMoved;
        // One increment throughout for every unit lets the lanes read only the first.
        steadyIncrements = steadyIncrements && firstOnly[k];

        if (! std::isfinite (unitPhases[k]))
            unitPhases[k] = 0.0f;
    }

    const auto fillSteadyUnits = [&]
    {
        // Copies the first increment over the rest of the buffer for units that wrote only that
        // one. Each unit needs this as soon as something reads its increments one by one.
        for (int k = 0; k < numUnits; ++k)
            if (firstOnly[k])
                juce::FloatVectorOperations::fill (unitData[k] + 1, unitData[k][0], highCount - 1);
    };
    if (! steadyIncrements)
        fillSteadyUnits();

    // Units render straight into their output pair; with one unit soloed the
    // others still run (their smoothers and ramps move on) into scratch.
    const int solo = globalData.soloOscillator.load (relaxed);
    pendingSolo = solo >= 0 && solo < numUnits ? solo : -1;
    float** pairs = pendingPairs;
    for (int c = 0; c < 2 * numUnits; ++c)
    {
        // The real destinations are remembered separately, because endBlock() has to clear the
        // channels of the units a solo sent to scratch.
        pendingOutput[c] = output.getChannelPointer ((size_t) c);
        // Channels come in pairs, so c / 2 is the unit: channel 5 is the right side of unit 2.
        pairs[c] = pendingSolo >= 0 && c / 2 != solo ? pairBlock.getChannelPointer ((size_t) c) : pendingOutput[c];
    }

    // Units without pitch are not read (their buffers are not filtered).
    const float* tables[numUnits] {};
    int sizes[numUnits] {};
    for (int k = 0; k < numUnits; ++k)
    {
        if (unitIncrements[k] != 0.0f)
        {
            // The level depends on this block's increment, so it is chosen anew for each block;
            // tables stays null for a unit without pitch.
            readers[k].chooseLevel ((double) unitIncrements[k]);
            tables[k] = readers[k].currentTable (sizes[k]);
        }
    }

    // Half the increment per sample at the high rate, then each unit's wave;
    // in the wide lanes the sounding units' waves are filtered down as they
    // are read, else their downsamplers wait.
    vxdsp::WavetableLanes::DownFilters filters;
    // A single sounding unit whose filters cannot be handed over sends all of them through the
    // separate downsamplers.
    bool filtersFit = true;
    float* unitOutputs[numUnits] {};
    for (int k = 0; k < numUnits; ++k)
    {
        unitOutputs[k] = pairs[2 * k];
        if (unitIncrements[k] != 0.0f)
            filtersFit = filtersFit && unitDownsamplers[k].getHalfBandFilters (filters.alpha[k], filters.state[k],
                                                                               filters.delay[k]);
    }

    downsampled = filtersFit
               && vxdsp::WavetableLanes::stepReadAndDown (unitData, unitPhases, inverseFactor, tables, sizes, filters,
                                                          unitOutputs, highCount, steadyIncrements);
    if (downsampled)
    {
        for (int k = 0; k < numUnits; ++k)
            if (unitIncrements[k] != 0.0f)
                unitDownsamplers[k].setHalfBandStates (filters.state[k], filters.delay[k]);
    }
    else
    {
        if (steadyIncrements)
            fillSteadyUnits();
        // Here the increments are read one by one, so steady units have to be filled out first.
        // The waves stay in the high-rate buffers until the downsamplers run.
        vxdsp::WavetableLanes::stepAndRead (unitData, unitPhases, inverseFactor, tables, sizes, highCount);
    }

    // Set last: from here on getPendingDownsamplers() and endBlock() have a block to finish.
    pendingGlobals = &globalData;
    pendingLength = n;
}

void VecOscEngine::endBlock() noexcept
{
    if (pendingGlobals == nullptr)
        return;

    const SynthGlobalData& globalData = *pendingGlobals;
    const int n = pendingLength;
    float** pairs = pendingPairs;
    // Cleared at once, so a second call without a new beginBlock() does nothing.
    pendingGlobals = nullptr;
    pendingLength = 0;

    for (int k = 0; k < numUnits; ++k)
    {
        float fixedLeft = 0.0f, fixedRight = 0.0f;
        // Asked for silent and unsoloed units too, so their gain smoothers keep up and do not jump
        // when the unit is heard again.
        const bool fixedGains = computeUnitGains (globalData, k, n, fixedLeft, fixedRight);

        float* left = pairs[2 * k];
        float* right = pairs[2 * k + 1];

        // A unit without pitch outputs silence rather than its previous block.
        float weight = 1.0f;
        if (unitIncrements[k] == 0.0f)
            juce::FloatVectorOperations::clear (left, n);
        else if (mixWeights[k].isSmoothing())
            mixWeights[k].applyGain (left, n);
        else
            weight = mixWeights[k].getTargetValue();

        if (fixedGains)
            vxdsp::StereoGainLanes::applyFixed (left, right, weight, fixedLeft, fixedRight, outputScale, n);
        else
            vxdsp::StereoGainLanes::applyBlock (left, right, weight, gainBlock.getChannelPointer (0),
                                                gainBlock.getChannelPointer (1), outputScale, n);
    }

    // These units were rendered into scratch, so their real output channels still hold old data.
    if (pendingSolo >= 0)
        for (int c = 0; c < 2 * numUnits; ++c)
            if (c / 2 != pendingSolo)
                juce::FloatVectorOperations::clear (pendingOutput[c], n);

    // The blocks belong to the caller's context; with null here modulatedValue() falls back to
    // plain values between blocks.
    currentModBlock = nullptr;
    currentNoteSources = nullptr;
}
