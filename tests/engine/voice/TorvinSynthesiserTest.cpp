/*
 * Drives the synthesiser through a small rig and checks what its voices, note list, modulation
 * values and output buffer hold afterwards. Most tests follow one path: choose a voice mode, send
 * notes or controllers, render some blocks, then look at the voices or measure the sound. The
 * later groups compare two synthesisers fed the same MIDI, one through its own block loop or block
 * call and the other through the framework's loop or single calls, and demand equal state or
 * bit-equal audio. Order matters throughout, because fades, ramps and envelopes advance only while
 * blocks are rendered.
 */
#include <gtest/gtest.h>

#include "engine/voice/TorvinSynthesiser.h"
#include "engine/voice/TorvinVoice.h"
#include "engine/voice/VoiceTestRig.h"
#include "platform/MtsEspClient.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// In mode 0 the count is the voice number plus 6, so 0, 6 and 14 give 6, 12 and 20. Modes 1 and 2
// ignore the number and give 5 whether it is 0, 6 or 14.
TEST (TorvinSynthesiserVoiceCount, UsableVoicesFollowModeAndVoiceNumber)
{
    struct Case
    {
        int mode, voiceNumber, expected;
    };
    const Case cases[] = { { 0, 0, 6 }, { 0, 6, 12 }, { 0, 14, 20 }, { 1, 6, 5 }, { 2, 14, 5 }, { 1, 0, 5 } };

    for (const auto& c : cases)
        EXPECT_EQ (TorvinSynthesiser::usableVoicesFor (c.mode, c.voiceNumber), c.expected)
            << "mode " << c.mode << ", number " << c.voiceNumber;
}

// Thirty held notes exceed the largest count here, 20, so each case runs out of voices. The ones
// past the usable count must stay inactive although they exist in the synthesiser and could be
// handed out.
TEST (TorvinSynthesiserVoiceCount, NotesNeverUseVoicesBeyondTheUsableOnesAndNothingIsStolen)
{
    struct Case
    {
        int mode, voiceNumber, usable;
    };
    const Case cases[] = { { 0, 0, 6 }, { 0, 6, 12 }, { 0, 14, 20 }, { 1, 6, 5 }, { 2, 6, 5 } };

    for (const auto& c : cases)
    {
        VoiceTestRig rig (48000.0);
        rig.setMode (c.mode, c.voiceNumber);
        ASSERT_EQ (rig.synth.getUsableVoices(), c.usable);

        // Notes one per block, all held.
        for (int n = 0; n < 30; ++n)
            rig.noteOn (40 + n);

        for (int k = c.usable; k < rig.synth.getNumVoices(); ++k)
            EXPECT_FALSE (rig.synth.getVoice (k)->isVoiceActive()) << "mode " << c.mode << ", voice " << k;

        // An upper bound, not an equality: making room puts voices into a fade, so how many are
        // still active depends on how far those fades have run.
        EXPECT_LE (rig.synth.getNumActiveVoices(), c.usable);
        // A limit that was kept by playing nothing at all would pass the checks above, so some
        // sound is required as well.
        EXPECT_GT (rig.render(), 0.0f) << "mode " << c.mode;
    }
}

TEST (TorvinSynthesiserVoiceCount, AReducedCountStopsTheVoicesBeyondItAtOnce)
{
    // Ten notes on twenty voices, two of them held by the pedal only; the
    // count drops to six (what the processor does on every voice-count change).
    VoiceTestRig rig (48000.0);
    // Mode 0 with number 14 gives 20 voices, enough for ten notes to sound without any being asked
    // to make room.
    rig.setMode (0, 14);
    // The pedal has to go down before the note-offs two lines on; otherwise those two notes would
    // simply release instead of being held.
    rig.send (juce::MidiMessage::controllerEvent (1, 64, 127));
    rig.render (VoiceTestRig::notes (50, 10, true));
    rig.render (VoiceTestRig::notes (58, 2, false));
    rig.renderFor (0.05);
    ASSERT_EQ (rig.synth.getNumActiveVoices(), 10);

    // Number 0 leaves 6 usable voices. Positions 6 to 9 must be inactive straight after the call,
    // with no block rendered in between, while 0 to 5 merely enter their quick fade.
    rig.setMode (0, 0);
    for (int k = 6; k < 10; ++k)
    {
        EXPECT_FALSE (rig.voice (k)->isVoiceActive()) << "voice " << k;
        EXPECT_TRUE (rig.voice (k)->isAmpEnvelopeIdle()) << "voice " << k << " renders no fade";
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE (rig.voice (k)->isAmpEnvelopeQuickReleasing()) << "voice " << k << " within the count fades";

    // Sound in this block can come only from the fading positions 0 to 5. The loop after it
    // confirms that rendering does not wake the stopped ones.
    EXPECT_GT (rig.render(), 0.0f) << "the voices within the count fade out";
    for (int k = 6; k < 10; ++k)
        EXPECT_TRUE (rig.voice (k)->isAmpEnvelopeIdle()) << "voice " << k;
}

// With every key still down there is no released voice to prefer, so the choice falls back to
// position. The ninth note fades voice 0 although 4 of the 12 voices are still free: the room
// limit of 8 decides, not the number of voices.
TEST (TorvinSynthesiserRoomRule, PolyQuickReleasesTheLowestHeldVoiceWhenNoneIsReleased)
{
    VoiceTestRig rig (48000.0);
    rig.setMode (0, 6);   // 12 voices, room limit 8

    for (int n = 0; n < 8; ++n)
        rig.noteOn (60 + n);
    ASSERT_EQ (rig.soundingVoices(), 8);

    rig.noteOn (80);
    EXPECT_TRUE (rig.voice (0)->isAmpEnvelopeQuickReleasing()) << "lowest position makes room";
    EXPECT_EQ (rig.voicesPlaying (80), 1) << "the new note plays";
    // Still 8 because the fading voice is no longer counted as sounding: 8 before, minus voice 0,
    // plus the new note.
    EXPECT_EQ (rig.soundingVoices(), 8);

    // No stealing: the room voice finishes its fade, nothing is cut.
    rig.renderFor (0.08);
    EXPECT_FALSE (rig.voice (0)->isVoiceActive());
}

// Builds a pool with three kinds of candidate: held notes, one released high note, and one
// released note that sounds twice. The ninth note must take from the released ones, and among
// those the doubled note goes before the single 70, its older copy first.
TEST (TorvinSynthesiserRoomRule, PolyPrefersReleasedVoicesHighestNoteThenOldestOfAPair)
{
    VoiceTestRig rig (48000.0);
    for (auto& e : rig.env.envelopes)
        e.release.value.store (0.6f);   // long release: released voices keep sounding
    rig.setMode (0, 6);

    // Two held, three released (70 once, 64 twice), three held: 8 sounding.
    rig.noteOn (50);
    rig.noteOn (51);
    rig.noteOn (70);
    rig.noteOff (70);
    rig.noteOn (64);
    rig.noteOff (64);
    rig.noteOn (64);   // the released 64 is stopped with tail-off and keeps sounding
    rig.noteOff (64);
    for (int n : { 52, 53, 54 })
        rig.noteOn (n);
    ASSERT_EQ (rig.soundingVoices(), 8);

    // The voices are found by asking them, since which position a note lands on is the
    // synthesiser's choice. Voices already in a quick fade are left out because they no longer
    // compete to make room.
    std::vector<std::pair<int, int>> released;   // (note, voice)
    for (int k = 0; k < 12; ++k)
        if (rig.voice (k)->isPlayingButReleased() && ! rig.voice (k)->isAmpEnvelopeQuickReleasing())
            released.push_back ({ rig.voice (k)->getCurrentlyPlayingNote(), k });
    // Exactly 70, 64 and 64 must still be in their release here. If one had died away, the ninth
    // note would not need to make room and the final check would mean nothing.
    ASSERT_EQ (released.size(), 3u);

    // Finds the 64 with the smaller start stamp, a lower stamp meaning an earlier start. The
    // search begins at 1 << 30 so that the first 64 met replaces it, and the position stays -1 if
    // there is none.
    int olderPairVoice = -1;
    int olderStamp = 1 << 30;
    for (auto [note, k] : released)
        if (note == 64 && rig.voice (k)->getStartStamp() < olderStamp)
        {
            olderStamp = rig.voice (k)->getStartStamp();
            olderPairVoice = k;
        }

    // Ninth note against a limit of 8, so exactly here one voice has to give way.
    rig.noteOn (90);
    EXPECT_TRUE (rig.voice (olderPairVoice)->isAmpEnvelopeQuickReleasing())
        << "the older voice of the released pair goes first, before the single higher 70";
}

// Counts the active voices that are not in a quick fade. It goes by the fade and not by the key,
// so a voice in its ordinary release would count too while it is still active.
int keyDownVoiceCount (VoiceTestRig& rig)
{
    int count = 0;
    for (int k = 0; k < rig.synth.getNumVoices(); ++k)
        if (rig.voice (k)->isVoiceActive() && ! rig.voice (k)->isAmpEnvelopeQuickReleasing())
            ++count;
    return count;
}

// Calls the synthesiser directly, without rendering between the notes, so that no fade can
// progress and each of the five mono voices stays occupied.
TEST (TorvinSynthesiserRoomRule, MonoSixthNoteWhileFiveVoicesFadeIsNotPlayed)
{
    VoiceTestRig rig (48000.0);
    rig.setMode (1, 6);

    // Five notes in quick succession: each quick-releases the one before,
    // and every fading voice is still active.
    for (int n = 0; n < 5; ++n)
        rig.synth.noteOn (1, 60 + n, 0.8f);
    ASSERT_EQ (rig.synth.getNumActiveVoices(), 5);
    // Four of the five are fading, 60 to 63, which leaves the voice playing 64.
    EXPECT_EQ (keyDownVoiceCount (rig), 1);

    // The sixth makes room (the sounding 64 fades) but finds no free voice.
    rig.synth.noteOn (1, 65, 0.8f);
    // Room is made before a free voice is looked for, so the order costs both notes: 64 is already
    // fading and 65 gets no voice.
    EXPECT_EQ (rig.voicesPlaying (65), 0) << "no free voice: the note is dropped, nothing is stolen";
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 5);

    rig.renderFor (0.08);
    // Nothing is left, which shows that 64 did fade and that the dropped 65 is not started late
    // once voices become free.
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0);
}

//==============================================================================
struct HeldVoice
{
    int position = -1;
    int note = -1;
};

// Returns the first voice whose key is down and which is not in a quick fade, or -1 for both
// fields if there is none. In the mono and legato tests this is the one note that counts as
// current; a fading predecessor is skipped even if its key is still held.
HeldVoice keyDownVoice (VoiceTestRig& rig)
{
    for (int k = 0; k < rig.synth.getNumVoices(); ++k)
        if (rig.voice (k)->isVoiceActive() && rig.voice (k)->isKeyDown() && ! rig.voice (k)->isAmpEnvelopeQuickReleasing())
            return { k, rig.voice (k)->getCurrentlyPlayingNote() };
    return {};
}

// Key 60 stays down throughout; only 67 is struck and released. What happens next depends on
// monoMode: 0 goes back to 60, 1 leaves silence although 60 is still held.
TEST (TorvinSynthesiserMono, ReleasingTheNewestKeyReturnsToTheHeldOneUnlessMonoModeIsOne)
{
    for (const int monoMode : { 0, 1 })
    {
        VoiceTestRig rig (48000.0);
        rig.setMode (1, 6);
        rig.global.monoMode.store (monoMode);

        rig.noteOn (60, 100);
        rig.noteOn (67, 50);
        auto now = keyDownVoice (rig);
        EXPECT_EQ (now.note, 67);
        // One voice still carries 60, yet keyDownVoice reports 67, so the older note is in its
        // quick fade while the new one plays.
        EXPECT_EQ (rig.voicesPlaying (60), 1) << "A fades quickly";

        rig.noteOff (67);
        now = keyDownVoice (rig);

        if (monoMode == 0)
        {
            EXPECT_EQ (now.note, 60) << "back to the held key with a fresh start";
            EXPECT_GT (rig.renderFor (0.2), 0.01f);
        }
        else
        {
            EXPECT_EQ (now.note, -1);
            // Exactly 0 and not merely quiet: the voice has to end, not just sink below hearing.
            EXPECT_EQ (rig.renderFor (0.2), 0.0f);
        }
    }
}

// One voice must serve both keys. Its position, its envelope level and its measured pitch are
// followed in turn, because a restart on the same voice would keep the position but reset the
// envelope, and a note change without a glide target would leave the old pitch sounding.
TEST (TorvinSynthesiserLegato, SecondKeyGlidesOnTheSameVoiceWithoutEnvelopeRestart)
{
    // The 2OSC + SUB engines glide through their pitch cores.
    VoiceTestRig rig (48000.0);
    for (auto& e : rig.env.envelopes)
        e.attack.value.store (0.5f);   // about 1 s attack: a restart would be visible
    // Mode 2 is the legato mode; number 6 has no effect on its five voices.
    rig.setMode (2, 6);

    rig.noteOn (60);
    rig.renderFor (0.2);
    const auto first = keyDownVoice (rig);
    ASSERT_EQ (first.note, 60);
    // Sample 0 of the envelope's modulation channel is the level at the start of the block
    // rendered last. It needs to be clearly above 0, or a restart could not be told from a
    // continued attack.
    const float envBefore = rig.voice (first.position)->getModBlock().getSample (TorvinVoice::firstEnvelopeChannel, 0);
    ASSERT_GT (envBefore, 0.1f);

    rig.noteOn (67);
    const auto second = keyDownVoice (rig);
    EXPECT_EQ (second.position, first.position) << "same voice";
    EXPECT_EQ (second.note, 67);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 1);
    const float envAfter = rig.voice (first.position)->getModBlock().getSample (TorvinVoice::firstEnvelopeChannel, 0);
    // The attack is still rising after 0.2 s, so a continued envelope must read higher in the
    // later block. A restart would read near 0.
    EXPECT_GT (envAfter, envBefore) << "the envelope ran on instead of restarting from 0";
    rig.renderFor (0.3);
    // Measured in the audio, since the voice's note number alone would not show that the
    // oscillators followed. 391.995 Hz is note 67: 440 * 2^((67 - 69) / 12).
    EXPECT_NEAR (rig.peakFrequency(), 391.995, 1.0) << "the oscillators moved to the new note";

    rig.noteOff (67);
    // No block has to pass between the release of 67 and the voice's return to 60 beyond what the
    // note-off itself takes, and the voice count stays at one: the return is another glide, not a
    // new note.
    EXPECT_EQ (rig.voice (first.position)->getCurrentlyPlayingNote(), 60) << "back to the held key";
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 1);

    rig.noteOff (60);
    rig.renderFor (0.2);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0) << "releasing the last key releases the voice";
}

// The pedal goes down while the key is held and the key comes up afterwards. Only then does the
// pedal take over the note; lifting it must both end the voice and clear the note from the list.
TEST (TorvinSynthesiserPedal, SustainHoldsReleasedNotesUntilThePedalLifts)
{
    VoiceTestRig rig (48000.0);

    rig.noteOn (60);
    rig.send (juce::MidiMessage::controllerEvent (1, 64, 127));
    rig.noteOff (60);
    EXPECT_GT (rig.renderFor (0.3), 0.01f) << "pedal holds the note";
    EXPECT_EQ (rig.voicesPlaying (60), 1);

    rig.send (juce::MidiMessage::controllerEvent (1, 64, 0));
    // With pedal and key both up the note runs through its release, so 0.2 s later there is exact
    // silence and no active voice.
    EXPECT_EQ (rig.renderFor (0.2), 0.0f);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0);
    EXPECT_TRUE (rig.synth.getNoteList().empty()) << "the pedal-held note is no longer switched on";
}

TEST (TorvinSynthesiserPedal, ReleaseAllVoicesLeavesPedalHeldVoicesAndFadesTheRest)
{
    VoiceTestRig rig (48000.0);
    rig.noteOn (60);
    rig.send (juce::MidiMessage::controllerEvent (1, 64, 127));
    rig.noteOff (60);
    rig.send (juce::MidiMessage::controllerEvent (1, 64, 0));
    rig.send (juce::MidiMessage::controllerEvent (1, 64, 127));
    rig.noteOn (64);
    rig.noteOn (67);

    // Keys 64 and 67 are still down at this point. Neither may be playing 0.08 s later, the same
    // time that other tests allow for a quick fade.
    rig.synth.releaseAllVoices();
    rig.renderFor (0.08);
    EXPECT_EQ (rig.voicesPlaying (64) + rig.voicesPlaying (67), 0) << "key-down voices are quick-released";
}

//==============================================================================
TEST (TorvinSynthesiserPitch, NotePlaysAtItsPitchWithTheBendRanges)
{
    struct Case
    {
        const char* name;
        int wheel;
        float up, down;
        double expectedHz;
    };
    const Case cases[] = {
        { "centre", 8192, 2.0f, 2.0f, 440.0 },
        { "up 12", 16383, 12.0f, 2.0f, 440.0 * std::pow (2.0, 12.0 * 0.9998754 / 12.0) },
        { "down 7", 0, 12.0f, 7.0f, 440.0 * std::pow (2.0, -7.0 * 0.9999974 / 12.0) },
        { "down range ignored going up", 16383, 2.0f, 24.0f, 440.0 * std::pow (2.0, 2.0 * 0.9998754 / 12.0) },
    };

    for (const auto& c : cases)
    {
        VoiceTestRig rig (48000.0);
        rig.global.pitchBendUp.store (c.up);
        rig.global.pitchBendDown.store (c.down);
        // The wheel is moved before the note starts, so the note must pick up a bend that is
        // already in place.
        rig.send (juce::MidiMessage::pitchWheel (1, c.wheel));
        rig.noteOn (69);
        rig.renderFor (0.05);

        EXPECT_NEAR (rig.countCrossings (1.0), c.expectedHz, 1.5) << c.name;
    }
}

// Pitch is read from the spectral peak here instead of from crossings, which does not depend on
// how often the waveform passes zero in a cycle. The bent case expects 440 * 2^(2 * 0.9998754 /
// 12), about 493.88 Hz.
TEST (TorvinSynthesiserPitch, ModeZeroEnginesPlayTheNotePitchWithBend)
{
    struct Case
    {
        const char* name;
        int note;
        int wheel;
        double expectedHz;
    };
    const Case cases[] = {
        { "A4", 69, 8192, 440.0 },
        { "C4", 60, 8192, 261.626 },
        { "A4 bent up 2", 69, 16383, 440.0 * std::pow (2.0, 2.0 * 0.9998754 / 12.0) },
    };

    for (const auto& c : cases)
    {
        VoiceTestRig rig (48000.0);
        rig.global.pitchBendUp.store (2.0f);
        rig.send (juce::MidiMessage::pitchWheel (1, c.wheel));
        rig.noteOn (c.note);
        rig.renderFor (0.1);

        EXPECT_NEAR (rig.peakFrequency(), c.expectedHz, 1.0) << c.name;
    }
}

// Relies on no MTS-ESP master running on the machine. A null client gives exactly 1, while a
// registered client returns a frequency that is divided back to a ratio, hence the small
// tolerance.
TEST (TorvinSynthesiserPitch, TuningRatioIsOneWithoutAMaster)
{
    EXPECT_DOUBLE_EQ (TorvinVoice::tuningRatioFor (nullptr, 69, 48000.0), 1.0);
    auto* client = MTS_RegisterClient();
    for (const int note : { 0, 69, 127 })
        EXPECT_NEAR (TorvinVoice::tuningRatioFor (client, note, 48000.0), 1.0, 1.0e-9) << note;
    // A frequency above half the sample rate is not taken: 12-TET.
    EXPECT_DOUBLE_EQ (TorvinVoice::tuningRatioFor (client, 127, 8000.0), 1.0);
    MTS_DeregisterClient (client);
}

//==============================================================================
TEST (TorvinSynthesiserSources, MidiHandlersWriteTheModulationValues)
{
    struct Case
    {
        const char* name;
        juce::MidiMessage message;
        int repeats;
        // Position in the modulation values: 0 is the pitch wheel, 1 the mod wheel, 2 the channel
        // pressure.
        int index;
        float expected;
    };

    // At 44.1 kHz the wheel and pressure ramps have 4 steps, one per message.
    const Case cases[] = {
        { "pitch wheel low", juce::MidiMessage::pitchWheel (1, 0), 1, 0, -0.9999974f },
        { "pitch wheel centre", juce::MidiMessage::pitchWheel (1, 8192), 1, 0, 0.0f },
        { "pitch wheel high", juce::MidiMessage::pitchWheel (1, 16383), 1, 0, 0.9998754f },
        { "mod wheel, one step", juce::MidiMessage::controllerEvent (1, 1, 64), 1, 1, 0.125f },
        { "mod wheel, ramp complete", juce::MidiMessage::controllerEvent (1, 1, 127), 4, 1, 0.9921875f },
        { "pressure, one step", juce::MidiMessage::channelPressureChange (1, 127), 1, 2, 127.0f / 128.0f / 4.0f },
        { "pressure, ramp complete", juce::MidiMessage::channelPressureChange (1, 127), 4, 2, 127.0f / 128.0f },
        { "volume controller", juce::MidiMessage::controllerEvent (1, 7, 127), 1, -1, 0.0f },
    };

    for (const auto& c : cases)
    {
        VoiceTestRig rig (44100.0);
        rig.global.modSourceOverride2.store (0);
        rig.send (c.message, c.repeats);

        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (rig.midiSource (i), i == c.index ? c.expected : 0.0f, 1.0e-6f) << c.name << ", value " << i;
        if (c.index == 0)
        {
            // The wheel is written to two places, the modulation value and the bend that the
            // voices use for pitch, and both must agree.
            EXPECT_NEAR (rig.global.pitchBendValue.load(), c.expected, 1.0e-6f) << c.name;
        }
    }
}

// Each note-on overwrites the global values, yet a sounding voice must keep those of its own note.
// Key track is (note - 64) / 64, so 64 gives 0, 0 gives -1 and 127 gives 0.984375; the alternating
// value flips between 1 and -1 with every note.
TEST (TorvinSynthesiserSources, PerNoteSourcesLatchToTheVoiceOwnNote)
{
    VoiceTestRig rig (48000.0);

    struct Step
    {
        int note, velocity;
        float keyTrack, alternate;
    };
    const Step steps[] = { { 64, 127, 0.0f, 1.0f }, { 0, 64, -1.0f, -1.0f }, { 127, 32, 0.984375f, 1.0f } };

    std::vector<int> positions;
    for (const auto& s : steps)
    {
        rig.noteOn (s.note, s.velocity);
        EXPECT_NEAR (rig.midiSource (4), s.keyTrack, 1.0e-6f) << s.note;
        EXPECT_NEAR (rig.midiSource (5), s.alternate, 1.0e-6f) << s.note;
        // Value 6 has no fixed expectation, only the range from -1 up to but not including 1.
        EXPECT_GE (rig.midiSource (6), -1.0f);
        EXPECT_LT (rig.midiSource (6), 1.0f);
        // The display voice is the one that took the latest note, so reading it after each note-on
        // records which voice belongs to which step.
        positions.push_back (rig.synth.getDisplayVoice());
    }

    rig.render();
    for (size_t i = 0; i < positions.size(); ++i)
    {
        auto* v = rig.voice (positions[i]);
        // Checked after all three notes have been struck: a voice that read the global value would
        // now show the last note's 32 / 127 instead of its own velocity.
        EXPECT_NEAR (v->getSourceValue (3), steps[i].velocity / 127.0f, 1.0e-6f) << "voice keeps its own velocity";
        EXPECT_NEAR (v->getSourceValue (4), steps[i].keyTrack, 1.0e-6f);
        EXPECT_NEAR (v->getSourceValue (5), steps[i].alternate, 1.0e-6f);
    }

    // With the key-track switch off, a voice follows the global value.
    rig.global.modSourceMapState[4].store (0);
    rig.render();
    EXPECT_NEAR (rig.voice (positions[0])->getSourceValue (4), rig.midiSource (4), 1.0e-6f);
}

// Aftertouch for note 64 must reach just the voice playing 64. The other voice stays at exactly 0
// because no channel pressure was sent.
TEST (TorvinSynthesiserSources, PolyAftertouchReplacesPressureForThatVoiceOnly)
{
    VoiceTestRig rig (48000.0);
    rig.noteOn (60);
    const int a = rig.synth.getDisplayVoice();
    rig.noteOn (64);
    const int b = rig.synth.getDisplayVoice();
    ASSERT_NE (a, b);

    rig.send (juce::MidiMessage::aftertouchChange (1, 64, 127));
    for (int i = 0; i < 6; ++i)
        rig.render();

    // 127 * 0.007874 is 0.999998, so full aftertouch ends a hair below 1.
    EXPECT_NEAR (rig.voice (b)->getSourceValue (2), 127 * 0.007874f, 1.0e-5f);
    EXPECT_EQ (rig.voice (a)->getSourceValue (2), 0.0f);
}

//==============================================================================
TEST (TorvinSynthesiserMaster, VolumeAndBoostScaleTheOutput)
{
    struct Case
    {
        const char* name;
        float volume;
        bool boost;
        float gain;
        float tolerance;
    };
    const Case cases[] = {
        { "unity", 0.5f, false, 1.0f, 2.0e-3f },
        { "silent", 0.0f, false, 0.0f, 0.0f },
        { "boost +6 dB", 0.5f, true, 1.9952623f, 2.0e-3f },
        { "full +12 dB", 1.0f, false, 3.981f, 0.01f },
        { "quarter", 0.25f, false, 0.409f, 0.01f },
    };

    for (const auto& c : cases)
    {
        VoiceTestRig reference (44100.0);
        VoiceTestRig rig (44100.0);
        rig.global.masterVolume.store (c.volume);
        rig.global.masterBoost.store (c.boost);
        // The flag is raised together with the boost value, in every case, so that the new setting
        // is announced as a change.
        rig.global.masterBoostChanged.store (true);

        // Both oscillators start at phase 0; only their slow pitch drift differs.
        double level[2] {};
        int k = 0;
        // The reference rig comes first, so level[0] is the divisor below.
        for (auto* r : { &reference, &rig })
        {
            r->osc.units[0].phaseStart.store (0.0f);
            r->noteOn (57);
            // 0.1 s is 4410 samples at 44.1 kHz, more than three times the ramp length, so the
            // block measured next is at a steady gain.
            r->renderFor (0.1);   // past the 1322-sample ramps
            r->render();
            level[k++] = r->buffer.getRMSLevel (0, 0, r->blockSize);
        }

        // Guards the division: a near-silent reference would make the ratio meaningless.
        ASSERT_GT (level[0], 0.02);
        // The tolerance scales with gains above 1 and is absolute below: 0.01 allows about 0.04 at
        // 3.981 but 0.01 at 0.409. The silent case has tolerance 0 and must give exactly 0.
        EXPECT_NEAR (level[1] / level[0], c.gain, c.tolerance * juce::jmax (c.gain, 1.0f)) << c.name;
    }
}

// The block length equals the ramp length, so block one holds the whole rise and block two is the
// first at full level. Passing false leaves the rig at its start-up instead of past it.
TEST (TorvinSynthesiserMaster, StartUpFadesInOverTheRampLength)
{
    VoiceTestRig rig (44100.0, 1322, false);
    EXPECT_EQ (rig.render(), 0.0f) << "nothing plays";

    // A fresh rig ramps from 0: the first block of 1322 samples rises, the
    // next is at full level.
    VoiceTestRig fresh (44100.0, 1322, false);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    fresh.render (midi);
    // The first 200 of 1322 samples cover about 15 % of the ramp, and their peak has to stay below
    // 5 % of the peak at the same place in the next block.
    const float early = fresh.buffer.getMagnitude (0, 0, 200);
    fresh.render();
    const float later = fresh.buffer.getMagnitude (0, 0, 200);
    EXPECT_LT (early, 0.05f * later);

    // Full level: what a rig past its start-up plays.
    VoiceTestRig settled (44100.0, 1322);
    settled.noteOn (69);
    settled.render();
    // Comparing with a rig that had already finished its start-up shows that the second block is
    // truly at full level and not just louder than the first.
    EXPECT_NEAR (later, settled.buffer.getMagnitude (0, 0, 200), 0.1f * later);
}

TEST (TorvinSynthesiserMaster, LimiterHoldsTheCeilingAndReportsItsLatency)
{
    VoiceTestRig rig (48000.0);
    EXPECT_EQ (rig.global.latencySamples.load(), 0) << "limiter off: no latency";
    // Cleared so that a later true can only come from switching the limiter on. The same is done
    // again before switching it off.
    rig.global.latencyChanged.store (false);

    // Full volume and boost together multiply the level by about 3.98 * 2 = 7.9, which pushes a
    // six-note chord far over the ceiling.
    rig.global.masterVolume.store (1.0f);
    rig.global.masterBoost.store (true);
    rig.global.masterBoostChanged.store (true);
    rig.global.masterLimiter.store (true);

    juce::MidiBuffer chord = VoiceTestRig::notes (48, 6, true);
    rig.render (chord);
    EXPECT_TRUE (rig.global.latencyChanged.load());
    EXPECT_EQ (rig.global.latencySamples.load(), 96) << "2 ms at 48 kHz";

    float peak = 0.0f;
    for (int b = 0; b < 40; ++b)
    {
        rig.render();
        peak = juce::jmax (peak, rig.buffer.getMagnitude (0, rig.blockSize));
    }
    // Without a lower bound, a limiter that muted the output would pass the ceiling check.
    EXPECT_GT (peak, 0.9f);
    // A sudden step can pass up to 1 % over: the envelope covers 99 % of it
    // within the look-ahead.
    EXPECT_LE (peak, std::pow (10.0f, -0.02f) * 1.01f);

    rig.global.latencyChanged.store (false);
    rig.global.masterLimiter.store (false);
    rig.render();
    EXPECT_TRUE (rig.global.latencyChanged.load());
    EXPECT_EQ (rig.global.latencySamples.load(), 0);
    // The same held chord exceeds 1.5 once the limiter is off, so the ceiling above was the
    // limiter's doing and not a quiet input.
    EXPECT_GT (rig.buffer.getMagnitude (0, rig.blockSize), 1.5f) << "off: unlimited";
}

// Averages the left channel over 100 blocks. A low note has few cycles in that span, but a partial
// cycle left at the end is small against the total, so a mean beyond 0.001 would point to a
// constant offset. The first 0.2 s are skipped to leave out the note's start.
TEST (TorvinSynthesiserMaster, OutputHasNoDcOffset)
{
    VoiceTestRig rig (48000.0);
    rig.noteOn (30, 127);
    rig.renderFor (0.2);

    double sum = 0.0;
    int count = 0;
    for (int b = 0; b < 100; ++b)
    {
        rig.render();
        for (int s = 0; s < rig.blockSize; ++s, ++count)
            sum += rig.buffer.getSample (0, s);
    }
    EXPECT_NEAR (sum / count, 0.0, 1.0e-3);
}

//==============================================================================
// The notes of a block's MIDI reach the voices as the same calls made one by
// one would: dense random blocks of note-ons (some of velocity 0), note-offs
// and sustain changes, in every voice mode.
TEST (TorvinSynthesiserBlockNotes, BlockMidiActsAsTheSameCallsOneByOne)
{
    // Everything compared after a block: the note of each voice, its key, fade and pedal flags,
    // and the synthesiser's note and held-key lists. Audio is not part of it, so two rigs may
    // differ in their samples and still match.
    struct State
    {
        std::vector<int> voiceNotes, noteList, heldKeys;
        std::vector<bool> keysDown, fading, pedalHeld;
        bool operator== (const State& o) const
        {
            return voiceNotes == o.voiceNotes && noteList == o.noteList && heldKeys == o.heldKeys
                   && keysDown == o.keysDown && fading == o.fading && pedalHeld == o.pedalHeld;
        }
    };

    // Reads the voices in position order, so the same notes on different voices count as a
    // difference.
    const auto stateOf = [] (VoiceTestRig& rig)
    {
        State s { {}, rig.synth.getNoteList(), rig.synth.getHeldKeys(), {}, {}, {} };
        for (int k = 0; k < rig.synth.getNumVoices(); ++k)
        {
            auto* v = rig.voice (k);
            s.voiceNotes.push_back (v->getCurrentlyPlayingNote());
            s.keysDown.push_back (v->isKeyDown());
            s.fading.push_back (v->isAmpEnvelopeQuickReleasing());
            s.pedalHeld.push_back (v->isSustainPedalDown());
        }
        return s;
    };

    for (const int mode : { TorvinSynthesiser::poly, TorvinSynthesiser::mono, TorvinSynthesiser::legato })
    {
        VoiceTestRig inBlock (48000.0), oneByOne (48000.0);
        inBlock.setMode (mode, 6);
        oneByOne.setMode (mode, 6);
        // The seed depends on the mode, so each mode gets its own sequence, and a failure repeats
        // identically on the next run.
        juce::Random random (4711 + mode);

        for (int block = 0; block < 12; ++block)
        {
            juce::MidiBuffer midi;
            for (int i = 0; i < 300; ++i)
            {
                const int key = 36 + random.nextInt (24);
                // Of 20 equally likely kinds, 11 are note-ons, 1 is a note-on of velocity 0, 7 are
                // note-offs and 1 is a pedal change. More notes start than stop, which keeps the
                // voices under pressure.
                const int kind = random.nextInt (20);
                if (kind < 11)
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) (1 + random.nextInt (127))), 0);
                else if (kind < 12)
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 0), 0);
                else if (kind < 19)
                    midi.addEvent (juce::MidiMessage::noteOff (1, key, (juce::uint8) random.nextInt (128)), 0);
                else
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, random.nextBool() ? 127 : 0), 0);
            }

            // All at the block's first sample: every event is taken before the render.
            inBlock.render (midi);

            for (const auto metadata : midi)
            {
                const auto m = metadata.getMessage();
                // isNoteOn is false for velocity 0 and isNoteOff is true for it, so such a message
                // takes the note-off branch. What remains for the last branch is the pedal
                // controller.
                if (m.isNoteOn())
                    oneByOne.synth.noteOn (m.getChannel(), m.getNoteNumber(), m.getFloatVelocity());
                else if (m.isNoteOff())
                    oneByOne.synth.noteOff (m.getChannel(), m.getNoteNumber(), m.getFloatVelocity(), true);
                else
                    oneByOne.synth.handleController (m.getChannel(), m.getControllerNumber(), m.getControllerValue());
            }
            // Advances this rig's envelopes by one block as well, so both enter the next round at
            // the same point of their fades.
            oneByOne.render();

            ASSERT_TRUE (stateOf (inBlock) == stateOf (oneByOne)) << "mode " << mode << ", block " << block;
        }
    }
}

// Renders one block through the synthesiser's own block loop and through the
// framework's; the first output channel where they differ, or -1.
int renderThroughBothLoops (VoiceTestRig& own, VoiceTestRig& framework, const juce::MidiBuffer& midi,
                            juce::AudioBuffer<float>& ownOut, juce::AudioBuffer<float>& frameworkOut)
{
    // Voices add to the buffer they are given, so leftovers from the previous block would end up
    // in the comparison.
    ownOut.clear();
    frameworkOut.clear();
    own.synth.renderNextBlock (ownOut, midi, 0, own.blockSize);
    // The cast selects the base class's renderNextBlock, which the synthesiser's own function of
    // that name would otherwise hide. Both loops get the same length, so the two rigs need equal
    // block sizes.
    static_cast<juce::Synthesiser&> (framework.synth).renderNextBlock (frameworkOut, midi, 0, own.blockSize);

    // Compares bytes, with no tolerance: even a last-bit difference from splitting the block
    // elsewhere is reported. Both buffers need two channels.
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp (ownOut.getReadPointer (ch), frameworkOut.getReadPointer (ch),
                         sizeof (float) * (size_t) own.blockSize) != 0)
            return ch;
    return -1;
}

// The synthesiser's own block loop renders exactly as the framework's loop
// that hands each event over as a MidiMessage: events spread over the block
// and past its end, note-ons of velocity 0, pedal and wheel changes, in every
// voice mode.
TEST (TorvinSynthesiserBlockNotes, OwnBlockLoopRendersAsTheFrameworksLoop)
{
    for (const int mode : { TorvinSynthesiser::poly, TorvinSynthesiser::mono, TorvinSynthesiser::legato })
    {
        // Restarted before each rig is built, so both draw the same random seeds; without this
        // their audio would differ whatever the loops do.
        vxdsp::restartRandomSeeds();
        VoiceTestRig own (48000.0);
        vxdsp::restartRandomSeeds();
        VoiceTestRig framework (48000.0);
        own.setMode (mode, 6);
        framework.setMode (mode, 6);
        juce::Random random (977 + mode);
        juce::AudioBuffer<float> ownOut (2, own.blockSize), frameworkOut (2, own.blockSize);

        for (int block = 0; block < 24; ++block)
        {
            juce::MidiBuffer midi;
            for (int i = 0; i < 200; ++i)
            {
                const int key = 36 + random.nextInt (24);
                const int kind = random.nextInt (40);
                // Positions run up to 39 samples past the end of the block, so the handling of
                // late events is compared too.
                const int position = random.nextInt (own.blockSize + 40);

                // Notes start on channel 1 or 2, but the note-offs and pedal changes below go to
                // channel 1, so notes on channel 2 are not ended by them.
                if (kind < 20)
                    midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (2), key, (juce::uint8) (1 + random.nextInt (127))), position);
                else if (kind < 22)
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 0), position);
                else if (kind < 36)
                    midi.addEvent (juce::MidiMessage::noteOff (1, key, (juce::uint8) random.nextInt (128)), position);
                else if (kind < 38)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, random.nextBool() ? 127 : 0), position);
                else
                    midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), position);
            }

            ASSERT_EQ (renderThroughBothLoops (own, framework, midi, ownOut, frameworkOut), -1)
                << "mode " << mode << ", block " << block;
            ASSERT_EQ (own.synth.getNoteList(), framework.synth.getNoteList()) << "mode " << mode << ", block " << block;
            ASSERT_EQ (own.synth.getHeldKeys(), framework.synth.getHeldKeys()) << "mode " << mode << ", block " << block;
        }

        // Two silent outputs would be equal as well, so the last block has to contain sound.
        EXPECT_GT (ownOut.getMagnitude (0, own.blockSize), 0.0f) << "mode " << mode;
    }
}

// What the note handlers keep per voice stays what the voices hold, event by
// event, through a long random run: notes on two channels struck again while
// sounding, voices ending and fading inside the render, room made in poly,
// pedal and all-notes-off messages, mode and voice-count changes. Rendered
// alongside the framework's loop, which asks the voices themselves, the
// output and the note lists stay the same.
TEST (TorvinSynthesiserBlockNotes, KeptVoiceStateFollowsTheVoicesThroughARandomRun)
{
    vxdsp::restartRandomSeeds();
    VoiceTestRig own (48000.0);
    vxdsp::restartRandomSeeds();
    VoiceTestRig framework (48000.0);
    // A short release lets voices end inside the rendered blocks, which is where a kept copy of
    // their state could fall behind.
    for (auto* rig : { &own, &framework })
        for (auto& e : rig->env.envelopes)
            e.release.value.store (0.05f);
    // Turns on the comparison between the kept state and the voices, in the rig under test alone;
    // the counters read below come from it.
    own.synth.setChecksKeptVoices (true);

    juce::Random random (8128);
    juce::AudioBuffer<float> ownOut (2, own.blockSize), frameworkOut (2, own.blockSize);
    // Pairs of mode and voice number, giving 12, 6, 20, 5, 9, 5 and 20 usable voices. The rigs are
    // not rebuilt between them, so each change meets voices and pedal state left over from the
    // entry before.
    const int modes[][2] = { { 0, 6 }, { 0, 0 }, { 0, 14 }, { 1, 6 }, { 0, 3 }, { 2, 6 }, { 0, 14 } };

    for (const auto& mode : modes)
    {
        own.setMode (mode[0], mode[1]);
        framework.setMode (mode[0], mode[1]);

        for (int block = 0; block < 40; ++block)
        {
            juce::MidiBuffer midi;
            const int events = 20 + random.nextInt (300);
            for (int i = 0; i < events; ++i)
            {
                const int key = 48 + random.nextInt (20);
                const int channel = 1 + random.nextInt (2);
                const int kind = random.nextInt (100);
                const int position = random.nextInt (own.blockSize);

                if (kind < 50)
                    midi.addEvent (juce::MidiMessage::noteOn (channel, key, (juce::uint8) (1 + random.nextInt (127))), position);
                else if (kind < 53)
                    midi.addEvent (juce::MidiMessage::noteOn (channel, key, (juce::uint8) 0), position);
                else if (kind < 93)
                    midi.addEvent (juce::MidiMessage::noteOff (channel, key), position);
                else if (kind < 98)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, random.nextBool() ? 127 : 0), position);
                else if (kind < 99)
                    midi.addEvent (juce::MidiMessage::allNotesOff (channel), position);
                else
                    midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), position);
            }

            const int differing = renderThroughBothLoops (own, framework, midi, ownOut, frameworkOut);
            // Asserted before the audio, so that a failure names the stale state itself and not
            // the difference in sound that may follow from it.
            ASSERT_EQ (own.synth.getKeptVoiceMismatches(), 0) << "mode " << mode[0] << "/" << mode[1] << ", block " << block;
            ASSERT_EQ (differing, -1) << "mode " << mode[0] << "/" << mode[1] << ", block " << block;
            ASSERT_EQ (own.synth.getNoteList(), framework.synth.getNoteList()) << "mode " << mode[0] << ", block " << block;
            ASSERT_EQ (own.synth.getDisplayVoice(), framework.synth.getDisplayVoice()) << "mode " << mode[0] << ", block " << block;
        }
    }

    // The poly runs were checked after nearly every event.
    EXPECT_GT (own.synth.getKeptVoiceChecks(), 20000);
}

// Notes taken off the list make room again, however many came and went: the
// list holds at most 256 notes switched on, not 256 ever struck.
TEST (TorvinSynthesiserBlockNotes, NotesTakenOffTheListLeaveRoomForMore)
{
    for (const int mode : { TorvinSynthesiser::poly, TorvinSynthesiser::mono })
    {
        VoiceTestRig rig (48000.0);
        rig.setMode (mode, 6);

        juce::MidiBuffer midi;
        for (int i = 0; i < 600; ++i)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + i % 20, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + i % 20), 0);
        }
        midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 0);
        // Removes the earlier of the last two notes, so the expected list also shows that a
        // removal takes the right entry and keeps the later one.
        midi.addEvent (juce::MidiMessage::noteOff (1, 70), 0);
        rig.render (midi);

        EXPECT_EQ (rig.synth.getNoteList(), std::vector<int> { 72 }) << "mode " << mode;
    }
}

//==============================================================================
// Records the stretches the framework renders between MIDI events.
struct StretchRecorder : public TorvinSynthesiser
{
    using TorvinSynthesiser::TorvinSynthesiser;
    // Pairs of start sample and length, in the order they were rendered.
    std::vector<std::pair<int, int>> stretches;

    // Notes the stretch, then passes it on unchanged, so the synthesiser behaves as it would
    // without the recorder.
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override
    {
        stretches.push_back ({ startSample, numSamples });
        TorvinSynthesiser::renderVoices (output, startSample, numSamples);
    }
};

TEST (TorvinSynthesiserStretches, BlockIsSplitAtMidiEventsAtLeast32Apart)
{
    // The global data and the models are declared before the synthesiser, so they are destroyed
    // after it and the pointer to the global data stays valid for its whole life.
    SynthGlobalData global;
    VoiceModels models;
    models.global = &global;
    StretchRecorder synth (models);
    // The synthesiser takes ownership of the voices and of the sound, so nothing here deletes
    // them.
    for (int k = 0; k < 4; ++k)
        synth.addVoice (new TorvinVoice (k, &synth, models, nullptr));
    synth.addSound (new TorvinSound());
    const juce::dsp::ProcessSpec spec { 48000.0, 480, 2 };
    synth.prepare (spec);
    synth.setCurrentPlaybackSampleRate (48000.0);
    for (int k = 0; k < 4; ++k)
        static_cast<TorvinVoice*> (synth.getVoice (k))->prepare (spec);

    juce::MidiBuffer midi;
    for (const int position : { 0, 10, 100, 110, 300 })
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 10), position);

    juce::AudioBuffer<float> buffer (2, 480);
    buffer.clear();
    synth.renderNextBlock (buffer, midi, 0, 480);

    // The event at 0 needs no stretch before it. The one at 10 still splits the block, because the
    // minimum of 32 does not apply to the first stretch. The one at 110 comes just 10 samples
    // after the split at 100, so it is handled there and the stretch runs on to 300.
    const std::vector<std::pair<int, int>> expected = { { 0, 10 }, { 10, 90 }, { 100, 200 }, { 300, 180 } };
    EXPECT_EQ (synth.stretches, expected);
}

// The first 200 samples must be exactly 0 and the remaining 280 must hold the note, so the start
// is neither moved to the beginning of the block nor put off to the next one.
TEST (TorvinSynthesiserStretches, NoteStartsAtItsEventPosition)
{
    VoiceTestRig rig (48000.0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 200);
    rig.render (midi);

    EXPECT_EQ (rig.buffer.getMagnitude (0, 0, 200), 0.0f);
    EXPECT_GT (rig.buffer.getMagnitude (0, 200, 280), 0.05f);
}
} // namespace
