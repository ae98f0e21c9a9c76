/*
 * Pins down what Torvin_ModEngineBase gives an engine that overrides nothing but processBlock: its
 * values before prepare, calls that do nothing, the rule for sharing a unit between voices, and
 * the publishing of a display value. ConstantEngine serves as that engine. It fills channel 0 with
 * its level, so the tests can tell its output from a block or display slot that was left alone.
 */
#include "engine/voice/mod/Torvin_ModEngineBase.h"
#include "models/SynthGlobalData.h"

#include <gtest/gtest.h>

namespace
{
// The smallest engine: writes a constant into channel 0.
class ConstantEngine : public Torvin_ModEngineBase
{
public:
    ConstantEngine (int unit, int voice) : Torvin_ModEngineBase (unit, voice) {}

    // Touches only the first numSamples samples of channel 0 and ignores the remaining arguments.
    void processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int, bool, int numSamples) override
    {
        output.getSingleChannelBlock (0).getSubBlock (0, (size_t) numSamples).fill (level);
    }

    float level = 0.75f;
};
} // namespace

TEST (Torvin_ModEngineBase, DefaultsBeforePrepare)
{
    ConstantEngine engine (1, 4);
    EXPECT_EQ (engine.getUnitIndex(), 1);
    EXPECT_EQ (engine.getVoiceIndex(), 4);
    EXPECT_EQ (engine.getTempo(), 120.0f);
    EXPECT_EQ (engine.getSpec().sampleRate, 10000.0);
    EXPECT_EQ (engine.getSpec().maximumBlockSize, 10u);
    EXPECT_EQ (engine.getSpec().numChannels, 2u);

    engine.setTempo (93.0f);
    EXPECT_EQ (engine.getTempo(), 93.0f);

    // The base's other operations do nothing and leave the output alone.
    juce::AudioBuffer<float> buffer (1, 8);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);
    // Calls through the base type, so everything that ConstantEngine does not override runs the
    // base's own version.
    Torvin_ModEngineBase& base = engine;
    base.prepare ({ 48000.0, 8, 1 });
    base.noteOn (-1);
    base.noteOff (-1);
    base.syncToPpq (3.0f);
    base.updateShape();
    base.processWithSources (block, block, block, 0.0f, true, 0, false, 8);
    base.processMacros (block);
    EXPECT_EQ (buffer.getMagnitude (0, 8), 0.0f);

    // The same reference and block do carry the override's output, so the silence just checked
    // comes from the base's functions.
    base.processBlock (block, 0.0f, true, 0, false, 8);
    EXPECT_EQ (buffer.getSample (0, 7), 0.75f);
}

TEST (Torvin_ModEngineBase, SharedUnitRule)
{
    // Either mode alone is enough to make a unit shared; only with both at 0 does each voice run
    // its own.
    struct Case
    {
        float triggerMode;
        int voiceMode;
        bool shared;
    };

    const Case cases[] = {
        { 0.0f, 0, false }, // Poly trigger, Poly voices
        { 1.0f, 0, true },  // Mono trigger
        { 0.0f, 1, true },  // Mono voices
        { 0.0f, 2, true },  // Legato voices
    };

    for (const auto& c : cases)
        EXPECT_EQ (Torvin_ModEngineBase::isSharedUnit (c.triggerMode, c.voiceMode), c.shared);

    // Each index is the modulation channel plus 7: LFO1 in channel 0 gives 7, S&H in channel 2
    // gives 9 and SEQ3 in channel 5 gives 12.
    EXPECT_EQ (Torvin_ModEngineBase::lfoDisplayIndex (0), 7);
    EXPECT_EQ (Torvin_ModEngineBase::lfoDisplayIndex (1), 8);
    EXPECT_EQ (Torvin_ModEngineBase::sahDisplayIndex(), 9);
    EXPECT_EQ (Torvin_ModEngineBase::stepSeqDisplayIndex (2), 12);
}

TEST (Torvin_ModEngineBase, DisplayValueComesFromTheDisplayVoiceOrASharedUnit)
{
    SynthGlobalData globalData;
    globalData.lastStartedVoice = 3;

    juce::AudioBuffer<float> buffer (1, 4);
    juce::dsp::AudioBlock<float> block (buffer);

    struct Case
    {
        int voice;
        bool shared;
        bool writes;
    };

    const Case cases[] = {
        { 3, false, true },
        { 2, false, false },
        { 2, true, true },
        { 0, true, true },
    };

    for (const auto& c : cases)
    {
        // Reset for each case, because the slot would otherwise still hold what an earlier case
        // published.
        globalData.modulationDisplay[7] = -5.0f;
        ConstantEngine engine (0, c.voice);
        // Ties the level to the voice, 3.25 for voice 3 and 2.25 for voice 2, so the value shows
        // who wrote it.
        engine.level = 0.25f + (float) c.voice;
        engine.processBlock (block, 0.0f, true, 0, false, 4);
        engine.publishDisplayValue (globalData, Torvin_ModEngineBase::lfoDisplayIndex (0), block, c.shared);
        EXPECT_EQ (globalData.modulationDisplay[7].load(), c.writes ? engine.level : -5.0f) << c.voice;
    }

    // Indices outside the display are ignored.
    ConstantEngine engine (0, 3);
    // The first index past the end and the one before the start. Voice and shared flag would both
    // permit the write, so only the index can stop it.
    engine.publishDisplayValue (globalData, SynthGlobalData::numModulationDisplayChannels, block, true);
    engine.publishDisplayValue (globalData, -1, block, true);
}
