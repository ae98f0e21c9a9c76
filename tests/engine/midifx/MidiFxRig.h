#pragma once

#include "engine/midifx/host/MidiTestHelpers.h"
#include "engine/midifx/host/NoteOutputTracker.h"
#include "engine/midifx/host/VxMidiFX_MainEngine.h"
#include "engine/midifx/models/MidiFxModels.h"
#include "models/SynthGlobalData.h"

#include <map>
#include <vector>

// The MIDI-effect road of the processor around a real chain host with all
// eight unit models: played keys are numbered as the processor numbers them,
// every block runs the chain, the tracker and the timed units, and a ledger
// counts what each output note has been sent so that hanging notes show.
struct MidiFxRig
{
    explicit MidiFxRig (double sampleRate = 48000.0, int maxBlock = 512)
        : models (scaleTree),
          host (&globals, models, orderValue, nullptr)
    {
        for (auto* m : models)
            m->initialise();

        // The parameter defaults as the processor's listener delivers them.
        set ("fx_arpunit2_onoff", 0.0f);
        set ("fx_arpunit1_onoff", 0.0f);
        set ("fx_arpunit1_velin", 0.0f);
        set ("fx_arpunit1_spd", 7.0f);
        set ("fx_arpunit1_host", 1.0f);
        set ("fx_arpunit2_velin", 0.0f);
        set ("fx_arpunit2_spd", 7.0f);
        set ("fx_arpunit2_host", 1.0f);
        set ("fx_necho_repeat", 3.0f);
        set ("fx_necho_delay_ftime", 0.5f);
        globals.modSourceOverride1 = 0;
        globals.modSourceOverride2 = 0;

        host.prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
        host.reset();
    }

    void set (const juce::String& id, float value)
    {
        for (auto* m : models)
            if (m->handlesParameter (id, value))
                return;
        ADD_FAILURE() << "no model handles " << id;
    }

    void setOrder (const juce::String& text)
    {
        orderValue = text;
        host.valueChanged (orderValue);
    }

    // A key pressed at a position of the next block.
    void press (int key, int position = 0, float velocity = 100.0f / 127.0f)
    {
        MidiFxNoteEvent e;
        e.isNoteOn = true;
        e.samplePosition = position;
        e.velocity = velocity;
        e.keyNote = e.outputNote = key;
        heldKeys.add ({ 0, key });
        events.add (e);
    }

    void release (int key, int position = 0)
    {
        MidiFxNoteEvent e;
        e.isNoteOn = false;
        e.samplePosition = position;
        e.keyNote = e.outputNote = key;
        for (int i = heldKeys.size(); --i >= 0;)
            if (heldKeys.getReference (i).second == key)
            {
                e.id = heldKeys.getReference (i).first;
                heldKeys.remove (i);
            }
        events.add (e);
    }

    // One block of the processor's road; returns the messages written.
    std::vector<SentMessage> run (int numSamples = 512)
    {
        numberEvents();
        juce::MidiBuffer midi;
        host.processChain (midi, tracker, events, heldKeys, 1, host.getSamplesPerBeat(), numSamples);
        tracker.renderEvents (midi, events, numSamples);
        MidiFxEchoReleaseList echoReleases;
        host.processTimedUnits (midi, events, echoReleases, heldKeys, 1, numSamples);
        events.clearQuick();

        auto sent = sentMessages (midi);
        for (const auto& m : sent)
        {
            // The synthesiser ends every voice of a note with one note-off.
            if (m.status == 0x90 && m.velocity > 0)
                ledger[m.note] = 1;
            else if (m.status == 0x80)
                ledger[m.note] = 0;
        }
        elapsed += numSamples;
        return sent;
    }

    // Runs blocks until the given number of samples has passed; returns all
    // messages with positions counted from the first of these blocks.
    std::vector<SentMessage> runFor (int totalSamples, int blockSize = 512)
    {
        std::vector<SentMessage> all;
        for (int start = 0; start < totalSamples; start += blockSize)
            for (auto m : run (blockSize))
            {
                m.position += start;
                all.push_back (m);
            }
        return all;
    }

    // Notes that got a note-on and no note-off yet.
    std::vector<int> soundingNotes() const
    {
        std::vector<int> notes;
        for (const auto& [note, count] : ledger)
            if (count > 0)
                notes.push_back (note);
        return notes;
    }

    void numberEvents()
    {
        for (int i = 0; i < events.size(); ++i)
        {
            auto& e = events.getReference (i);
            if (! e.isNoteOn)
            {
                // The oldest note of the key that no earlier note-off took.
                for (const auto& t : tracker.trackedNotes)
                {
                    bool taken = false;
                    for (int j = 0; j < i; ++j)
                        taken = taken || (! events[j].isNoteOn && events[j].keyNote == t.note && events[j].id == t.noteId);

                    if (t.note == e.keyNote && ! taken)
                    {
                        e.id = t.noteId;
                        e.outputNote = t.mappedNote;
                        break;
                    }
                }
                continue;
            }
            e.id = tracker.nextNoteId();
            tracker.trackedNotes.add (TrackedNote (e.keyNote, e.keyNote, e.velocity, false, e.id));
        }
        for (const auto& e : events)
            if (e.isNoteOn)
                for (auto& k : heldKeys)
                    if (k.second == e.keyNote)
                        k.first = e.id;
    }

    static std::vector<SentMessage> noteOns (const std::vector<SentMessage>& sent)
    {
        std::vector<SentMessage> ons;
        for (const auto& m : sent)
            if (m.status == 0x90)
                ons.push_back (m);
        return ons;
    }

    static std::vector<SentMessage> noteOffs (const std::vector<SentMessage>& sent)
    {
        std::vector<SentMessage> offs;
        for (const auto& m : sent)
            if (m.status == 0x80)
                offs.push_back (m);
        return offs;
    }

    juce::ValueTree scaleTree { "scale" };
    SynthGlobalData globals;
    MidiFxModels models;
    juce::Value orderValue { juce::var ("MIDIFX:") };
    VxMidiFX_MainEngine host;
    NoteOutputTracker tracker;
    MidiFxNoteEventList events;
    MidiFxHeldKeyList heldKeys;
    std::map<int, int> ledger;
    int elapsed = 0;
};
