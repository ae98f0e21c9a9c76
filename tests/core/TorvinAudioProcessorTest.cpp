/*
 * Drives a whole TorvinAudioProcessor as a host would, with audio blocks, MIDI, a play head and
 * saved state, and checks the sound, the MIDI handed back and the values inside. The usual path is
 * to build it, fire the ready timer, prepare it and render; before that timer has fired, blocks go
 * out silent. Voice settings and restored wavetables take effect with the next block, which is why
 * renders without notes stand between a change and its check. Some tests read members directly,
 * because those values cannot be judged by ear or peak.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "dsp/kernels/RandomSeed.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Reports whatever the test has put in info. The processor keeps a plain pointer to it, so tests
// that use the fixture's longer-lived processor set the play head back to null before this object
// goes.
struct TestPlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

struct Processor : public ::testing::Test
{
    void SetUp() override
    {
        processor = std::make_unique<TorvinAudioProcessor>();
        // Sets the layout, rate and block size but does not prepare, so a test can still look at
        // the processor before it is ready.
        processor->setPlayConfigDetails (0, 2, 48000.0, 512);
    }

    // Ends start-up without waiting for the 2 s timer.
    void makeReady()
    {
        processor->timerCallback (TorvinAudioProcessor::timerReady);
        // 512 is also the size of the pieces into which a longer block is cut later.
        processor->prepareToPlay (48000.0, 512);
    }

    // Renders the given number of blocks and returns the highest absolute sample across both
    // channels, so 0.0 means complete silence.
    float render (juce::MidiBuffer midi, int blocks = 1, int blockSize = 512)
    {
        float peak = 0.0f;
        // A new AudioBuffer has undefined contents and is not cleared here, so a peak of exactly 0
        // also shows that the processor overwrote it.
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            processor->processBlock (buffer, midi);
            // The events go in with the first block alone. Clearing also keeps anything the
            // processor put into the buffer from being fed back to it.
            midi.clear();
            peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
        }
        return peak;
    }

    static juce::MidiBuffer noteOn (int note = 69, int position = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
        return midi;
    }

    std::unique_ptr<TorvinAudioProcessor> processor;
};
} // namespace

TEST_F (Processor, IdentityAndPrograms)
{
    EXPECT_EQ (processor->getName(), juce::String ("TORVIN"));
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (std::isinf (processor->getTailLengthSeconds()));
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    // There is one program, so choosing number 3 is ignored and 0 stays current. The new name is
    // ignored as well.
    processor->setCurrentProgram (3);
    processor->changeProgramName (0, "x");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_TRUE (processor->getProgramName (0).isEmpty());
    // The number of parameters is visible to hosts, so adding or removing one has to be matched
    // here.
    EXPECT_EQ (processor->getParameters().size(), 2239);
}

// The parameter catalogue is built once for the process: a further instance
// reads the same table (no copy of its 2239 rows per instance), and the table
// it reads is the full one.
TEST_F (Processor, InstancesShareOneParameterCatalogue)
{
    TorvinAudioProcessor other;
    // Addresses are compared, since equal contents would also pass for a copy.
    EXPECT_EQ (&other.parameterTable, &processor->parameterTable);
    EXPECT_EQ (&processor->parameterTable, &ParameterTable::shared());

    // A table built from scratch gives the expected contents independently of the shared one, so a
    // shared table that was left incomplete would show.
    ParameterTable built;
    built.build();
    EXPECT_EQ (processor->parameterTable.parameterIds, built.parameterIds);
    EXPECT_EQ (processor->parameterTable.defaultValues, built.defaultValues);
    EXPECT_EQ (processor->parameterTable.steppedIndexes, built.steppedIndexes);
}

TEST_F (Processor, OnlyStereoOutputLayoutsAreAccepted)
{
    struct Case { juce::AudioChannelSet input, output; bool accepted; };
    // A mono input passes as well as none. The refused rows differ from the first in their output
    // alone.
    const Case cases[] = {
        { {}, juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true },
        { {}, juce::AudioChannelSet::mono(), false },
        { {}, juce::AudioChannelSet::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.accepted) << c.output.getDescription();
    }
}

TEST_F (Processor, FreshInstanceHoldsItsDefaultTrees)
{
    const auto& mpe = processor->mpeEnvTree;
    ASSERT_EQ (mpe.getType().toString(), "mpenv_master");
    ASSERT_EQ (mpe.getNumChildren(), 3);
    // Units count from 1 in their names and from 0 as children, so child 0 is "mpenv_unit1".
    for (int u = 0; u < 3; ++u)
    {
        const auto unit = mpe.getChild (u);
        EXPECT_EQ (unit.getType().toString(), "mpenv_unit" + juce::String (u + 1));
        ASSERT_EQ (unit.getNumChildren(), 2);
        // Points, unlike units, count from 0 in their names: child 1 is "point1".
        EXPECT_EQ (unit.getChild (1).getType().toString(), "point1");
        EXPECT_DOUBLE_EQ ((double) unit.getChild (0).getProperty ("xfactor"), -0.001461988314986229);
        EXPECT_DOUBLE_EQ ((double) unit.getChild (1).getProperty ("xfactor"), 0.9809941649436951);
        EXPECT_DOUBLE_EQ ((double) unit.getChild (1).getProperty ("yfactor"), 0.9057971239089966);
        EXPECT_EQ ((int) unit.getChild (1).getProperty ("ptype"), 1);
    }

    const auto& arp = processor->arpTree;
    ASSERT_EQ (arp.getNumChildren(), 3);
    for (int u = 0; u < 3; ++u)
    {
        ASSERT_EQ (arp.getChild (u).getNumChildren(), 32);
        const auto step = arp.getChild (u).getChild (31);
        EXPECT_EQ (step.getType().toString(), "step32");
        // The fallback of -1 tells a missing note property from one that is stored as 0.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ ((int) step.getProperty ("note" + juce::String (n), -1), 0);
    }

    EXPECT_EQ ((int) processor->getEditorBridge().refreshCounter.getValue(), 1);
    // These requests are open before any block has run. Rendering clears the one for the voice
    // settings, as VoiceSettingsGiveTheVoiceLimit shows.
    EXPECT_TRUE (processor->isVoiceSettingsPending());
    EXPECT_TRUE (processor->isModSourceResetPending (1));
    EXPECT_FALSE (processor->isReadyForOutput());
}

TEST_F (Processor, SilentUntilReadyAndNotesBeforeAreForgotten)
{
    // Prepared but not ready: the timer callback has not run yet, so even four blocks with a note
    // must give exact silence.
    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (render (noteOn(), 4), 0.0f);

    processor->timerCallback (TorvinAudioProcessor::timerReady);
    // The note sent before readiness was never read.
    EXPECT_EQ (render ({}, 4), 0.0f);
    // The same note sounds when it is sent now, which shows that the silence above came from the
    // missing readiness and not from the set-up.
    EXPECT_GT (render (noteOn(), 8), 0.001f);
}

// A block that goes out silent hands the host no MIDI back: with Midi Out off
// its events would otherwise return to the host as they came.
TEST_F (Processor, SilentBlocksHandNoMidiBack)
{
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    auto midi = noteOn();
    processor->processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty()) << "before ready";

    processor->timerCallback (TorvinAudioProcessor::timerReady);
    // Once the processor is ready, a buffer without two channels is another way to get a silent
    // block.
    juce::AudioBuffer<float> mono (1, 256);
    // The first call emptied the buffer, so the note has to be put in again for the second check
    // to mean anything.
    midi = noteOn();
    processor->processBlock (mono, midi);
    EXPECT_TRUE (midi.isEmpty()) << "not stereo";
}

TEST_F (Processor, NonStereoAndEmptyBuffersStaySilent)
{
    makeReady();
    juce::AudioBuffer<float> mono (1, 256);
    mono.applyGain (0.0f);
    // One loud sample in an otherwise silent buffer: silence afterwards proves that the processor
    // cleared it.
    mono.setSample (0, 3, 0.5f);
    auto midi = noteOn();
    processor->processBlock (mono, midi);
    EXPECT_EQ (mono.getMagnitude (0, 256), 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer none;
    processor->processBlock (empty, none);
    // Getting here is the check: a block of 0 samples must pass through without a crash.
    SUCCEED();
}

TEST_F (Processor, VoiceSettingsGiveTheVoiceLimit)
{
    struct Case { float mode, number; int voices; };
    // In mode 0 the limit is the number plus 6, so 0 gives 6 and 14 gives 20. Modes 1 and 2 give
    // 5, here with the numbers 14 and 0.
    const Case cases[] = { { 0, 0, 6 }, { 0, 14, 20 }, { 0, 6, 12 }, { 1, 14, 5 }, { 2, 0, 5 } };
    makeReady();
    for (const auto& c : cases)
    {
        // 24 and 25 are positions in the parameter table. They have to follow if rows before them
        // are added or removed.
        processor->setParameterValue (24, c.mode);
        processor->setParameterValue (25, c.number);
        EXPECT_TRUE (processor->isVoiceSettingsPending());
        // A block without notes is enough to take the settings over; until then the request stays
        // pending.
        render ({});
        EXPECT_FALSE (processor->isVoiceSettingsPending());
        EXPECT_EQ (processor->synthesiser.getUsableVoices(), c.voices) << c.mode << " " << c.number;
    }
}

TEST_F (Processor, ModSourceSwitchRaisesTheRefreshCounterWithWrap)
{
    // One below the wrap: 8999 plus 1 would be 9000, which becomes 0.
    processor->getEditorBridge().refreshCounter = 8999;
    processor->setParameterValue (processor->parameterTable.indexOf ("settings_modsrc1"), 1.0f);
    EXPECT_EQ ((int) processor->getEditorBridge().refreshCounter.getValue(), 0);
    EXPECT_TRUE (processor->isModSourceResetPending (1));
}

TEST_F (Processor, RackBypassRequestsOneReset)
{
    struct Case { float value; bool bypassed; };
    // 0.5 does not bypass yet, so the threshold is not below it. The last row shows that a bypass
    // is lifted again.
    const Case cases[] = { { 0.5f, false }, { 1.0f, true }, { 0.0f, false } };
    for (const auto& c : cases)
    {
        // Calls the listener directly, so the flags can be checked at once without rendering a
        // block.
        processor->parameterChanged ("byp_audiofx", c.value);
        processor->parameterChanged ("byp_midifx", c.value);
        EXPECT_EQ (processor->fxRack.bypassed.load(), c.bypassed) << c.value;
        EXPECT_EQ (processor->midiFxHost.bypassed.load(), c.bypassed) << c.value;
    }
}

TEST_F (Processor, FadeLengthIsEightyMillisecondsRoundedDown)
{
    struct Case { double rate; int samples; };
    // 0.08 s would be 3528 samples at 44100 Hz and 3840 at 48000 Hz. The fade ends one sample
    // earlier in both cases, at 3527 and 3839.
    const Case cases[] = { { 44100.0, 3527 }, { 48000.0, 3839 } };
    for (const auto& c : cases)
    {
        // A new processor for each rate, as the one before has already faded to silence.
        processor = std::make_unique<TorvinAudioProcessor>();
        processor->timerCallback (TorvinAudioProcessor::timerReady);
        // Prepared for 4096 samples so that the fade block, at most 3840 long, goes through in one
        // piece.
        processor->prepareToPlay (c.rate, 4096);
        EXPECT_GT (render (noteOn(), 4, 4096), 0.001f);

        std::unique_ptr<juce::XmlElement> state (new juce::XmlElement ("TORVIN"));
        // Queuing a state is what starts the fade out. The bare element is enough, as its contents
        // are not looked at here.
        processor->queueStateRestore (state);

        // The ramp reaches silence after exactly the fade length.
        juce::AudioBuffer<float> buffer (2, c.samples + 1);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        // The note has to sound still when the fade begins, or the silence at its end would prove
        // nothing.
        EXPECT_GT (std::abs (buffer.getSample (0, 0)) + std::abs (buffer.getSample (0, 1)), 0.0f);
        // Index c.samples is the last one in the buffer and the first after the ramp.
        EXPECT_EQ (buffer.getSample (0, c.samples), 0.0f) << c.rate;
        EXPECT_EQ (render ({}, 2, 512), 0.0f);
    }
}

TEST_F (Processor, TransportArithmetic)
{
    TestPlayHead playHead;
    processor->setPlayHead (&playHead);
    makeReady();

    // A very slow host tempo is floored separately for each use.
    playHead.info.setBpm (3.0);
    playHead.info.setIsPlaying (false);
    playHead.info.setPpqPosition (0.0);
    render ({}, 1, 512);
    // Beats per sample use a floor of 5 BPM, which makes 12 s or 576000 samples a beat. Samples
    // per beat use a floor of 10 BPM, so 6 s or 288000. The delay and the shared tempo keep the 3
    // BPM that was sent.
    EXPECT_NEAR (processor->transport.beatsPerSample, 1.0 / ((60.0 / 5.0) * 48000.0), 1e-15);
    EXPECT_NEAR (processor->transport.samplesPerBeat, (60.0 / 10.0) * 48000.0, 1e-9);
    EXPECT_FLOAT_EQ (processor->fxModels.delay.inverseBpm.load(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (processor->synthGlobalData.bpm.load(), 3.0f);

    // Stopped: the position runs on by itself and wraps at 4098 beats.
    playHead.info.setBpm (120.0);
    render ({}, 1, 512);
    // At 120 BPM a beat has 24000 samples, so a block of 512 is about 0.0213 beats.
    const double perBlock = 512 * (1.0 / ((60.0 / 120.0) * 48000.0));
    const double before = processor->transport.ppqPosition;
    render ({}, 3, 512);
    EXPECT_NEAR (processor->transport.ppqPosition, before + 3 * perBlock, 1e-9);
    // While the host is stopped the arpeggiator is given -1 and not the position that runs on
    // inside.
    EXPECT_FLOAT_EQ (processor->midiFxModels.arp.hostPosition.load(), -1.0f);
    // Half a block before the limit: the next block crosses it, and half a block has to remain.
    // The wrap therefore subtracts 4098 and does not simply go back to 0.
    processor->transport.ppqPosition = 4098.0 - perBlock / 2;
    render ({}, 1, 512);
    EXPECT_NEAR (processor->transport.ppqPosition, perBlock / 2, 1e-9);

    // Start: the tremolo/pan gets the start position for one block only.
    playHead.info.setIsPlaying (true);
    playHead.info.setPpqPosition (8.0);
    render ({}, 1, 512);
    EXPECT_DOUBLE_EQ (processor->fxModels.trePan.transportStartPosition.load(), 8.0);
    EXPECT_FLOAT_EQ (processor->midiFxModels.arp.hostPosition.load(), 8.0f);
    // The play state no longer changes here, so the start position falls back to -1 although the
    // transport still runs.
    playHead.info.setPpqPosition (8.1);
    render ({}, 1, 512);
    EXPECT_DOUBLE_EQ (processor->fxModels.trePan.transportStartPosition.load(), -1.0);

    // Near the loop end (within 0.05 beat after this block) while not at 0.
    playHead.info.setIsLooping (true);
    playHead.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 16.0 });
    const double blockBeats = 512 * (120.0 / 60.0) / 48000.0;
    // The block starts at about 15.949 and ends at 15.97, which is 0.03 beats short of the loop
    // end and so within the 0.05.
    playHead.info.setPpqPosition (16.0 - blockBeats - 0.03);
    render ({}, 1, 512);
    EXPECT_TRUE (processor->synthGlobalData.positionJumped.load());
    playHead.info.setPpqPosition (0.0);
    render ({}, 1, 512);
    EXPECT_FALSE (processor->synthGlobalData.positionJumped.load());

    processor->setPlayHead (nullptr);
}

TEST_F (Processor, HostTempoReachesTheTempoSyncedEffectModelsOnly)
{
    TestPlayHead playHead;
    processor->setPlayHead (&playHead);
    makeReady();

    playHead.info.setBpm (90.0);
    render ({}, 1, 512);

    // Models whose type is not listed have to stay at 120. The host sends 90 so that the two
    // groups can be told apart.
    const juce::StringArray synced { "AudioFX_Delay", "AudioFX_RevDelay", "AudioFX_ModDelay",
                                     "AudioFX_LofiDelay", "AudioFX_GrainDelay", "AudioFX_TrePan" };
    for (auto* model : processor->fxModels)
    {
        const auto type = model->moduleState.getType().toString();
        const float expected = synced.contains (type) ? 90.0f : 120.0f;
        EXPECT_FLOAT_EQ (model->bpm.load(), expected) << type;
        EXPECT_FLOAT_EQ (model->inverseBpm.load(), 1.0f / expected) << type;
    }

    processor->setPlayHead (nullptr);
}

TEST_F (Processor, OversizedBlockGoesThroughInPreparedPieces)
{
    makeReady();
    processor->setParameterValue (processor->parameterTable.indexOf ("midioutonoff"), 1.0f);
    TestPlayHead playHead;
    playHead.info.setBpm (120.0);
    playHead.info.setIsPlaying (true);
    playHead.info.setPpqPosition (8.0);
    processor->setPlayHead (&playHead);

    // The block makes four pieces of 512. The note at 700 is sample 188 of the second piece, and
    // the controller at 2047 falls on the last sample of the fourth.
    juce::AudioBuffer<float> buffer (2, 2048);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 700);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 99), 2047);
    processor->processBlock (buffer, midi);
    processor->setPlayHead (nullptr);

    // A longer block must not raise the size the processor was prepared for.
    EXPECT_EQ (processor->getProcessSpec().maximumBlockSize, 512u);

    // The note sounds from its own sample on, inside the second piece.
    int first = -1;
    for (int i = 0; i < 2048 && first < 0; ++i)
        if (buffer.getSample (0, i) != 0.0f || buffer.getSample (1, i) != 0.0f)
            first = i;
    // A note moved to the start of its piece would already sound at 512. The 20 samples of room
    // allow for a soft start.
    EXPECT_GE (first, 700);
    EXPECT_LT (first, 720);
    EXPECT_GT (buffer.getMagnitude (700, 1348), 0.001f);

    // The host gets its MIDI back at the places it sent it.
    std::vector<int> positions;
    for (const auto metadata : midi)
        positions.push_back (metadata.samplePosition);
    // Positions count from the start of the whole block again, not from the start of a piece.
    EXPECT_EQ (positions, (std::vector<int> { 700, 2047 }));

    // The last piece saw the host's position 1536 samples on.
    EXPECT_FLOAT_EQ (processor->synthGlobalData.ppqPosition.load(), (float) (8.0 + 1536.0 * 2.0 / 48000.0));
}

TEST (ProcessorVst3Buffer, LongerBlockTouchesOnlyWhatTheWrappersBufferHolds)
{
    // The VST3 wrapper hands over its own buffer, sized for the maximum block
    // the host announced, even when the host then sends a longer block.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    TorvinAudioProcessor processor;
    // Set back at once: the type applies to processors built after the call, so later tests would
    // otherwise build theirs as VST3 too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    constexpr int announced = 256, sent = 1024;
    processor.setPlayConfigDetails (0, 2, 48000.0, announced);
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (48000.0, announced);

    // Each channel: the samples the wrapper holds, then memory that is not its own.
    constexpr float untouched = 12345.0f;
    std::vector<float> memory[2];
    float* channels[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        // Makes 1280 samples a channel, which is 256 more than the block sent, so a write past
        // even the claimed length is seen.
        memory[ch].assign ((size_t) sent + announced, untouched);
        channels[ch] = memory[ch].data();
    }

    float peak = 0.0f;
    for (int block = 0; block < 4; ++block)
    {
        // This buffer owns nothing. It points into memory and claims 1024 samples, though just the
        // first 256 count as the wrapper's.
        juce::AudioBuffer<float> buffer (channels, 2, sent);
        juce::MidiBuffer midi;
        if (block == 0)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 10);
            midi.addEvent (juce::MidiMessage::noteOn (1, 76, (juce::uint8) 100), 900);   // beyond what is held
        }
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < announced; ++i)
            {
                ASSERT_TRUE (std::isfinite (memory[ch][(size_t) i])) << ch << " " << i;
                peak = juce::jmax (peak, std::abs (memory[ch][(size_t) i]));
            }
            // Compared exactly, since even clearing these samples to 0 would be a write to memory
            // that is not the wrapper's.
            for (size_t i = announced; i < memory[ch].size(); ++i)
                ASSERT_EQ (memory[ch][i], untouched) << "block " << block << " channel " << ch << " sample " << i;
        }
    }

    EXPECT_GT (peak, 0.001f);
    EXPECT_EQ (processor.getProcessSpec().maximumBlockSize, (juce::uint32) announced);
    // The note sent beyond the held samples was not lost.
    EXPECT_EQ (processor.synthesiser.getNumActiveVoices(), 2);
}

TEST_F (Processor, LoadedWavetablesPlayFromTheNextBlockAsBandLimitedLevels)
{
    makeReady();
    // One block has to pass before the slots are looked at, because levels are taken over while a
    // block is processed.
    render ({});
    // A reference, so the checks further down see what later blocks put into the slots.
    const auto& slots = processor->oscData.userWavetables;

    // The default ramp has every harmonic: ten levels.
    ASSERT_EQ (slots[0].levelCount.load(), 10);
    // The harmonics halve from level to level, from 1023 through 511 and 255 down to 1, which
    // makes ten. The limit doubles each time, from (2/3) / 1023 to 512 times that, about 0.334.
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ (slots[0].levels[i].limit, (2.0 / 3.0) / 1023.0 * std::pow (2.0, i)) << i;

    const double twoPi = juce::MathConstants<double>::twoPi;
    auto sine = [twoPi] (double m) { return std::sin (twoPi * m / 2048.0); };
    auto withEighth = [&] (double m) { return sine (m) + 0.5 * std::sin (8.0 * twoPi * m / 2048.0); };

    // A separate OscData turns the tables into text, so the processor gets them by way of a
    // restored state and not through a direct call.
    OscData source;
    std::vector<double> table (2048);
    for (int m = 0; m < 2048; ++m)
        table[(size_t) m] = sine (m);
    source.setUserWavetable (table.data(), 0);
    for (int m = 0; m < 2048; ++m)
        table[(size_t) m] = withEighth (m) + 3.0;   // the offset is dropped
    source.setUserWavetable (table.data(), 1);

    juce::XmlElement state ("TORVIN");
    state.setAttribute ("wtable1", source.getUserWavetableText (0));
    state.setAttribute ("wtable2", source.getUserWavetableText (1));
    processor->restoreState (&state);

    // The voices keep the old levels until the next block takes the new ones.
    EXPECT_EQ (slots[0].levelCount.load(), 10);
    render ({});
    ASSERT_EQ (slots[0].levelCount.load(), 1);
    ASSERT_EQ (slots[1].levelCount.load(), 4);

    // A sine: one level, peak 0.999, one sample late; the wrap sample repeats sample 0.
    EXPECT_DOUBLE_EQ (slots[0].levels[0].limit, 2.0 / 3.0);
    const auto& sineLevel = slots[0].levelBlock;
    // The level is one sample late, hence m - 1. At m = 0 this asks for sine (-1), which is fine
    // for a periodic function. Steps of 97 take samples from all over the table.
    for (int m = 0; m < 2048; m += 97)
        EXPECT_NEAR (sineLevel.getSample (0, m), 0.999 * sine (m - 1), 1.0e-6) << m;
    EXPECT_EQ (sineLevel.getSample (0, 2048), sineLevel.getSample (0, 0));

    // Harmonics 1 and 8: levels of 8, 4, 2 and 1 harmonics, all at the first
    // level's gain, so the last three hold the fundamental alone at that gain.
    double peak = 0.0;
    // The peak is taken without the offset of 3.0, because that is dropped before the table is
    // scaled.
    for (int m = 0; m < 2048; ++m)
        peak = juce::jmax (peak, std::abs (withEighth (m)));
    const double gain = 0.999 / peak;
    const auto& levels = slots[1].levelBlock;
    for (int i = 0; i < 4; ++i)
    {
        // The highest harmonic is 8, so the first limit is (2/3) / 8, about 0.083, and it doubles
        // up to 2/3 for the fourth level.
        EXPECT_DOUBLE_EQ (slots[1].levels[i].limit, (2.0 / 3.0) / 8.0 * std::pow (2.0, i)) << i;
        for (int m = 0; m < 2048; m += 89)
            EXPECT_NEAR (levels.getSample (i, m), gain * (i == 0 ? withEighth (m - 1) : sine (m - 1)), 1.0e-6) << i << " " << m;
    }
}

TEST (ProcessorLifecycle, CreateAndDestroyRepeatedly)
{
    // Each new instance starts from the same default state, whatever the ones
    // before it played or left behind, and renders finite samples.
    juce::MemoryBlock firstState;
    for (int i = 0; i < 100; ++i)
    {
        auto processor = std::make_unique<TorvinAudioProcessor>();
        juce::MemoryBlock state;
        // Read before the instance plays anything, so it shows what construction alone leaves.
        processor->getStateInformation (state);
        if (i == 0)
            firstState = state;
        ASSERT_EQ (state, firstState) << "instance " << i;

        // Instances 0, 10, 20 and so on up to 90 also play a note and are renamed, so the next one
        // would show anything they left in shared data.
        if (i % 10 == 0)
        {
            // The ready timer is not fired here, so this also covers a note during start-up and an
            // instance destroyed before start-up has ended.
            processor->prepareToPlay (44100.0, 256);
            juce::AudioBuffer<float> buffer (2, 256);
            buffer.clear();
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            processor->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < 256; ++n)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, n))) << "instance " << i;
            processor->setPresetName ("Left behind " + juce::String (i));
        }
    }
}

TEST_F (Processor, ModulationSourcePolarity)
{
    // Fixed answers by source number - 1; the switchable ones follow their row.
    const bool fixed[] = { true, false, false, false, true, true, true };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (processor->isModSourceIndexBipolar (i), fixed[i]) << i;
    EXPECT_TRUE (processor->isModSourceIndexBipolar (19));
    EXPECT_FALSE (processor->isModSourceIndexBipolar (21));
    EXPECT_FALSE (processor->isModSourceIndexBipolar (13));
    // An index that belongs to no source counts as not bipolar instead of failing.
    EXPECT_FALSE (processor->isModSourceIndexBipolar (99));

    struct Case { const char* name; const char* id; int index; };
    // The name and the index of a row stand for the same source, so both ways of asking have to
    // follow its one switch.
    const Case cases[] = { { "LFO1", "lfo1_bipolar", 7 }, { "SAH", "sah_bipolar", 9 }, { "SEQMENV3", "stepseqmenv3_bipolar", 12 } };
    for (const auto& c : cases)
    {
        // Off first and then on, so an answer that ignores the switch fails one of the two.
        for (float value : { 0.0f, 1.0f })
        {
            processor->setParameterValue (processor->parameterTable.indexOf (c.id), value);
            EXPECT_EQ (processor->isModSourceBipolar (c.name), value > 0.5f) << c.name;
            EXPECT_EQ (processor->isModSourceIndexBipolar (c.index), value > 0.5f) << c.name;
        }
    }
    EXPECT_FALSE (processor->isModSourceBipolar ("MACRO1"));
}

TEST_F (Processor, EditorWheelsBecomeMidiAtTheStartOfTheBlock)
{
    makeReady();
    processor->setParameterValue (processor->parameterTable.indexOf ("midioutonoff"), 1.0f);
    // Lets a block pass after the switch was set, so that the next one holds just what the wheels
    // put in.
    render ({});

    // Only the last value of each queue is sent.
    processor->getMidiInput().pushModWheel (10.0f);
    processor->getMidiInput().pushModWheel (64.4f);
    processor->getMidiInput().pushPitchWheel (20000.0f); // limited to 16383
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);
    processor->processBlock (buffer, midi);

    int wheels = 0, bends = 0;
    for (const auto m : midi)
    {
        const auto message = m.getMessage();
        // Sample 0 puts the wheels ahead of whatever comes later in the block.
        EXPECT_EQ (m.samplePosition, 0);
        if (message.isControllerOfType (1))
        {
            ++wheels;
            EXPECT_EQ (message.getControllerValue(), 64);
        }
        if (message.isPitchWheel())
        {
            ++bends;
            EXPECT_EQ (message.getPitchWheelValue(), 16383);
        }
    }
    // Counting is needed, as the checks inside the loop pass unseen when there are no events. A
    // second controller event would mean that the value 10 was sent too.
    EXPECT_EQ (wheels, 1);
    EXPECT_EQ (bends, 1);
    EXPECT_EQ (processor->getMidiInput().modWheelDisplayValue.load(), 64);
}

TEST (ProcessorRack, DelayInTheRackEchoesTheNoteAtItsTime)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    // Sample index of the first audible output after a note-on, with or
    // without the delay (fully wet, no feedback) in the rack.
    auto onset = [] (bool withDelay)
    {
        // Each measurement has a processor of its own, so no echo or held note of the first run
        // reaches the second.
        TorvinAudioProcessor p;
        p.setPlayConfigDetails (0, 2, rate, blockSize);
        p.timerCallback (TorvinAudioProcessor::timerReady);
        p.prepareToPlay (rate, blockSize);
        p.parameterChanged ("fx_delay_sync", 0.0f);
        p.parameterChanged ("fx_delay_time", 0.4f);
        p.parameterChanged ("fx_delay_fb", 0.0f);
        p.parameterChanged ("fx_delay_mix", 1.0f);
        p.parameterChanged ("synth_osc1_phpos", 1.0f); // every note starts at phase 0
        // An empty order leaves the rack without units, which gives the onset of the dry note.
        p.fxRackOrder.setOrderText (withDelay ? "FxChain:100" : "");

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < 60; ++b) // start-up fades and the rack's rebuild
            p.processBlock (buffer, midi);

        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        // 40 blocks are 20480 samples, far more than the delay of about 5855.
        for (int b = 0; b < 40; ++b)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
            midi.clear();
            // Both runs use the same threshold, so the time the note needs to reach it drops out
            // of the difference.
            for (int i = 0; i < blockSize; ++i)
                if (std::abs (buffer.getSample (0, i)) > 1.0e-3f)
                    return b * blockSize + i;
        }
        // No audible sample was found; the two checks on the results turn this into a failure.
        return -1;
    };

    const int dry = onset (false);
    const int wet = onset (true);
    ASSERT_GE (dry, 0);
    ASSERT_GE (wet, 0);
    // The time runs exponentially from 0.03 s to 1 s: a setting of 0.4 gives about 0.122 s, or
    // 5855 samples.
    const float seconds = 0.03f * std::pow (1.0f / 0.03f, 0.4f);
    EXPECT_NEAR (wet - dry, seconds * rate, 4.0) << "the note comes out once, delayed by the delay time";
}

// The rack reads the display voice's modulation channels: the utility unit's
// pan, moved by the amplitude envelope of the held note or by a macro that no
// voice reads, pans the note.
TEST_F (Processor, RackUnitsReadTheDisplayVoicesChannels)
{
    struct Case { const char* name; float source, depth, lowestRightOverLeft, highestRightOverLeft; };
    // Source 14 is ENV1 and 20 is MACRO1. The unrouted note may be off centre by about a tenth,
    // while a routed one has to be at least twice as loud on its side. The bound of 1.0e9 in
    // effect leaves the ratio open upwards.
    const Case cases[] = {
        { "unrouted", 0.0f, 0.0f, 0.9f, 1.1f },
        { "ENV1 to the right", 14.0f, 0.8f, 2.0f, 1.0e9f },
        { "ENV1 to the left", 14.0f, -0.8f, 0.0f, 0.5f },
        { "MACRO1 to the right", 20.0f, 0.8f, 2.0f, 1.0e9f },
    };

    for (const auto& c : cases)
    {
        // Called by hand to replace the processor, so no route, rack order or held note is left
        // from the case before.
        SetUp();
        makeReady();
        processor->fxRackOrder.setOrderText ("FxChain:330");
        // The macro stands at 1 in every case, so the unrouted one also shows that a macro without
        // a route moves nothing.
        processor->setParameterValue (processor->parameterTable.indexOf ("macro1"), 1.0f);
        processor->setParameterValue (processor->parameterTable.indexOf ("fx_utility_pan_modsrc1"), c.source);
        processor->setParameterValue (processor->parameterTable.indexOf ("fx_utility_pan_moddep1"), c.depth);

        // Past the rack's fade in after the new order.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi = noteOn (57);
        float left = 0.0f, right = 0.0f;
        for (int b = 0; b < 40; ++b)
        {
            processor->processBlock (buffer, midi);
            midi.clear();
            // Measures blocks 30 to 39 alone, so that sound from the fade in cannot tip the
            // balance between the channels.
            if (b >= 30)
            {
                left = juce::jmax (left, buffer.getMagnitude (0, 0, 512));
                right = juce::jmax (right, buffer.getMagnitude (1, 0, 512));
            }
        }

        // Without this check a silent render would pass the case to the left, as its ratio of 0
        // lies within 0.0 to 0.5.
        ASSERT_GT (left + right, 0.01f) << c.name;
        // The lower bound keeps a silent left channel from causing a division by zero.
        const float ratio = right / juce::jmax (left, 1.0e-9f);
        EXPECT_GE (ratio, c.lowestRightOverLeft) << c.name;
        EXPECT_LE (ratio, c.highestRightOverLeft) << c.name;
    }
}

// The display voice writes the channels its own readers take and those that
// the rack's units pick: routes and rack orders changing while notes sound
// render, and show the editor the modulation values, as with every channel
// written.
TEST_F (Processor, RackRoutesAndOrdersRenderAsWithEveryDisplayChannelWritten)
{
    const auto renderPhrase = [this] (bool everyChannelWritten)
    {
        // Has to come before the processor is built. The seeds are shared in the process, so
        // without a restart the second rendering would draw other random numbers and differ for
        // that reason alone.
        vxdsp::restartRandomSeeds();
        SetUp();
        makeReady();
        // With true every channel is written, which gives the reference. With false the voice
        // picks the channels that are read, and this must not change a single value.
        processor->synthesiser.setWritesEveryModChannel (everyChannelWritten);
        const auto set = [this] (const char* id, float value)
        {
            processor->setParameterValue (processor->parameterTable.indexOf (id), value);
        };

        set ("macro1", 0.6f);
        processor->fxRackOrder.setOrderText ("FxChain:330");
        set ("fx_utility_pan_modsrc1", 8.0f);    // LFO1
        set ("fx_utility_pan_moddep1", 0.7f);

        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, 512);
        // Note 57 starts at block 2 and is never released. A second route follows at 20, a new
        // rack order at 30, note 64 at 50, another source for the pan at 60 and the end of note 64
        // at 70, so each change falls on a sounding note.
        for (int b = 0; b < 90; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 2)
                midi = noteOn (57);
            if (b == 20)
            {
                set ("fx_utility_gain_modsrc2", 20.0f);   // MACRO1
                set ("fx_utility_gain_moddep2", 0.5f);
            }
            if (b == 30)
            {
                // A second unit joins the rack while the first note is held, along with a source
                // that no route used before. Its channel has to be written from here on.
                processor->fxRackOrder.setOrderText ("FxChain:330 200");
                set ("fx_chorus_depth_modsrc1", 11.0f);   // SEQ1
                set ("fx_chorus_depth_moddep1", 0.8f);
            }
            if (b == 50)
                midi = noteOn (64, 100);
            // Swaps the source of a route in use, from LFO1 to ENV3, without a new rack order.
            if (b == 60)
                set ("fx_utility_pan_modsrc1", 16.0f);    // ENV3
            if (b == 70)
                midi.addEvent (juce::MidiMessage::noteOff (1, 64), 300);

            buffer.clear();
            processor->processBlock (buffer, midi);
            // Each block adds 512 samples of the left channel, 512 of the right and then the
            // display values. The block in which a difference lies can be worked out from its
            // index.
            for (int ch = 0; ch < 2; ++ch)
                out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + 512);
            for (const auto& shown : processor->synthGlobalData.modulationDisplay)
                out.push_back (shown.load());
        }
        return out;
    };

    const auto reference = renderPhrase (true);
    const auto rendered = renderPhrase (false);
    ASSERT_EQ (rendered.size(), reference.size());
    // Two silent renderings would also match, so the reference has to hold real sound.
    EXPECT_GT (*std::max_element (reference.begin(), reference.end()), 0.01f);

    // The full size stands for no difference, and the loop ends as soon as a smaller index takes
    // its place.
    size_t firstDifference = rendered.size();
    // Compares the bits of each float, which is stricter than ==: 0.0 and -0.0 count as different,
    // and a NaN matches just the same NaN.
    for (size_t i = 0; i < rendered.size() && firstDifference == rendered.size(); ++i)
        if (std::memcmp (&rendered[i], &reference[i], sizeof (float)) != 0)
            firstDifference = i;

    EXPECT_EQ (firstDifference, rendered.size()) << "first different value";
}
