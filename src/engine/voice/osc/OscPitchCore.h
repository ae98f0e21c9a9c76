#pragma once

#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "engine/voice/osc/OscPitchContext.h"
#include "engine/voice/osc/OscVibrato.h"

#include <juce_dsp/juce_dsp.h>

class OscData;
class SynthGlobalData;

// Pitch of one oscillator engine: note, octave, tune, fine, transpose, pitch
// bend and microtuning ratio turned into per-sample phase increments (cycles
// per sample), with portamento, unison spread and drift, vibrato and phase
// accumulation. Blocks are views over the voice's scratch storage:
// incrementBlock and phaseBlock have eight channels (channel 7 scratch;
// channels 1 and 2 of incrementBlock carry the first oscillator's phase and
// increment for hard sync), vibratoLfo has one. They come, with the units,
// the global data and the block's length, in one OscPitchContext; a context
// longer than its blocks renders as many samples as they hold.
class OscPitchCore
{
public:
    static constexpr int maxUnisonVoices = 7;

    OscPitchCore();
    // A fixed seed makes the unison drift reproducible.
    explicit OscPitchCore (juce::int64 randomSeed);

    void prepare (const juce::dsp::ProcessSpec& spec);

    // With vectorUnit the tune and fine ramps start from the vector unit
    // unitIndex of globalData, the unit whose values the increments follow.
    void startNote (const OscData& units, const SynthGlobalData& globalData, float note,
                    float previousNote, double tuningRatio, int unitIndex, bool vectorUnit = false) noexcept;

    void startLegatoGlide (float newNote, float newGlideStartNote, double newTuningRatio) noexcept;

    // Microtuning ratio of the note; the voice writes it before every block.
    // A ratio that is not finite or not positive counts as 1.
    void setTuningRatio (double ratio) noexcept;
    double getTuningRatio() const noexcept { return tuningRatio; }

    void setOversamplingFactor (float factor) noexcept;

    // The unit whose pitch a core follows: the OscData unit unitIndex; for a
    // sub oscillator the unit that synth_sub_master names, synth_sub_oct
    // octaves down (a sub takes no vibrato); or the vector-oscillator unit
    // unitIndex of the global data.
    enum class PitchSource { unit, subOfMaster, vectorUnit };

    // Which increments computeIncrements writes: all of them, only each
    // channel's first (the ramps still step over the whole block), or only
    // the first where a channel holds one value for the block
    // (hasSteadyIncrements() then tells).
    enum class IncrementFill { all, first, firstWhenSteady };

    // The increments of unison voices 0..voiceCount-1 into channels
    // 0..voiceCount-1 of c.incrementBlock, each voice's first into firstIncrements.
    void computeIncrements (const OscPitchContext& c, float* firstIncrements, int unitIndex, int voiceCount,
                            PitchSource source = PitchSource::unit, IncrementFill fill = IncrementFill::all) noexcept
    {
        writeIncrements (c, firstIncrements, unitIndex, voiceCount, source, fill, false);
    }

    // computeIncrements, the vibratos (channel 7 as scratch) and the phases
    // into channels 0..voiceCount-1 of c.phaseBlock. With publishForSync a lone
    // voice's phases and increments also go to channels 1 and 2 of the
    // increment block, for the next oscillator's hard sync.
    void renderPhases (const OscPitchContext& c, float* phases, float* firstIncrements, int unitIndex,
                       int voiceCount, PitchSource source = PitchSource::unit, bool publishForSync = false) noexcept;

    // One voice's increments with vibrato 0 (channel 6 as scratch), for
    // waveform code that advances its own phase.
    void renderIncrements (const OscPitchContext& c, float* firstIncrements, int unitIndex,
                           PitchSource source = PitchSource::unit) noexcept;

    // Whether none of the first voiceCount vibratos can read the LFO in the
    // next block (see OscVibrato::staysIdle).
    bool vibratoStaysIdle (const SynthGlobalData& globalData, int depthIndex, int voiceCount) const noexcept;

    // One voice whose running glide writes channel 0 alone, vibrato 0 with
    // channel 1 as scratch, the increments times multiplier accumulated into
    // phaseChannel.
    void renderScaledPhase (const OscPitchContext& c, float* phaseChannel, float& phase, float* firstIncrements,
                            int unitIndex, float multiplier) noexcept;

    // Vibrato instance `instance` on increment channel targetChannel (channel 7
    // overwritten as scratch), for engines that compute their increments with
    // computeIncrements.
    // steadyTarget: the channel holds one value, written at its first sample
    // alone (as IncrementFill::firstWhenSteady leaves it); where the vibrato
    // moves it, the whole channel is written. Returns whether the channel changed.
    bool applyVibrato (const OscPitchContext& c, int instance, int targetChannel, int depthIndex,
                       bool steadyTarget = false) noexcept;

    // Phases of a block: `phase` advanced by each increment (a non-finite one
    // counts as 0) and wrapped into [0, 1) as x - floor (x), 1 becoming 0.
    static void accumulate (float* phaseOut, const float* increments, float& phase, int numSamples) noexcept;

    // accumulate for a block whose increments all equal increments[0], with
    // the same result: where the phase stays within one power-of-two range
    // every step adds the same rounded amount, so four phases come at a time.
    static void accumulateSteady (float* phaseOut, const float* increments, float& phase, int numSamples) noexcept;
    // Whether accumulateSteady reads increments[0] alone for this increment and phase.
    static bool steadyRampFits (float inc, float phase) noexcept;

    // The same for one increment in [0, 1) from a phase in [0, 1) (either
    // zero); phases as accumulate gives them.
    static void accumulateSteadyInRange (float* phaseOut, float increment, float& phase, int numSamples) noexcept;

    float getNote() const noexcept { return note; }
    bool isGliding() const noexcept { return glideSamplesLeft > 0; }
    // Whether the last computeIncrements filled each channel with one value.
    bool hasSteadyIncrements() const noexcept { return steadyIncrements; }
    int getGlideSamplesLeft() const noexcept { return glideSamplesLeft; }

private:
    struct PitchFields
    {
        float octave = 0.0f;
        float tune = 0.0f;
        float fine = 0.0f;
        float detune = 0.1f;
    };

    PitchFields readPitchFields (const OscPitchContext& c, int unitIndex, PitchSource source) const noexcept;
    // computeIncrements; with singleChannelGlide a running glide writes channel 0 alone.
    void writeIncrements (const OscPitchContext& c, float* firstIncrements, int unitIndex, int voiceCount,
                          PitchSource source, IncrementFill fill, bool singleChannelGlide) noexcept;
    float cents (float x) const noexcept;

    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    double sampleRate = 44100.0;
    float ln2 = 0.6931472f;
    float sampleRateF = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    double tuningRatio = 1.0;
    bool noteStarted = false;
    // Whether the last computeIncrements filled every channel with one value.
    bool steadyIncrements = false;
    float note = 0.0f;
    float glideStartNote = 0.0f;
    float glidePosition = 0.0f;
    float glideNoteStep = 0.0f;
    int glideSamplesLeft = -1;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> glideFrequency;
    float oversamplingFactor = 1.0f;
    float unisonSpread[8] { 1.0f, 1.0295312f, 0.9697585f, 1.0621654f, 0.9371156f, 1.1074524f, 0.8899769f, 1.0f };
    juce::Random random;
    const juce::dsp::LookupTableTransform<float>& centsTable;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> detune;
    float lastDetune = -1.0f;
    float lastSpreadAmount = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> tuneLog;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fine;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> pitchDrift[8];
    int subMasterUnits[3] { 3, 0, 1 };
    OscVibrato vibratos[maxUnisonVoices];
};
