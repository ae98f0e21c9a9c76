/*
 * Adds pitch-shifted copies of the block's notes to the note lists. When the model reports a
 * change and no key is held, processNotes() refreshes the voices through rebuildVoices() and waits
 * out a short countdown. After that each usable note meets each voice: copies of note events go to
 * harmonyNotes, while arpeggio and echo copies are appended to the lists they came from.
 */
#include "engine/midifx/pitch/VxMidiFX_HarmonizerEngine.h"

#include "engine/midifx/models/MidiFxHarmonizerData.h"

VxMidiFX_HarmonizerEngine::VxMidiFX_HarmonizerEngine (MidiFxHarmonizerData* d) : data (d)
{
    // Room for more than the six possible voices, so rebuilding during processNotes() doesn't
    // allocate.
    voices.reserve (12);
}

bool VxMidiFX_HarmonizerEngine::rebuildVoices()
{
    voices.clear();

    if (data != nullptr)
    {
        for (int v = 0; v < MidiFxHarmonizerData::numVoices; ++v)
        {
            const auto shiftValue = data->pitchShift[(size_t) v].load();
            const auto factor = data->velocityFactor[(size_t) v].load();
            // The cast cuts toward zero, so a shift of 0.9 or -0.9 becomes 0 and yields no voice,
            // as does a non-finite one.
            const auto shift = std::isfinite (shiftValue) ? (int) juce::jlimit (-36.0f, 36.0f, shiftValue) : 0;

            if (shift != 0 && factor > 0.0f)
                voices.push_back ({ factor, shift });
        }
    }

    return ! voices.empty();
}

void VxMidiFX_HarmonizerEngine::processNotes (juce::MidiBuffer&, NoteOutputTracker&, MidiFxNoteEventList& noteEvents,
                                              MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes,
                                              AddedNoteList& harmonyNotes, AddedNoteList& echoNotes, double, int, int)
{
    if (data == nullptr)
        return;

    const bool active = data->enabled.load() && (! noteEvents.isEmpty() || ! arpNotes.empty() || ! echoNotes.empty());

    if (data->changed.load() && heldKeys.isEmpty())
    {
        rebuildVoices();
        data->changed.store (false);
        // The decrement below already runs in this block, so the count reads 3, 2, 1 and then 0,
        // when copies start again.
        countdown = 4;
    }

    if (countdown >= 0)
        --countdown;

    if (! active || countdown > 0 || voices.empty())
        return;

    for (const auto& e : noteEvents)
        if (e.isNoteOn && e.outputNote >= 0 && e.samplePosition >= 0)
            for (const auto& v : voices)
                harmonyNotes.push_back ({ e.id, e.samplePosition, copyVelocity (e.velocity, v.velocityFactor),
                                          juce::jlimit (0, 127, e.outputNote + v.shift) });

    // The size is taken before appending, so copies are not copied again: two notes and three
    // voices end as eight entries.
    const auto arpCount = arpNotes.size();
    for (size_t i = 0; i < arpCount; ++i)
    {
        // Taken by value, since appending may move the list's elements.
        const auto a = arpNotes[i];
        if (a.isNoteOn && a.note >= 0 && a.samplePos >= 0)
            for (const auto& v : voices)
                arpNotes.push_back ({ true, a.noteId, a.samplePos, copyVelocity (a.velocity, v.velocityFactor),
                                      juce::jlimit (0, 127, a.note + v.shift) });
    }

    const auto echoCount = echoNotes.size();
    for (size_t i = 0; i < echoCount; ++i)
    {
        const auto a = echoNotes[i];
        if (a.note >= 0 && a.samplePos >= 0)
            for (const auto& v : voices)
                echoNotes.push_back ({ a.noteId, a.samplePos, copyVelocity (a.velocity, v.velocityFactor),
                                       juce::jlimit (0, 127, a.note + v.shift) });
    }
}
