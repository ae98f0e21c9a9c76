/*
 * Silences notes at random by setting their velocity to 0. processNotes refreshes its copy of the
 * key mask, turns the range into key numbers, then makes one draw for each target note in the
 * played, arpeggio and added lists.
 */
#include "engine/midifx/velocity/VxMidiFX_TrigChanceEngine.h"

#include "engine/midifx/models/MidiFxNoteChanceData.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>

VxMidiFX_TrigChanceEngine::VxMidiFX_TrigChanceEngine (MidiFxNoteChanceData* d) : data (d)
{
    // Seeded once here: the audio thread never asks the system for a seed.
    random.setSeed (vxdsp::nextRandomSeed());
}

void VxMidiFX_TrigChanceEngine::processNotes (juce::MidiBuffer&, NoteOutputTracker&, MidiFxNoteEventList& noteEvents,
                                              MidiFxHeldKeyList&, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                                              AddedNoteList& echoNotes, double, int, int)
{
    if (data == nullptr)
        return;

    // Taken before the enabled test, so a mask changed while the unit is off is not left waiting.
    if (data->maskChanged.load())
    {
        data->maskChanged.store (false);
        for (size_t k = 0; k < mask.size(); ++k)
            mask[k] = data->keyEnabled[k].load();
    }

    if (! data->enabled.load())
        return;

    auto toKey = [] (float v) { return std::isfinite (v) ? (int) (juce::jlimit (0.0f, 1.0f, v) * 127.0f) : 0; };
    const auto lo = toKey (data->targetLow.load());
    // The upper key is exclusive: 0.5 and 0.5 give lo = 63 and hi = 64, one key. A low end above
    // the high end gives an empty range.
    const auto hi = juce::jmax (toKey (data->targetHigh.load()) + 1, lo);
    const auto chance = data->chance.load();

    auto isTarget = [&] (int n) { return lo <= n && n < hi && n >= 0 && mask[(size_t) (n % 12)]; };
    auto draw = [&] (float& velocity)
    {
        // nextFloat stays below 1, so a chance of 1 drops nothing.
        if (random.nextFloat() > chance)
            velocity = 0.0f;
    };

    for (auto& e : noteEvents)
        if (e.isNoteOn && e.samplePosition >= 0 && isTarget (e.outputNote))
            draw (e.velocity);

    for (auto& n : arpNotes)
        if (n.isNoteOn && n.noteId >= 0 && isTarget (n.note))
            draw (n.velocity);

    for (auto* list : { &harmonyNotes, &echoNotes })
        for (auto& n : *list)
            if (n.noteId >= 0 && isTarget (n.note))
                draw (n.velocity);
}
