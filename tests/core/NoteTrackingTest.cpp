/*
 * Plays keys that are struck again before their release through a complete processor and checks
 * that nothing is left sounding afterwards. A ProcessorRig owns one processor and feeds it blocks:
 * run() sends the key events that carry a given block number, then tallies the note messages found
 * in the MIDI buffer after processBlock(). The checks compare two separate views, that tally and
 * the voices of the synthesiser. The tally carries on from block to block, so each combination of
 * chain, strike pattern and held key gets a new rig. A second test follows held keys across an
 * engine reset.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

// Keys struck again before their release, in one block and across blocks,
// through the whole processor: every note-on on the MIDI output must get its
// own note-off and the synthesiser must end every voice it started.
namespace
{
// The positions in the strike table are written for this length: 63 is the last sample of a block.
// A smaller value would put those events past the end of the buffer.
constexpr int blockSize = 64;

struct KeyEvent
{
    // Matched against the number given to run(), so it is a label rather than a time. The held key
    // uses -2 and -3 for its own events, and -1 must stay free because it is what run() takes by
    // default for a quiet block.
    int block;
    int position;
    int key;
    bool on;
};

struct Chain
{
    const char* name;
    // Called by the rig after prepareToPlay() and before the quiet blocks, so that what it sets is
    // in force before the first key.
    std::function<void (TorvinAudioProcessor&)> setUp;
    bool steadyWhileHeld; // what a held key sounds does not change over time
};

class ProcessorRig
{
public:
    explicit ProcessorRig (const Chain& chain)
    {
        p = std::make_unique<TorvinAudioProcessor>();
        // No inputs and two outputs. The 512 samples are the longest block the tests send, in the
        // quiet tails; the 64-sample blocks stay below it.
        p->setPlayConfigDetails (0, 2, 48000.0, 512);
        p->timerCallback (TorvinAudioProcessor::timerReady);
        p->prepareToPlay (48000.0, 512);
        set ("midioutonoff", 1.0f);
        chain.setUp (*p);

        // Units take changed settings only in quiet blocks.
        for (int b = 0; b < 8; ++b)
            run ({});
    }

    void set (const char* id, float value) { p->setParameterValue (p->parameterTable.indexOf (id), value); }

    // One block; the MIDI handed back is counted note by note. A note-off
    // without a sounding note is ignored, as a receiving instrument does.
    float run (const std::vector<KeyEvent>& keys, int block = -1, int numSamples = blockSize)
    {
        juce::MidiBuffer midi;
        // Events at one position keep the order of the list, since MidiBuffer places a new event
        // after those already at that sample. The strikes at equal positions rely on this.
        for (const auto& k : keys)
            if (k.block == block)
                midi.addEvent (k.on ? juce::MidiMessage::noteOn (1, k.key, (juce::uint8) 100)
                                    : juce::MidiMessage::noteOff (1, k.key),
                               k.position);

        juce::AudioBuffer<float> buffer (2, numSamples);
        p->processBlock (buffer, midi);

        for (const auto m : midi)
        {
            const auto message = m.getMessage();
            // A note seen for the first time starts at 0. Two note-ons and one note-off leave 1,
            // so a missing second note-off shows up as a note still sounding. JUCE treats a
            // note-on with velocity 0 as a note-off here.
            auto& count = sounding[message.getNoteNumber()];
            if (message.isNoteOn())
                ++count;
            else if (message.isNoteOff() && count > 0)
                --count;
        }

        return buffer.getMagnitude (0, numSamples);
    }

    std::set<int> soundingOnOutput() const
    {
        std::set<int> notes;
        for (const auto& [note, count] : sounding)
            if (count > 0)
                notes.insert (note);
        return notes;
    }

    // Two voices on the same note give one entry, so the result can be compared with the notes of
    // the MIDI output.
    std::set<int> keyDownVoices() const
    {
        std::set<int> notes;
        for (int k = 0; k < p->synthesiser.getNumVoices(); ++k)
            if (auto* v = p->synthesiser.getVoice (k))
                if (v->isKeyDown() && v->getCurrentlyPlayingNote() >= 0)
                    notes.insert (v->getCurrentlyPlayingNote());
        return notes;
    }

    // Wider than keyDownVoices(): a voice whose key is up but which still rings in its release
    // counts too.
    bool anyVoiceActive() const
    {
        for (int k = 0; k < p->synthesiser.getNumVoices(); ++k)
            if (auto* v = p->synthesiser.getVoice (k))
                if (v->isVoiceActive())
                    return true;
        return false;
    }

    std::unique_ptr<TorvinAudioProcessor> p;
    std::map<int, int> sounding;
};

// Calls valueChanged() itself, because a juce::Value tells its listeners later through the message
// loop, which the test does not run.
void setOrder (TorvinAudioProcessor& p, const char* text)
{
    p.midiFxOrder = juce::String (text);
    p.midiFxHost.valueChanged (p.midiFxOrder);
}

void setParam (TorvinAudioProcessor& p, const char* id, float value)
{
    p.setParameterValue (p.parameterTable.indexOf (id), value);
}

// GetParam() is an index into this table. The last field is false for the note echo and the
// arpeggiator, whose notes come and go while a key is held, so the checks block by block are
// skipped for them.
const Chain chains[] = {
    { "empty chain", [] (TorvinAudioProcessor& p) { setOrder (p, "MIDIFX:"); }, true },
    { "transpose", [] (TorvinAudioProcessor& p) { setOrder (p, "MIDIFX:20"); setParam (p, "fx_tp", 3.0f); }, true },
    { "bypassed transpose",
      [] (TorvinAudioProcessor& p)
      {
          setOrder (p, "MIDIFX:20");
          setParam (p, "fx_tp", 3.0f);
          setParam (p, "byp_midifx", 1.0f);
      },
      true },
    { "harmonizer", [] (TorvinAudioProcessor& p) { setOrder (p, "MIDIFX:30"); setParam (p, "fx_harm_pshift1", 7.0f); }, true },
    { "scaler", [] (TorvinAudioProcessor& p) { setOrder (p, "MIDIFX:40"); }, true },
    { "octave, harmonizer, transpose",
      [] (TorvinAudioProcessor& p)
      {
          setOrder (p, "MIDIFX:10 30 20");
          setParam (p, "fx_oct", 1.0f);
          setParam (p, "fx_harm_pshift1", 4.0f);
          setParam (p, "fx_tp", -2.0f);
      },
      true },
    { "note echo",
      [] (TorvinAudioProcessor& p)
      {
          setOrder (p, "MIDIFX:70");
          setParam (p, "fx_necho_delay_sync", 0.0f);
      },
      false },
    { "arpeggiator", [] (TorvinAudioProcessor& p) { setOrder (p, "MIDIFX:80"); }, false },
};

struct Strikes
{
    const char* name;
    std::vector<KeyEvent> keys; // key 60, struck again before its release
};

// Each list is in time order and ends with a release. "twice in one block" has two note-ons but
// one note-off, so the second note-off has to come from the processor.
const Strikes strikes[] = {
    { "twice in one block", { { 0, 10, 60, true }, { 0, 20, 60, true }, { 1, 5, 60, false } } },
    { "twice at one position", { { 0, 20, 60, true }, { 0, 20, 60, true }, { 1, 5, 60, false } } },
    { "twice at the first sample", { { 0, 0, 60, true }, { 0, 0, 60, true }, { 2, 0, 60, false } } },
    { "twice at the block end", { { 0, 62, 60, true }, { 0, 63, 60, true }, { 1, 63, 60, false } } },
    { "three times in one block", { { 0, 1, 60, true }, { 0, 2, 60, true }, { 0, 3, 60, true }, { 3, 0, 60, false } } },
    { "struck, again and released in one block", { { 0, 10, 60, true }, { 0, 20, 60, true }, { 0, 30, 60, false } } },
    { "again across the block boundary", { { 0, 63, 60, true }, { 1, 0, 60, true }, { 2, 30, 60, false } } },
    { "again in the next block", { { 0, 10, 60, true }, { 1, 40, 60, true }, { 4, 0, 60, false } } },
    { "struck and released in one block", { { 0, 10, 60, true }, { 0, 30, 60, false } } },
    { "again after a release in the same block",
      { { 0, 10, 60, true }, { 1, 5, 60, false }, { 1, 6, 60, true }, { 1, 7, 60, true }, { 2, 0, 60, false } } },
};

using NoteTrackingThroughChain = ::testing::TestWithParam<int>;

TEST_P (NoteTrackingThroughChain, EveryNoteOnOfAKeyStruckAgainIsEnded)
{
    // Far enough from key 60 for the two to stay apart: with the harmonizer at 7 semitones this
    // key sounds 48 and 55, key 60 sounds 60 and 67.
    constexpr int heldKey = 48;
    const auto& chain = chains[GetParam()];

    for (const bool withHeldKey : { false, true })
    {
        for (const auto& s : strikes)
        {
            const auto label = std::string (chain.name) + ", " + s.name + (withHeldKey ? ", another key held" : "");
            ProcessorRig t (chain);

            // The other key first; what it sounds on its own is what must remain.
            std::set<int> heldSounds;
            if (withHeldKey)
            {
                t.run ({ { -2, 0, heldKey, true } }, -2);
                t.run ({});
                heldSounds = t.soundingOnOutput();
            }

            int lastBlock = 0;
            for (const auto& k : s.keys)
                lastBlock = juce::jmax (lastBlock, k.block);
            // One block more than the events need, so a release in the last block is followed by a
            // quiet one before the final comparison.
            for (int b = 0; b <= lastBlock + 1; ++b)
            {
                t.run (s.keys, b);

                // While the key is down after a block, it sounds.
                bool keyDown = false;
                // The last event up to this block decides. In the final strike pattern that is the
                // note-on at position 7 after block 1, so the key counts as down.
                for (const auto& k : s.keys)
                    if (k.block <= b)
                        keyDown = k.on;

                if (keyDown && chain.steadyWhileHeld)
                {
                    // Compares counts, not note numbers, because a chain may move the pitch.
                    // Without the held key the set is empty and one sounding note is enough.
                    EXPECT_GT (t.soundingOnOutput().size(), heldSounds.size()) << label << ", block " << b;
                    EXPECT_GT (t.keyDownVoices().size(), heldSounds.size()) << label << ", block " << b;
                }
            }

            if (chain.steadyWhileHeld)
            {
                EXPECT_EQ (t.soundingOnOutput(), heldSounds) << label << ": MIDI output after the release";
                EXPECT_EQ (t.keyDownVoices(), heldSounds) << label << ": voices after the release";
            }

            if (withHeldKey)
                t.run ({ { -3, 0, heldKey, false } }, -3);

            // Long enough for every echo repeat and every release tail.
            float peak = 0.0f;
            // 120 blocks of 512 samples are 61440 samples, or 1.28 seconds at 48 kHz. The peak is
            // overwritten each time, so it is that of the last block, which must be exactly zero.
            for (int b = 0; b < 120; ++b)
                peak = t.run ({}, -1, 512);

            EXPECT_TRUE (t.soundingOnOutput().empty())
                << label << ": notes left on: " << ::testing::PrintToString (t.soundingOnOutput());
            EXPECT_TRUE (t.keyDownVoices().empty()) << label << ": " << ::testing::PrintToString (t.keyDownVoices());
            EXPECT_FALSE (t.anyVoiceActive()) << label;
            EXPECT_EQ (peak, 0.0f) << label;
        }
    }
}

TEST (NoteTrackingAcrossEngineReset, EndsWhatSoundsAndPlaysTheNotesOfTheResetBlock)
{
    // Looked up by name so that reordering the table does not change which chain is tested.
    const auto harmonizer = std::find_if (std::begin (chains), std::end (chains),
                                          [] (const Chain& c) { return juce::String (c.name) == "harmonizer"; });
    ProcessorRig t (*harmonizer);
    t.run ({ { 0, 0, 60, true } }, 0);
    ASSERT_EQ (t.soundingOnOutput(), (std::set<int> { 60, 67 }));

    // What a restore leaves behind: the next block resets the engines.
    t.p->timerCallback (TorvinAudioProcessor::timerEngineReset);
    t.run ({ { 1, 0, 64, true } }, 1);
    EXPECT_EQ (t.soundingOnOutput(), (std::set<int> { 64, 71 })) << "old notes end, the new key and its harmony start";
    EXPECT_EQ (t.keyDownVoices(), (std::set<int> { 64, 71 }));

    // The key held across the reset is released later: nothing is left on.
    t.run ({ { 2, 0, 60, false }, { 2, 10, 64, false } }, 2);
    for (int b = 0; b < 60; ++b)
        t.run ({}, -1, 512);
    EXPECT_TRUE (t.soundingOnOutput().empty()) << ::testing::PrintToString (t.soundingOnOutput());
    EXPECT_FALSE (t.anyVoiceActive());
}

INSTANTIATE_TEST_SUITE_P (Chains, NoteTrackingThroughChain, ::testing::Range (0, (int) std::size (chains)),
                          [] (const ::testing::TestParamInfo<int>& chain)
                          {
                              // GoogleTest wants unique names without punctuation. "octave,
                              // harmonizer, transpose" becomes octave_harmonizer_transpose, so two
                              // chain names must differ in more than commas or digits.
                              auto name = juce::String (chains[chain.param].name).retainCharacters (
                                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ");
                              return name.replaceCharacter (' ', '_').toStdString();
                          });
} // namespace
