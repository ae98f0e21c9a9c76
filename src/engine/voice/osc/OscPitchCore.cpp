/*
 * Turns a note and its tuning parameters into phase increments in cycles per sample, then into
 * wrapped phases. A note start or legato call stores the notes and raises a flag; the next
 * writeIncrements call consumes it and plans the glide, because the glide time and octave are
 * known there. Each block then reads the modulated fields, steps the ramps, and fills one
 * increment channel per unison voice, either from the running glide or from the held pitch. The
 * render methods lay vibrato over those channels and accumulate the result. The steadyIncrements
 * flag carries between these stages: it tells whether a channel holds one value, which permits the
 * faster steady ramp. Ramps and glide counters live in the object, so a block must be computed
 * once and in sequence.
 */
#include "engine/voice/osc/OscPitchCore.h"
#include "engine/voice/osc/OscKernels.h"

#include "dsp/kernels/NanGuards.h"
#include "dsp/phase/SteadyPhaseRamp.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>
#include <xmmintrin.h>

namespace
{
// Each parameter load stands alone: relaxed order gives no guarantee that two parameters changed
// together are seen in the same block.
constexpr auto relaxed = std::memory_order_relaxed;

// Rational (Padé) approximation of e to the x with fourth-degree polynomials above and below. At x
// = 0 both are 1680, so the result is exactly 1, and the error grows with distance from zero. The
// caller therefore measures pitch from note 69, which keeps x small for the middle notes: an
// octave up is x = 0.693.
inline float padeExp (float x) noexcept
{
    return ((((x + 20.0f) * x + 180.0f) * x + 840.0f) * x + 1680.0f)
         / ((((x - 20.0f) * x + 180.0f) * x - 840.0f) * x + 1680.0f);
}

// A steady pitch's increments, four registers at a time (blocks at twice
// the rate make this fill a large share of a steady pitch's cost).
void fillIncrements (float* out, float value, int numSamples) noexcept
{
    // Unaligned stores, so out may start at any float. For 39 samples the first loop covers 32,
    // the second 4 and the last 3; zero samples write nothing.
    const __m128 v = _mm_set1_ps (value);
    int i = 0;
    for (; i + 16 <= numSamples; i += 16)
    {
        _mm_storeu_ps (out + i, v);
        _mm_storeu_ps (out + i + 4, v);
        _mm_storeu_ps (out + i + 8, v);
        _mm_storeu_ps (out + i + 12, v);
    }
    for (; i + 4 <= numSamples; i += 4)
        _mm_storeu_ps (out + i, v);
    for (; i < numSamples; ++i)
        out[i] = value;
}

// Keeps the draw strictly below 1, so the ranges scaled from it exclude their upper end.
inline float nextUnitFloat (juce::Random& r) noexcept
{
    const float v = r.nextFloat();
    return v >= 1.0f ? 0.9999999f : v;
}

// Built once and shared by every pitch core.
const juce::dsp::LookupTableTransform<float>& sharedCentsTable()
{
    // Maps -1..1 to a frequency ratio of about -50..+50 cents: an input of 1 gives nearly
    // 2^(1/24), or 1.029. The first constructor to run builds the table, so the render calls find
    // it ready.
    static const juce::dsp::LookupTableTransform<float> table (
        [] (float x) { return std::pow (2.0f, 49.9999f * x / 1200.0f); }, -1.0f, 1.0f, 256);
    return table;
}
} // namespace

OscPitchCore::OscPitchCore()
    : OscPitchCore (vxdsp::nextRandomSeed())
{
}

OscPitchCore::OscPitchCore (juce::int64 randomSeed)
    : random (randomSeed),
      centsTable (sharedCentsTable())
{
    // Setting current and target together leaves each ramp at rest, so nothing slides in from an
    // arbitrary value before the first note.
    ln2 = std::log (2.0f);
    detune.setCurrentAndTargetValue (0.5f);
    tuneLog.setCurrentAndTargetValue (0.0f);
    fine.setCurrentAndTargetValue (0.0f);
    glideFrequency.setCurrentAndTargetValue (0.0f);
    for (auto& d : pitchDrift)
        d.setCurrentAndTargetValue (0.0f);
}

void OscPitchCore::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    sampleRateF = (float) sampleRate;
    // The floor of 8000 limits only this reciprocal; ramp and glide lengths still use the rate as
    // given.
    inverseSampleRate = 1.0f / juce::jmax (sampleRateF, 8000.0f);

    // The length is in steps, not necessarily samples. At 44100 Hz, 0.0001 s gives 4 steps and
    // 0.001 s gives 44. tuneLog steps once per sample, but detune and fine step once per
    // writeIncrements call, so their ramps last 4 and 44 blocks. The target is kept, and the ramp
    // comes to rest on it.
    auto resetRamp = [this] (auto& ramp, double seconds)
    {
        ramp.reset ((int) std::floor (sampleRate * seconds));
        ramp.setCurrentAndTargetValue (ramp.getTargetValue());
    };
    resetRamp (detune, 0.0001);
    resetRamp (tuneLog, 0.0001);
    resetRamp (fine, 0.001);
    resetRamp (glideFrequency, 0.0001);

    // A drift ramp with no steps counts as finished, so the next block draws a new segment for it.
    for (auto& d : pitchDrift)
    {
        d.reset (0);
        d.setCurrentAndTargetValue (0.0f);
    }

    for (auto& v : vibratos)
        v.prepare (sampleRate);
}

void OscPitchCore::setTuningRatio (double ratio) noexcept
{
    tuningRatio = (std::isfinite (ratio) && ratio > 0.0) ? ratio : 1.0;
}

void OscPitchCore::setOversamplingFactor (float factor) noexcept
{
    // Only the glide length is scaled by this factor; the increments keep using the rate given to
    // prepare.
    oversamplingFactor = (std::isfinite (factor) && factor > 0.0f) ? factor : 1.0f;
}

float OscPitchCore::cents (float x) const noexcept
{
    // The clamp applies to the sum of drift, fine and global fine tune, so together they bend the
    // pitch by at most about 50 cents. A fine of 0.8 with a global fine tune of 50 gives 1.3,
    // which counts as 1.
    return centsTable.processSample (vxdsp::clampSafe (x, -1.0f, 1.0f));
}

void OscPitchCore::startNote (const OscData& units, const SynthGlobalData& globalData, float newNote,
                              float previousNote, double ratio, int unitIndex, bool vectorUnit) noexcept
{
    const OscUnitParams& unit = units.units[juce::jlimit (0, OscData::numUnits - 1, unitIndex)];

    setTuningRatio (ratio);

    // Mode 1 runs several unison voices, and the stored count is one less than the number of
    // voices: 0 rearms one vibrato, 6 rearms all seven. Modes 0, 2, 3 and 4 rearm the first alone,
    // and any other mode rearms none.
    const int mode = globalData.oscMode.load (relaxed);
    if (mode == 1)
    {
        const int count = juce::jlimit (0, maxUnisonVoices - 1, (int) unit.unisonCount.load (relaxed));
        for (int i = 0; i <= count; ++i)
            vibratos[i].rearmAtNoteStart();
    }
    else if (mode >= 0 && mode <= 4)
    {
        vibratos[0].rearmAtNoteStart();
    }

    // Drops a glide left over from the previous note. The new one is planned in the next
    // writeIncrements call, which sees noteStarted.
    glideSamplesLeft = -1;
    note = newNote;
    // A negative previous note means there is none, so the glide starts at the new note itself and
    // has no distance to cover.
    glideStartNote = previousNote < 0.0f ? newNote : previousNote;
    glidePosition = glideStartNote;

    // Current and target are set together so that the note begins at its own tuning rather than
    // ramping from the last note's. Tune is stored as a natural logarithm: 12 semitones become ln
    // 2.
    if (vectorUnit)
    {
        const VectorOscParams& v = globalData.vectorOscs[juce::jlimit (0, 3, unitIndex)];
        detune.setCurrentAndTargetValue (1.0e-8f);
        fine.setCurrentAndTargetValue (vxdsp::clampSafe (v.fine.value.load (relaxed), -1.0f, 1.0f));
        tuneLog.setCurrentAndTargetValue (vxdsp::clampSafe (v.tune.value.load (relaxed), -48.0f, 48.0f) * ln2 / 12.0f);
    }
    else
    {
        detune.setCurrentAndTargetValue (vxdsp::clampSafe (unit.detune.value.load (relaxed), 1.0e-8f, 1.0f));
        fine.setCurrentAndTargetValue (vxdsp::clampSafe (unit.fine.value.load (relaxed), -1.0f, 1.0f));
        tuneLog.setCurrentAndTargetValue (vxdsp::clampSafe (unit.tune.value.load (relaxed), -48.0f, 48.0f) * ln2 / 12.0f);
    }

    noteStarted = true;
}

// Unlike startNote, this leaves the vibratos, the tuning ramps and glidePosition alone. A legato
// note that interrupts a glide thus has its glide time measured from the position already reached.
void OscPitchCore::startLegatoGlide (float newNote, float newGlideStartNote, double newTuningRatio) noexcept
{
    setTuningRatio (newTuningRatio);
    note = newNote;
    glideStartNote = newGlideStartNote < 0.0f ? newNote : newGlideStartNote;
    noteStarted = true;
}

OscPitchCore::PitchFields OscPitchCore::readPitchFields (const OscPitchContext& c, int unitIndex,
                                                         PitchSource source) const noexcept
{
    const vxdsp::SharedSCurveTables& s = *sCurves;
    const auto& modBlock = c.modBlock;
    const auto& noteSources = c.noteSources;
    const SynthGlobalData& globalData = c.globalData;
    const int numSamples = c.numSamples;
    PitchFields p;

    if (source == PitchSource::vectorUnit)
    {
        const VectorOscParams& v = globalData.vectorOscs[juce::jlimit (0, 3, unitIndex)];
        p.octave = v.octave.load (relaxed);
        p.tune = v.tune.value.load (relaxed);
        if (v.tune.modulated.load (relaxed))
            p.tune += oscmod::modulationOf (v.tune, s, 1, modBlock, noteSources, numSamples) * 12.0f;
        p.fine = v.fine.value.load (relaxed) + oscmod::modulationOf (v.fine, s, 0, modBlock, noteSources, numSamples);
        p.detune = 1.0e-8f;
    }
    else
    {
        // For a sub the given index is replaced: the sub master setting 0, 1 or 2 selects unit 3,
        // 0 or 1 through subMasterUnits.
        int index = juce::jlimit (0, OscData::numUnits - 1, unitIndex);
        if (source == PitchSource::subOfMaster)
            index = subMasterUnits[juce::jlimit (0, 2, (int) globalData.subMaster.load (relaxed))];

        const OscUnitParams& unit = c.units.units[index];
        p.octave = unit.octave.load (relaxed);
        p.tune = unit.tune.value.load (relaxed);
        if (unit.tune.modulated.load (relaxed))
        {
            // The range setting widens tune modulation in octaves: 0 gives 12 semitones for a full
            // amount, 3 gives 48. With range 1 an amount of 0.5 adds 0.5 * 12 * 2 = 12 semitones.
            const int range = (int) vxdsp::clampSafe (unit.tuneRange.load (relaxed), 0.0f, 3.0f);
            p.tune += oscmod::modulationOf (unit.tune, s, 1, modBlock, noteSources, numSamples) * 12.0f * (float) (range + 1);
        }
        p.fine = unit.fine.value.load (relaxed) + oscmod::modulationOf (unit.fine, s, 0, modBlock, noteSources, numSamples);
        p.detune = unit.detune.value.load (relaxed) + oscmod::modulationOf (unit.detune, s, 0, modBlock, noteSources, numSamples);
    }

    // The limits apply after modulation, so a base value and its modulation together cannot leave
    // the range. Detune keeps a small positive floor, which also serves as the vector unit's fixed
    // value.
    p.octave = vxdsp::clampSafe (p.octave, -2.0f, 2.0f);
    p.tune = vxdsp::clampSafe (p.tune, -48.0f, 48.0f);
    p.fine = vxdsp::clampSafe (p.fine, -1.0f, 1.0f);
    p.detune = vxdsp::clampSafe (p.detune, 1.0e-8f, 1.0f);
    return p;
}

void OscPitchCore::writeIncrements (const OscPitchContext& c, float* firstIncrements, int unitIndex,
                                    int voiceCount, PitchSource source, IncrementFill fill,
                                    bool singleChannelGlide) noexcept
{
    // Cleared before the early return, so a call that writes nothing cannot leave the flag of an
    // earlier block standing.
    steadyIncrements = false;
    auto& incrementBlock = c.incrementBlock;
    const int numSamples = juce::jmin (c.numSamples, (int) incrementBlock.getNumSamples());
    // Eight channels are required because channels 0 to 6 belong to the unison voices and channel
    // 7 holds the shared glide curve.
    if (numSamples <= 0 || incrementBlock.getNumChannels() < 8)
        return;
    // Starts again with the shorter length, so that the modulation maxima and the glide counters
    // cover exactly the samples written. The second call finds equal lengths and goes on.
    if (numSamples < c.numSamples)
        return writeIncrements (c.withLength (numSamples), firstIncrements, unitIndex, voiceCount, source, fill,
                                singleChannelGlide);

    const SynthGlobalData& globalData = c.globalData;
    const bool followsMaster = source == PitchSource::subOfMaster;
    const bool vectorUnit = source == PitchSource::vectorUnit;
    voiceCount = juce::jlimit (1, maxUnisonVoices, voiceCount);
    const float glideTime = std::isfinite (c.glideTime) ? c.glideTime : 0.0f;

    const PitchFields p = readPitchFields (c, unitIndex, source);

    // The cast drops any fraction towards zero, so the octave shift is a whole number of
    // semitones: an octave of -1 gives -12. A sub goes down a further 0, 12 or 24.
    float octaveOffset = (float) (int) (12.0f * p.octave);
    if (followsMaster)
        octaveOffset -= 12.0f * (float) juce::jlimit (0, 2, (int) globalData.subOctave.load (relaxed));

    const float bend = vxdsp::clampSafe (globalData.pitchBendValue.load (relaxed), -1.0f, 1.0f);
    // Up and down bends have separate ranges. The down range is positive and the bend itself
    // carries the sign: -0.5 with a range of 2 gives -1 semitone.
    const float bendSemitones = bend > 0.0f ? bend * vxdsp::clampSafe (globalData.pitchBendUp.load (relaxed), 0.0f, 48.0f)
                                            : bend * vxdsp::clampSafe (globalData.pitchBendDown.load (relaxed), 0.0f, 48.0f);

    tuneLog.setTargetValue (p.tune * ln2 / 12.0f);
    const float transpose = vxdsp::clampSafe (globalData.transpose.load (relaxed), -24.0f, 24.0f);
    const float tuneWithTranspose = p.tune + transpose;

    fine.setTargetValue (p.fine);
    // One step of the fine ramp per call, so fine tuning is constant within a block. The global
    // value counts in hundredths, 100 adding 1, which cents reads as about half a semitone.
    const float m = fine.getNextValue() + 0.01f * vxdsp::clampSafe (globalData.fineTune.load (relaxed), -100.0f, 100.0f);

    detune.setTargetValue (p.detune);
    // The power only when the detune moved.
    const float detuneNow = detune.getNextValue();
    // lastDetune starts at -1, outside the clamped detune range, so the first block computes the
    // amount. It runs from about 0.05 at the lowest detune to 0.39 at 1, so unison voices stay
    // slightly apart even with detune down.
    if (! (detuneNow == lastDetune))
    {
        lastDetune = detuneNow;
        lastSpreadAmount = std::pow (detuneNow, 2.1f) * 0.34f + 0.05f;
    }
    const float spreadAmount = lastSpreadAmount;

    // Runs once per note, in the first block after a start or legato call. Steps that need the new
    // glide's length and end points must come after it.
    if (noteStarted)
    {
        noteStarted = false;
        if (glideTime > 0.0f)
        {
            const float g = juce::jmin (glideTime, 1.0f);
            // In mode 1 the time comes from the curve and ignores the interval. Otherwise it grows
            // with the distance left: 12 semitones at g = 0.5 take 12 / 127 * 20 * 0.5 = 0.945
            // seconds.
            const float seconds = globalData.portamentoMode.load (relaxed) == 1
                                      ? (*curves)[oscmod::glideCurve].processSample (g)
                                      : std::abs (note - glidePosition) / 127.0f * 20.0f * g;

            glideSamplesLeft = (int) (sampleRateF * seconds * oversamplingFactor);
            if (glideSamplesLeft > 0)
                glideNoteStep = (note - glideStartNote) / (float) glideSamplesLeft;

            // Both end points are fixed here with this block's octave, tune and transpose, and the
            // glide runs linearly in hertz between them. From note 57 to 69 with no offsets it
            // goes from 220 to 440.
            const float startFrequency = 440.0f * std::pow (2.0f, (octaveOffset + glideStartNote + tuneWithTranspose - 69.0f) / 12.0f);
            const float targetFrequency = 440.0f * std::pow (2.0f, (octaveOffset + note + tuneWithTranspose - 69.0f) / 12.0f);

            // The length has to be set first: reset brings the ramp to rest, the next call places
            // it at the start frequency, and setTargetValue then begins a ramp of that many steps.
            glideFrequency.reset ((int) std::floor (seconds * oversamplingFactor * sampleRate));
            glideFrequency.setCurrentAndTargetValue (startFrequency);
            if (targetFrequency != startFrequency)
                glideFrequency.setTargetValue (targetFrequency);
        }
        else
        {
            glidePosition = note;
            glideSamplesLeft = -1;
        }
    }

    // Drift of each unison voice; a segment lasts as many blocks as its ramp has steps.
    float drift[maxUnisonVoices] {};
    if (! vectorUnit)
    {
        for (int i = 0; i < voiceCount; ++i)
        {
            auto& d = pitchDrift[i];
            if (! d.isSmoothing())
            {
                // At 44100 Hz a segment has 13 to 132 steps, one per block. Its target lies within
                // 0.005 either way, roughly a quarter of a cent. Length is drawn before target,
                // voice by voice; changing that order changes the drift a fixed seed produces.
                const int length = (int) std::floor ((nextUnitFloat (random) * 0.0027f + 0.0003f) * sampleRate);
                d.reset (length);
                d.setCurrentAndTargetValue (d.getTargetValue());
                d.setTargetValue (nextUnitFloat (random) * 0.01f - 0.005f);
            }
            drift[i] = d.getNextValue();
        }
    }

    // Blends between no spread and the full table ratio. At an amount of 0.39, voice 1 gets 0.61 +
    // 0.39 * 1.0295 = 1.0115. Voice 0 has a table ratio of 1 and keeps the centre pitch.
    auto spreadFactor = [&] (int i) { return (1.0f - spreadAmount) + spreadAmount * unisonSpread[i]; };
    // firstWhenSteady still writes whole channels here, because a glide or a tune ramp changes
    // from sample to sample.
    const int written = fill == IncrementFill::first ? 1 : numSamples;

    if (glideSamplesLeft > 0)
    {
        // The count may pass below zero in the last block: with 100 left and blocks of 64 it goes
        // to 36, then -28. The ramp holds its target for those last 28 samples, and the next block
        // takes the held-pitch path.
        glideSamplesLeft -= numSamples;
        glidePosition += (float) numSamples * glideNoteStep;

        const bool single = singleChannelGlide || vectorUnit;
        // A single channel is built in place in channel 0. Several voices need the unscaled curve
        // kept in channel 7, since each multiplies it by its own factor.
        float* glide = incrementBlock.getChannelPointer (single ? 0 : 7);
        for (int i = 0; i < written; ++i)
            glide[i] = glideFrequency.getNextValue();
        // The ramp moves on by the whole block even when one value is written, so the next block
        // continues at the same point for every fill mode.
        for (int i = written; i < numSamples; ++i)
            glideFrequency.getNextValue();

        const int channels = single ? 1 : voiceCount;
        for (int v = 0; v < channels; ++v)
        {
            float* out = incrementBlock.getChannelPointer ((size_t) v);
            // Hertz times the reciprocal rate gives cycles per sample: 440 at 44100 Hz is about
            // 0.00998.
            float factor = cents (drift[v] + m) * inverseSampleRate;
            if (v > 0)
                factor *= spreadFactor (v);
            for (int i = 0; i < written; ++i)
                out[i] = glide[i] * factor;
            firstIncrements[v] = out[0];
        }
        return;
    }

    {
        float* out = incrementBlock.getChannelPointer (0);
        // The tune is left out of this offset because tuneLog adds it, sample by sample while it
        // ramps. The natural logarithm lets both be summed before a single exponential.
        const float offset = (octaveOffset + note + transpose + bendSemitones - 69.0f) / 12.0f * ln2;
        const float factor = (float) ((double) cents (drift[0] + m) * 440.0 * (double) inverseSampleRate * tuningRatio);
        if (tuneLog.isSmoothing())
        {
            for (int i = 0; i < written; ++i)
                out[i] = padeExp (tuneLog.getNextValue() + offset) * factor;
            for (int i = written; i < numSamples; ++i)
                tuneLog.getNextValue();
        }
        else
        {
            fillIncrements (out, padeExp (tuneLog.getTargetValue() + offset) * factor,
                            fill == IncrementFill::all ? numSamples : 1);
            // Set only when the tune ramp is at rest. While it moves, channel 0 differs between
            // samples and the flag stays false.
            steadyIncrements = true;
        }
        firstIncrements[0] = out[0];
    }

    // The other channels hold one value each, read whole unless the first is steady too.
    const int steadyWritten = fill == IncrementFill::all || (fill == IncrementFill::firstWhenSteady && ! steadyIncrements)
                                  ? numSamples : 1;
    const double semitones = (double) (octaveOffset + note + tuneWithTranspose + bendSemitones - 69.0f);
    for (int v = 1; v < voiceCount; ++v)
    {
        // Computed once per voice and block, with the tune taken at its new value directly; the
        // short tune ramp is heard in voice 0 alone.
        const float value = (float) (std::pow (2.0, semitones / 12.0) * 440.0 * (double) cents (drift[v] + m)
                                     * tuningRatio * (double) inverseSampleRate * (double) spreadFactor (v));
        fillIncrements (incrementBlock.getChannelPointer ((size_t) v), value, steadyWritten);
        firstIncrements[v] = value;
    }
}

void OscPitchCore::accumulate (float* phaseOut, const float* increments, float& phase, int numSamples) noexcept
{
    // A phase that is not finite restarts at 0 instead of spreading through the block.
    float p = std::isfinite (phase) ? phase : 0.0f;

    // Increments strictly between -1 and 1.
    if (p >= 0.0f && p < 1.0f && allInRange (increments, numSamples, -0.99999994f, 1.0f))
    {
        // Every step stays in range. With p at +0 rather than -0 no sum is -0,
        // so a sum in [0, 1) is already the wrapped phase.
        p += 0.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            // With phase and increment in these ranges one correction is enough: 0.9 + 0.25
            // becomes 0.15, and 0.1 - 0.3 becomes 0.8.
            float sum = p + increments[i];
            if (sum >= 1.0f)
                sum -= 1.0f;
            else if (sum < 0.0f)
            {
                sum += 1.0f;
                // A tiny negative sum such as -1e-9 rounds to exactly 1 once 1 is added, and 1 is
                // outside the phase range.
                if (sum >= 1.0f)
                    sum = 0.0f;
            }
            phaseOut[i] = sum;
            p = sum;
        }
        phase = p;
        return;
    }

    // General path, deciding sample by sample. An increment of 2.5 from phase 0.75 takes the floor
    // branch: 3.25 - 3 = 0.25. An increment that is not finite leaves the phase where it is.
    for (int i = 0; i < numSamples; ++i)
    {
        const float inc = increments[i];

        if (inc > -1.0f && inc < 1.0f && p >= 0.0f && p < 1.0f)
        {
            // The sum lies in (-1, 2): its floor is -1, 0 or 1 (-0 for a
            // zero sum, so that -0 becomes +0 as with the floor).
            p += inc;
            p -= p >= 1.0f ? 1.0f : (p < 0.0f ? -1.0f : -0.0f);
        }
        else
        {
            p += std::isfinite (inc) ? inc : 0.0f;
            p -= std::floor (p);
        }

        if (p >= 1.0f)
            p = 0.0f;
        phaseOut[i] = p;
    }
    phase = p;
}

bool OscPitchCore::steadyRampFits (float inc, float phase) noexcept
{
    const float p = std::isfinite (phase) ? phase : 0.0f;
    // A NaN increment fails these comparisons, and negative increments are excluded too, so both
    // go to accumulate.
    return p >= 0.0f && p < 1.0f && inc >= 0.0f && inc < 1.0f;
}

void OscPitchCore::accumulateSteady (float* phaseOut, const float* increments, float& phase, int numSamples) noexcept
{
    const float inc = numSamples > 0 ? increments[0] : 0.0f;
    float p = std::isfinite (phase) ? phase : 0.0f;

    // The fallback reads the whole increment array, so a caller that wrote only the first value
    // has to check steadyRampFits beforehand.
    if (! steadyRampFits (inc, p))
    {
        accumulate (phaseOut, increments, phase, numSamples);
        return;
    }

    phase = p;
    accumulateSteadyInRange (phaseOut, inc, phase, numSamples);
}

void OscPitchCore::accumulateSteadyInRange (float* phaseOut, float inc, float& phase, int numSamples) noexcept
{
    vxdsp::fillSteadyPhaseRamp (phaseOut, inc, phase, numSamples);
}

void OscPitchCore::renderPhases (const OscPitchContext& c, float* phases, float* firstIncrements, int unitIndex,
                                 int voiceCount, PitchSource source, bool publishForSync) noexcept
{
    auto& incrementBlock = c.incrementBlock;
    auto& phaseBlock = c.phaseBlock;
    const int numSamples = juce::jmin (c.numSamples, (int) incrementBlock.getNumSamples(), (int) phaseBlock.getNumSamples());
    if (numSamples <= 0 || incrementBlock.getNumChannels() < 8 || phaseBlock.getNumChannels() < 8)
        return;
    if (numSamples < c.numSamples)
        return renderPhases (c.withLength (numSamples), phases, firstIncrements, unitIndex, voiceCount, source,
                             publishForSync);

    const bool isSub = source == PitchSource::subOfMaster;
    voiceCount = juce::jlimit (1, maxUnisonVoices, voiceCount);
    // A lone sub without vibrato reads a steady block's first increment only.
    const bool firstWhenSteady = isSub && voiceCount == 1 && ! publishForSync;
    computeIncrements (c, firstIncrements, unitIndex, voiceCount, source,
                       firstWhenSteady ? IncrementFill::firstWhenSteady : IncrementFill::all);

    const auto& vibratoLfo = c.vibratoLfo;
    // An LFO block that is missing or too short means no vibrato for this block, not a partial
    // one.
    const bool haveLfo = vibratoLfo.getNumChannels() > 0 && (int) vibratoLfo.getNumSamples() >= numSamples;
    float* scratch = incrementBlock.getChannelPointer (7);

    if (voiceCount == 1)
    {
        bool steady = steadyIncrements;
        // The vibrato call stands on the left of the && so that it runs even when the increments
        // are not steady; swapping the operands would skip it during glides and tune ramps.
        if (! isSub && haveLfo)
            steady = ! vibratos[0].apply (c, incrementBlock.getChannelPointer (0), scratch, unitIndex) && steady;

        float* increments = incrementBlock.getChannelPointer (0);
        // The steady ramp outside its range takes every increment.
        if (steady && firstWhenSteady && ! steadyRampFits (increments[0], phases[0]))
            fillIncrements (increments, increments[0], numSamples);

        if (steady)
            accumulateSteady (phaseBlock.getChannelPointer (0), incrementBlock.getChannelPointer (0), phases[0], numSamples);
        else
            accumulate (phaseBlock.getChannelPointer (0), incrementBlock.getChannelPointer (0), phases[0], numSamples);

        // Taken after vibrato and accumulation, so the copies match what this voice renders.
        // Channels 1 and 2 are free because only one voice is running.
        if (publishForSync)
        {
            juce::FloatVectorOperations::copy (incrementBlock.getChannelPointer (1), phaseBlock.getChannelPointer (0), numSamples);
            juce::FloatVectorOperations::copy (incrementBlock.getChannelPointer (2), incrementBlock.getChannelPointer (0), numSamples);
        }
        return;
    }

    // Tracked per voice, since a vibrato may change one channel and leave another holding a single
    // value.
    bool steady[maxUnisonVoices] {};
    for (int v = 0; v < voiceCount; ++v)
        steady[v] = steadyIncrements;

    if (haveLfo)
        for (int v = 0; v < voiceCount; ++v)
            if (vibratos[v].apply (c, incrementBlock.getChannelPointer ((size_t) v), scratch, unitIndex))
                steady[v] = false;

    for (int v = 0; v < voiceCount; ++v)
    {
        float* out = phaseBlock.getChannelPointer ((size_t) v);
        const float* increments = incrementBlock.getChannelPointer ((size_t) v);
        if (steady[v])
            accumulateSteady (out, increments, phases[v], numSamples);
        else
            accumulate (out, increments, phases[v], numSamples);
    }
}

void OscPitchCore::renderIncrements (const OscPitchContext& c, float* firstIncrements, int unitIndex,
                                     PitchSource source) noexcept
{
    auto& incrementBlock = c.incrementBlock;
    const int numSamples = juce::jmin (c.numSamples, (int) incrementBlock.getNumSamples());
    if (numSamples <= 0 || incrementBlock.getNumChannels() < 8)
        return;
    if (numSamples < c.numSamples)
        return renderIncrements (c.withLength (numSamples), firstIncrements, unitIndex, source);

    // The default fill writes every sample, which the calling waveform code needs when it steps
    // its own phase.
    computeIncrements (c, firstIncrements, unitIndex, 1, source);

    if (c.vibratoLfo.getNumChannels() > 0 && (int) c.vibratoLfo.getNumSamples() >= numSamples)
        vibratos[0].apply (c, incrementBlock.getChannelPointer (0), incrementBlock.getChannelPointer (6), unitIndex);
}

bool OscPitchCore::vibratoStaysIdle (const SynthGlobalData& globalData, int depthIndex, int voiceCount) const noexcept
{
    voiceCount = juce::jlimit (1, maxUnisonVoices, voiceCount);
    for (int v = 0; v < voiceCount; ++v)
        if (! vibratos[v].staysIdle (globalData, depthIndex))
            return false;
    return true;
}

void OscPitchCore::renderScaledPhase (const OscPitchContext& c, float* phaseChannel, float& phase,
                                      float* firstIncrements, int unitIndex, float multiplier) noexcept
{
    auto& incrementBlock = c.incrementBlock;
    const int numSamples = juce::jmin (c.numSamples, (int) incrementBlock.getNumSamples());
    if (numSamples <= 0 || incrementBlock.getNumChannels() < 8 || phaseChannel == nullptr)
        return;
    if (numSamples < c.numSamples)
        return renderScaledPhase (c.withLength (numSamples), phaseChannel, phase, firstIncrements, unitIndex, multiplier);

    // The first increment is reported here, before vibrato and multiplier are applied.
    writeIncrements (c, firstIncrements, unitIndex, 1, PitchSource::unit, IncrementFill::all, true);

    float* increments = incrementBlock.getChannelPointer (0);
    bool steady = steadyIncrements;
    if (c.vibratoLfo.getNumChannels() > 0 && (int) c.vibratoLfo.getNumSamples() >= numSamples)
        steady = ! vibratos[0].apply (c, increments, incrementBlock.getChannelPointer (1), unitIndex) && steady;

    // One scaled increment for the whole block: the steady ramp, as
    // accumulate would step it.
    if (steady)
    {
        // The multiplier can push the increment out of range: 0.3 times 4 is 1.2, which goes to
        // the general path below. On this path channel 0 keeps its unscaled values, while the path
        // below scales it in place.
        const float inc = increments[0] * multiplier;
        const float start = std::isfinite (phase) ? phase : 0.0f;
        if (start >= 0.0f && start < 1.0f && inc >= 0.0f && inc < 1.0f)
        {
            phase = start;
            accumulateSteadyInRange (phaseChannel, inc, phase, numSamples);
            return;
        }
    }

    juce::FloatVectorOperations::multiply (increments, multiplier, numSamples);
    accumulate (phaseChannel, increments, phase, numSamples);
}

bool OscPitchCore::applyVibrato (const OscPitchContext& c, int instance, int targetChannel, int depthIndex,
                                 bool steadyTarget) noexcept
{
    auto& incrementBlock = c.incrementBlock;
    const int numSamples = juce::jmin (c.numSamples, (int) incrementBlock.getNumSamples());
    // If any condition fails the channel is left as it was and false is returned, so a caller may
    // go on treating a steady channel as steady.
    const bool blocksFit = numSamples > 0 && targetChannel >= 0 && targetChannel < 8
                        && incrementBlock.getNumChannels() >= 8
                        && c.vibratoLfo.getNumChannels() > 0 && (int) c.vibratoLfo.getNumSamples() >= numSamples;
    if (! blocksFit)
        return false;
    if (numSamples < c.numSamples)
        return applyVibrato (c.withLength (numSamples), instance, targetChannel, depthIndex, steadyTarget);

    return vibratos[juce::jlimit (0, maxUnisonVoices - 1, instance)].apply (
        c, incrementBlock.getChannelPointer ((size_t) targetChannel), incrementBlock.getChannelPointer (7), depthIndex,
        steadyTarget);
}
