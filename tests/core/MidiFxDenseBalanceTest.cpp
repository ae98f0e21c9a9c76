#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "engine/midifx/host/DenseMidiBlock.h"
#include "engine/midifx/host/MidiBlockWriter.h"
#include "core/support/MidiFxTestProcessor.h"

#include <map>
#include <sstream>
#include <utility>
#include <vector>

// Dense blocks of note-ons and note-offs through each MIDI-effect unit alone,
// then every key released: whatever the unit did on the way, each note-on the
// processor sends out must get its note-off, or the note hangs in whatever
// the MIDI output reaches.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numDenseBlocks = 3;
constexpr int maxBlocksAfterRelease = 2000;  // about 21 s; the units finish long before

// What the output sent per channel and note: note-ons less note-offs, and
// the note-offs that came while none of that note was on.
struct Balance
{
    std::map<std::pair<int, int>, int> open;
    int strayOffs = 0;

    void count (const juce::MidiBuffer& midi)
    {
        for (const auto metadata : midi)
        {
            const auto m = metadata.getMessage();
            if (! m.isNoteOnOrOff())
                continue;
            auto& n = open[{ m.getChannel(), m.getNoteNumber() }];
            if (m.isNoteOn())
                ++n;
            else if (m.isNoteOff() && n-- <= 0)
                ++strayOffs;
        }
    }

    std::string unmatched() const
    {
        std::ostringstream text;
        for (const auto& [key, n] : open)
            if (n != 0)
                text << " ch " << key.first << " note " << key.second << ": " << n;
        return text.str();
    }
};

struct Case
{
    const char* name;
    const char* order;
    std::vector<std::pair<const char*, float>> settings;
    bool noteMasks = false;  // every step of the arpeggiator's second mode plays all four notes
};

Balance playDense (const Case& c, int numEvents, bool& finished)
{
    torvin_test::StoppedPlayHead playHead;
    TorvinAudioProcessor processor;
    torvin_test::prepareForMidiFx (processor, playHead, sampleRate, blockSize, c.settings);
    if (c.noteMasks)
        for (auto& unit : processor.midiFxModels.arp.units)
            for (auto& mask : unit.stepNoteMask)
                mask.store (0x01010101u);
    torvin_test::setMidiFxChain (processor, c.order, "SCALE:0 0 2 2 4 5 5 7 7 9 9 11");

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (20240611);
    Balance balance;

    auto play = [&] (juce::MidiBuffer midi)
    {
        processor.processBlock (buffer, midi);
        balance.count (midi);
    };

    for (int block = 0; block < numDenseBlocks; ++block)
        play (denseMidiBlock<MidiBlockWriter> (random, numEvents, blockSize));

    juce::MidiBuffer releaseAll;
    for (int key = 0; key < 128; ++key)
        releaseAll.addEvent (juce::MidiMessage::noteOff (1, key), 0);
    play (releaseAll);

    // A latching arpeggiator lets go of its chord when hold is switched off.
    torvin_test::setParameter (processor, "fx_arpunit1_hold", 0.0f);
    torvin_test::setParameter (processor, "fx_arpunit2_hold", 0.0f);

    finished = false;
    for (int block = 0; block < maxBlocksAfterRelease && ! finished; ++block)
    {
        play ({});
        finished = processor.getMidiInput().hasNoNotes() && ! processor.midiFxHost.isArpHoldingNotes()
                && ! processor.midiFxHost.isNoteEchoWaiting() && processor.midiFxHost.getSoundingArpNotes().empty();
    }
    // A few more blocks: notes the units end once idle.
    for (int block = 0; block < 4; ++block)
        play ({});

    processor.setPlayHead (nullptr);
    return balance;
}
} // namespace

TEST (MidiFxDenseBalance, EveryNoteOnOfEveryUnitGetsItsNoteOff)
{
    const std::vector<std::pair<const char*, float>> unit1 { { "fx_arpunit1_onoff", 1.0f } };
    auto arp = [&] (std::vector<std::pair<const char*, float>> more)
    {
        auto all = unit1;
        all.insert (all.end(), more.begin(), more.end());
        return all;
    };

    const std::vector<Case> cases {
        { "empty chain", "MIDIFX:", {} },
        { "octave", "MIDIFX:10", { { "fx_oct", 1.0f } } },
        { "transpose", "MIDIFX:20", { { "fx_tp", 5.0f } } },
        { "harmonizer", "MIDIFX:30", { { "fx_harm_pshift1", 7.0f } } },
        { "scaler", "MIDIFX:40", { { "fx_scale_root", 2.0f } } },
        { "velocity", "MIDIFX:50", { { "fx_vel_rnghi", 0.6f }, { "fx_vel_rnglo", 0.2f } } },
        { "note chance", "MIDIFX:60", { { "fx_chance_ch", 0.5f } } },
        { "note echo", "MIDIFX:70", {} },
        { "note echo, pitch steps", "MIDIFX:70", { { "fx_necho_pitch", 3.0f }, { "fx_necho_repeat", 7.0f } } },
        { "arpeggiator up", "MIDIFX:80", arp ({ { "fx_arpunit1_mode", 0.0f } }) },
        { "arpeggiator random", "MIDIFX:80", arp ({ { "fx_arpunit1_mode", 8.0f } }) },
        { "arpeggiator random2", "MIDIFX:80", arp ({ { "fx_arpunit1_mode", 9.0f }, { "fx_arpunit1_oct", 1.0f } }) },
        { "arpeggiator chord", "MIDIFX:80", arp ({ { "fx_arpunit1_mode", 12.0f } }) },
        { "arpeggiator second mode", "MIDIFX:80", arp ({ { "fx_arpunit1_arpmode", 1.0f } }), true },
        { "arpeggiator hold", "MIDIFX:80", arp ({ { "fx_arpunit1_hold", 1.0f } }) },
        { "arpeggiator slides", "MIDIFX:80", arp ({ { "fx_arpunit1_stepslide1", 1.0f }, { "fx_arpunit1_stepslide3", 1.0f } }) },
        { "arpeggiator, both units", "MIDIFX:80", arp ({ { "fx_arpunit2_onoff", 1.0f }, { "fx_arpunit2_mode", 1.0f } }) },
    };

    for (const auto& c : cases)
    {
        for (const int numEvents : { 4000, 10000, 30000 })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", " << numEvents << " events a block");
            bool finished = false;
            const auto balance = playDense (c, numEvents, finished);
            EXPECT_TRUE (finished) << "the chain still holds notes after every key was released";
            EXPECT_EQ (balance.unmatched(), "") << "note-ons without their note-offs";
            EXPECT_EQ (balance.strayOffs, 0) << "note-offs without a note-on";
        }
    }
}
