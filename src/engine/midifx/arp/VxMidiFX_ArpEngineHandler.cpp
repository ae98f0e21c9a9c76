/*
 * Runs two arpeggiator units one after the other on the same block. Before each unit processes
 * notes it receives the other's active notes, and both write to the same output and tracker. If
 * the first unit is switched on, the second works on copies of the incoming events and harmony
 * notes taken beforehand, so it sees the input as it was before the first unit ran.
 */
#include "engine/midifx/arp/VxMidiFX_ArpEngineHandler.h"

#include "engine/midifx/host/VxMidiFX_MainEngine.h"
#include "engine/midifx/models/MidiFxArpData.h"

VxMidiFX_ArpEngineHandler::VxMidiFX_ArpEngineHandler (SynthGlobalData* globals, MidiFxArpData* d, VxMidiFX_MainEngine* h)
    : unit1 (globals, d, 0), unit2 (globals, d, 1), data (d), host (h)
{
    // Reserved up front so that the copies in processNotes need no allocation for up to 512
    // entries.
    eventCopy.ensureStorageAllocated (512);
    harmonyCopy.reserve (512);
}

void VxMidiFX_ArpEngineHandler::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    unit1.prepare (newSpec);
    unit2.prepare (newSpec);
}

void VxMidiFX_ArpEngineHandler::reset()
{
    unit1.reset();
    unit2.reset();
}

void VxMidiFX_ArpEngineHandler::setTempo (float bpm) noexcept
{
    unit1.setTempo (bpm);
    unit2.setTempo (bpm);
}

bool VxMidiFX_ArpEngineHandler::switchedOnUnitsHoldNotes() const noexcept
{
    // Notes held by a unit that is switched off do not count.
    return (unit1.isSwitchedOn() && unit1.holdsNotes()) || (unit2.isSwitchedOn() && unit2.holdsNotes());
}

void VxMidiFX_ArpEngineHandler::processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker,
                                              MidiFxNoteEventList& noteEvents, MidiFxHeldKeyList& heldKeys,
                                              ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                                              AddedNoteList& echoNotes, double samplesPerBeat, int channel,
                                              int numSamples)
{
    if (data == nullptr)
        return;

    // Read once, before unit1 runs, so that the choice of lists for unit2 below rests on the same
    // state.
    const bool unit1On = unit1.isSwitchedOn();

    // A harmonizer before the arpeggiator: its sounding notes end here, from
    // now on the units hold the harmony notes themselves.
    if (host != nullptr && data->arpOn.load() && (unit1On || unit2.isSwitchedOn())
        && ! host->getSoundingHarmonyNotes().empty())
    {
        // Whichever kind comes first decides: harmonizer then arpeggiator ends the notes,
        // arpeggiator then harmonizer leaves them sounding.
        for (const auto kind : host->getCurrentOrder())
        {
            if (kind == VxMidiFX_MainEngine::kindHarmonizer)
            {
                host->sendPendingNoteOffs (out, channel, numSamples);
                break;
            }

            if (kind == VxMidiFX_MainEngine::kindArpeggiator)
                break;
        }
    }

    // clearQuick keeps the reserved storage. The copies must be taken before unit1 gets the lists,
    // which it may change.
    eventCopy.clearQuick();
    eventCopy.addArray (noteEvents);
    harmonyCopy.assign (harmonyNotes.begin(), harmonyNotes.end());

    // unit1 sees the notes unit2 held before this block.
    unit2.copyActiveNotes (unit1.otherUnitNotes);
    unit1.processNotes (out, tracker, noteEvents, heldKeys, arpNotes, harmonyNotes, echoNotes, samplesPerBeat,
                        channel, numSamples);

    // Copied only after unit1 has run, so unit2 sees its notes as they stand now.
    unit1.copyActiveNotes (unit2.otherUnitNotes);

    // With unit1 off, unit2 takes the caller's own lists, and its changes to events and harmony
    // notes reach the caller. Held keys, arpeggiator notes and echo notes are shared in both
    // cases.
    if (unit1On)
        unit2.processNotes (out, tracker, eventCopy, heldKeys, arpNotes, harmonyCopy, echoNotes, samplesPerBeat,
                            channel, numSamples);
    else
        unit2.processNotes (out, tracker, noteEvents, heldKeys, arpNotes, harmonyNotes, echoNotes, samplesPerBeat,
                            channel, numSamples);
}

void VxMidiFX_ArpEngineHandler::generateTimedNotes (juce::MidiBuffer& out, MidiFxNoteEventList& noteEvents,
                                                    ReleasedNoteList& releasedArpNotes,
                                                    MidiFxEchoReleaseList& echoReleases, MidiFxHeldKeyList& heldKeys,
                                                    int channel, int numSamples)
{
    // Both units use the same buffer and lists, so unit2 finds whatever unit1 has left in them.
    unit1.generateTimedNotes (out, noteEvents, releasedArpNotes, echoReleases, heldKeys, channel, numSamples);
    unit2.generateTimedNotes (out, noteEvents, releasedArpNotes, echoReleases, heldKeys, channel, numSamples);
}
