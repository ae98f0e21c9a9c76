/*
 * Changes note velocities in two steps, a random offset and then a table lookup, both in shape.
 * processNotes takes a new curve if one waits, reads the amount and range once for the block, and
 * sends the velocities inside the range through shape, list by list.
 */
#include "engine/midifx/velocity/VxMidiFX_VeloEngine.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>

VxMidiFX_VeloEngine::VxMidiFX_VeloEngine (MidiFxVeloData* d) : data (d)
{
    // Until the first curve arrives: the line from -1 towards +1, guard 0.
    for (int k = 0; k < MidiFxVeloData::curveSize; ++k)
        curve.entries.set (k, (float) k / 512.0f - 1.0f);

    curve.entries.set (MidiFxVeloData::curveSize, 0.0f);
    random.setSeed (vxdsp::nextRandomSeed());
}

float VxMidiFX_VeloEngine::shape (float v, float amount) noexcept
{
    // An amount of 0.4 moves v by up to 0.2 either way; an amount of 0 draws no random number.
    if (amount > 0.0f)
        v = juce::jlimit (0.0f, 1.0f, v + (random.nextFloat() - 0.5f) * amount);

    return curve.lookup (v);
}

void VxMidiFX_VeloEngine::processNotes (juce::MidiBuffer&, NoteOutputTracker&, MidiFxNoteEventList& noteEvents,
                                        MidiFxHeldKeyList&, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                                        AddedNoteList& echoNotes, double, int, int)
{
    if (data == nullptr || ! data->enabled.load())
        return;

    if (data->curveChanged.load() && data->takeCurve (receive))
        curve.assign (receive.data(), (int) receive.size());

    const auto randomAmount = juce::jlimit (0.0f, 1.0f, data->randomAmount.load());
    // The power makes low settings finer: 0.5 becomes about 0.41.
    const auto a = std::pow (std::isfinite (randomAmount) ? randomAmount : 0.0f, 1.3f);
    const auto lo = data->rangeLow.load();
    // The margin lets a velocity equal to rangeHigh pass the exclusive test; a low end well above
    // the high end leaves the range empty.
    const auto up = juce::jmax (data->rangeHigh.load() + 0.008f, lo);

    auto inRange = [lo, up] (float v) { return lo <= v && v < up; };

    for (auto& e : noteEvents)
        if (e.isNoteOn && e.outputNote >= 0 && e.samplePosition >= 0 && inRange (e.velocity))
            e.velocity = shape (e.velocity, a);

    for (auto& n : arpNotes)
        if (n.isNoteOn && n.note >= 0 && n.noteId >= 0 && inRange (n.velocity))
            n.velocity = shape (n.velocity, a);

    for (auto* list : { &harmonyNotes, &echoNotes })
        for (auto& n : *list)
            if (n.note >= 0 && n.noteId >= 0 && inRange (n.velocity))
                n.velocity = shape (n.velocity, a);
}
