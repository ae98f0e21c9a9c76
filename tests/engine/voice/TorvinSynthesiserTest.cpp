#include <gtest/gtest.h>

#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/voice/TorvinSound.h"
#include "engine/voice/TorvinSynthesiser.h"
#include "engine/voice/TorvinVoice.h"

#include <cmath>

namespace
{
// A synthesiser with 20 voices and one sound in front of a pass-through rack,
// prepared the way the processor prepares it.
struct SynthRig
{
    static constexpr int blockSize = 480;

    explicit SynthRig (double sampleRate)
        : rack (&order, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr),
          synth (nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &rack)
    {
        for (int k = 0; k < TorvinSynthesiser::maxVoices; ++k)
            synth.addVoice (new TorvinVoice (k, &synth, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr));
        synth.addSound (new TorvinSound());

        const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
        rack.prepare (spec);
        synth.prepare (spec);
        synth.setCurrentPlaybackSampleRate (sampleRate);
        synth.setNoteStealingEnabled (true);

        valueBlock = juce::dsp::AudioBlock<float> (valueStorage, 1, 7);
        valueBlock.clear();
        synth.setMidiSourceBlock (valueBlock);

        for (int k = 0; k < synth.getNumVoices(); ++k)
            static_cast<TorvinVoice*> (synth.getVoice (k))->prepare (spec);
    }

    // Renders one block into a cleared buffer, as the processor does, and
    // returns its peak.
    float render (const juce::MidiBuffer& midi = {})
    {
        buffer.setSize (2, blockSize, false, false, true);
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, blockSize);
        return buffer.getMagnitude (0, blockSize);
    }

    // Renders for a while and returns the peak of the last block.
    float renderFor (double seconds)
    {
        float lastPeak = 0.0f;
        const auto blocks = (int) std::ceil (seconds * synth.getSampleRate() / blockSize);
        for (int i = 0; i < blocks; ++i)
            lastPeak = render();
        return lastPeak;
    }

    void playMessage (const juce::MidiMessage& message, int repeats = 1)
    {
        juce::MidiBuffer midi;
        for (int i = 0; i < repeats; ++i)
            midi.addEvent (message, i);
        render (midi);
    }

    static juce::MidiBuffer notes (int first, int count, bool on)
    {
        juce::MidiBuffer midi;
        for (int n = first; n < first + count; ++n)
            midi.addEvent (on ? juce::MidiMessage::noteOn (1, n, (juce::uint8) 100)
                              : juce::MidiMessage::noteOff (1, n),
                           0);
        return midi;
    }

    float midiSource (int index) const { return valueBlock.getSample (0, index); }

    FxRackOrder order;
    VxRackFx_MainEngine rack;
    TorvinSynthesiser synth;
    juce::HeapBlock<char> valueStorage;
    juce::dsp::AudioBlock<float> valueBlock;
    juce::AudioBuffer<float> buffer;
};

TEST (TorvinSynthesiserTest, TwentyVoicesSoundWhileHeldAndFadeToSilenceAfterRelease)
{
    SynthRig rig (48000.0);
    rig.synth.setUsableVoices (20);

    EXPECT_GT (rig.render (SynthRig::notes (40, 20, true)), 0.05f);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 20);
    EXPECT_GT (rig.renderFor (0.05), 0.05f) << "held notes keep sounding";

    for (int s = 0; s < SynthRig::blockSize; ++s)
        ASSERT_FLOAT_EQ (rig.buffer.getSample (0, s), rig.buffer.getSample (1, s));

    // No stealing: a 21st note finds no voice and the 20 notes stay.
    rig.render (SynthRig::notes (90, 1, true));
    for (int k = 0; k < rig.synth.getNumVoices(); ++k)
        EXPECT_NE (rig.synth.getVoice (k)->getCurrentlyPlayingNote(), 90);

    rig.render (SynthRig::notes (40, 20, false));
    EXPECT_EQ (rig.renderFor (TorvinVoice::releaseSeconds + 0.02), 0.0f);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0);
}

TEST (TorvinSynthesiserTest, NotesUseOnlyTheUsableVoices)
{
    SynthRig rig (44100.0);

    for (const int limit : { 4, 6, 20 })
    {
        rig.synth.setUsableVoices (limit);
        rig.render (SynthRig::notes (50, 20, true));
        EXPECT_EQ (rig.synth.getNumActiveVoices(), limit) << "limit " << limit;

        for (int k = limit; k < rig.synth.getNumVoices(); ++k)
            EXPECT_FALSE (rig.synth.getVoice (k)->isVoiceActive()) << "voice " << k;

        rig.render (SynthRig::notes (50, 20, false));
        rig.renderFor (0.1);
        ASSERT_EQ (rig.synth.getNumActiveVoices(), 0);
    }
}

TEST (TorvinSynthesiserTest, ReleaseAllVoicesSilencesHeldNotes)
{
    SynthRig rig (48000.0);
    rig.synth.setUsableVoices (20);

    EXPECT_GT (rig.render (SynthRig::notes (60, 5, true)), 0.0f);
    rig.synth.releaseAllVoices();

    EXPECT_EQ (rig.renderFor (TorvinVoice::quickReleaseSeconds + 0.01), 0.0f);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0);
}

TEST (TorvinSynthesiserTest, NotePlaysAtItsEqualTemperedFrequency)
{
    SynthRig rig (48000.0);
    rig.synth.setUsableVoices (20);
    rig.render (SynthRig::notes (69, 1, true));

    // One second of A4 in sustain: count rising zero crossings.
    int crossings = 0;
    float previous = 0.0f;
    for (int block = 0; block < 100; ++block)
    {
        rig.render();
        for (int s = 0; s < SynthRig::blockSize; ++s)
        {
            const auto sample = rig.buffer.getSample (0, s);
            if (previous < 0.0f && sample >= 0.0f)
                ++crossings;
            previous = sample;
        }
    }

    EXPECT_NEAR (crossings, 440, 1);
}

TEST (TorvinSynthesiserTest, MidiHandlersWriteTheModulationValues)
{
    struct Case
    {
        const char* name;
        juce::MidiMessage message;
        int repeats;
        int index;
        float expected;
    };

    // At 44.1 kHz the wheel and pressure ramps have 4 steps, one per message.
    const Case cases[] = {
        { "pitch wheel low", juce::MidiMessage::pitchWheel (1, 0), 1, 0, -0.9999974f },
        { "pitch wheel centre", juce::MidiMessage::pitchWheel (1, 8192), 1, 0, 0.0f },
        { "pitch wheel high", juce::MidiMessage::pitchWheel (1, 16383), 1, 0, 0.9998754f },
        { "mod wheel, one step", juce::MidiMessage::controllerEvent (1, 1, 64), 1, 1, 0.125f },
        { "mod wheel, ramp complete", juce::MidiMessage::controllerEvent (1, 1, 64), 4, 1, 0.5f },
        { "pressure, one step", juce::MidiMessage::channelPressureChange (1, 127), 1, 2, 127.0f / 128.0f / 4.0f },
        { "pressure, ramp complete", juce::MidiMessage::channelPressureChange (1, 127), 4, 2, 127.0f / 128.0f },
        { "volume controller", juce::MidiMessage::controllerEvent (1, 7, 127), 1, -1, 0.0f },
        { "breath controller", juce::MidiMessage::controllerEvent (1, 2, 127), 1, -1, 0.0f },
    };

    for (const auto& c : cases)
    {
        SynthRig rig (44100.0);
        rig.playMessage (c.message, c.repeats);

        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR (rig.midiSource (i), i == c.index ? c.expected : 0.0f, 1.0e-6f) << c.name << ", value " << i;
    }
}

TEST (TorvinSynthesiserTest, ReleaseAllVoicesLetsTheWheelReachItsTarget)
{
    SynthRig rig (44100.0);
    const auto wheel = juce::MidiMessage::controllerEvent (1, 1, 64);
    rig.playMessage (wheel);
    ASSERT_NEAR (rig.midiSource (1), 0.125f, 1.0e-6f);

    rig.synth.releaseAllVoices();
    rig.playMessage (wheel);
    EXPECT_NEAR (rig.midiSource (1), 0.5f, 1.0e-6f);
}

TEST (TorvinSynthesiserTest, RenderRunsTheEffectsRack)
{
    SynthRig rig (48000.0);
    rig.synth.setUsableVoices (20);
    rig.rack.setBypass (true);
    ASSERT_TRUE (rig.rack.resetPending.load());

    EXPECT_GT (rig.render (SynthRig::notes (60, 1, true)), 0.0f) << "the pass-through rack keeps the voices' signal";
    EXPECT_FALSE (rig.rack.resetPending.load()) << "the rack's process consumed its reset request";
}
} // namespace
