/*
 * Sends notes through the complete processor with one MIDI-effect unit in the chain, and judges
 * the effect by the notes the synthesiser's voices hold. The fixture configures the processor and
 * makes it ready before the first block. A test then sets the chain order and parameters, runs an
 * empty block, and plays notes block by block.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"

#include <set>

namespace
{
struct MidiFxProcessor : public ::testing::Test
{
    void SetUp() override
    {
        p = std::make_unique<TorvinAudioProcessor>();
        p->setPlayConfigDetails (0, 2, 48000.0, 512);
        p->timerCallback (TorvinAudioProcessor::timerReady);
        p->prepareToPlay (48000.0, 512);
    }

    void set (const char* id, float value) { p->setParameterValue (p->parameterTable.indexOf (id), value); }

    void setOrder (const juce::String& text)
    {
        // A juce::Value tells its listeners through the message loop, which does not run here, so
        // the host is notified by hand.
        p->midiFxOrder = text;
        p->midiFxHost.valueChanged (p->midiFxOrder);
    }

    void run (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, 512);
        p->processBlock (buffer, midi);
    }

    // Notes the synthesiser's voices are playing right now.
    std::set<int> voiceNotes()
    {
        // Voices in their release tail are left out, so a released note disappears at once even if
        // it still sounds. Voices on the same note count once.
        std::set<int> notes;
        for (int k = 0; k < p->synthesiser.getNumVoices(); ++k)
            if (auto* v = p->synthesiser.getVoice (k))
                if (v->isKeyDown())
                    notes.insert (v->getCurrentlyPlayingNote());
        return notes;
    }

    static juce::MidiBuffer noteOn (int note)
    {
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        return m;
    }

    static juce::MidiBuffer noteOff (int note)
    {
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        return m;
    }

    std::unique_ptr<TorvinAudioProcessor> p;
};

TEST_F (MidiFxProcessor, OctaveUnitShiftsWhatTheVoicesPlay)
{
    setOrder ("MIDIFX:10");
    set ("fx_oct", 1.0f);
    run();
    run (noteOn (60));
    EXPECT_EQ (voiceNotes(), (std::set<int> { 72 }));

    // The sounding note is 72, while 60 would now map to 48. The release must go by the note that
    // was started, or 72 would hang.
    set ("fx_oct", -1.0f);  // changed while the key is down
    run();
    run (noteOff (60));
    EXPECT_TRUE (voiceNotes().empty()) << "the note-off reaches the note that was started";
    run (noteOn (60));
    EXPECT_EQ (voiceNotes(), (std::set<int> { 48 }));
}

TEST_F (MidiFxProcessor, ArpeggiatorPlaysTimedStepsAtTheTempo)
{
    setOrder ("MIDIFX:80");
    set ("fx_arpunit1_onoff", 1.0f);
    set ("fx_arpunit1_mode", 0.0f);
    run();

    juce::MidiBuffer chord;
    for (const int n : { 60, 64, 67 })
        chord.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 0);
    run (chord);

    // 1/16 at 120 beats per minute: a new step every 6000 samples.
    std::vector<std::pair<int, int>> changes;  // (block, note)
    std::set<int> last = voiceNotes();
    // The chord's own block counts as block 0. The -1 makes a silent start fail the check for 60
    // below instead of reading an empty set.
    changes.push_back ({ 0, last.empty() ? -1 : *last.begin() });
    for (int b = 1; b < 48; ++b)
    {
        run();
        auto now = voiceNotes();
        // Silent blocks are not recorded but still update last, so a gap between steps adds no
        // entry. If two notes overlap, the higher one is taken.
        if (now != last && ! now.empty())
            changes.push_back ({ b, *now.rbegin() });
        last = now;
    }

    ASSERT_GE (changes.size(), 4u);
    EXPECT_EQ (changes[0].second, 60);
    EXPECT_EQ (changes[1].second, 64);
    EXPECT_EQ (changes[2].second, 67);
    EXPECT_EQ (changes[3].second, 60);
    // Step 1 is due at sample 6000, inside block 11, which starts at 5632. A block start can lie
    // up to one block before the step, hence the tolerance of 512.
    for (size_t k = 1; k < 4; ++k)
        EXPECT_NEAR (changes[k].first * 512, (int) k * 6000, 512) << k;

    juce::MidiBuffer up;
    for (const int n : { 60, 64, 67 })
        up.addEvent (juce::MidiMessage::noteOff (1, n), 0);
    run (up);
    run();
    EXPECT_TRUE (voiceNotes().empty());
}
} // namespace
