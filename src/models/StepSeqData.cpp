/*
 * Binds the parameters of three step sequencer units and guards two kinds of shared data. The
 * envelope tables sit behind lock: the state text and replaceEnvelopeTable write a working and a
 * saved copy together, while tryCopyEnvelopeTable reads the working one without waiting. The
 * traces use no lock between writer and reader: beginTraceBlock, the append calls and
 * endTraceBlock fill them, then traceReady passes them to takeTraces or readTraceSnapshot, which
 * clears it to give them back.
 */
#include "models/StepSeqData.h"

#include "models/StateText.h"
#include "params/ParameterIds.h"

#include <cstring>

StepSeqData::StepSeqData() = default;
StepSeqData::~StepSeqData() = default;

void StepSeqData::initialise()
{
    std::vector<ModelField> rows;

    for (int n = 0; n < 3; ++n)
    {
        // Units count from 0 here but from 1 in the parameter ids, and so do the steps below:
        // units[0].stepValues[0] belongs to stepValue (1, 1).
        const auto id = [n] (const char* suffix) { return ParameterIds::stepSequencer (n + 1, suffix); };
        auto& u = units[n];

        rows.insert (rows.end(), {
            ModelField::toggle (id ("_onoff"), u.enabled),
            ModelField::listed (id ("_mode")),   // the mode belongs to the global model
            ModelField::choice (id ("_trig"), u.triggerMode),
            ModelField::toggle (id ("_bipolar"), u.bipolar),
            ModelField::toggle (id ("_oneshot"), u.oneShot),
            ModelField::choice (id ("_dir"), u.direction),
            ModelField::choice (id ("_sync"), u.sync),
            ModelField::choice (id ("_strt"), u.startStep),
            ModelField::choice (id ("_end"), u.endStep),
            ModelField::number (id ("_rate"), u.rate),
            ModelField::number (id ("_gate"), u.gate),
            ModelField::number (id ("_shuffle"), u.shuffle),
            ModelField::number (id ("_delay"), u.delay),
            ModelField::number (id ("_fade"), u.fade),
            ModelField::number (id ("_smth"), u.smooth)
        });

        for (int s = 0; s < StepSeqUnitParams::numSteps; ++s)
            rows.push_back (ModelField::number (ParameterIds::stepValue (n + 1, s + 1), u.stepValues[s]));

        rows.insert (rows.end(), {
            ModelField::toggle (id ("_sustainonoff"), u.sustainOn),
            ModelField::number (id ("_sustainpos"), u.sustainPos),
            ModelField::toggle (id ("_retrig"), u.retrigger)
        });
    }

    // Every change raises displayChanged.
    for (auto& row : rows)
        row.raise = &displayChanged;

    bindFields (std::move (rows));
}

// Limits a value to tableMinimum..1. The finite test comes first because NaN would pass both
// comparisons; infinity of either sign also becomes tableMinimum, while 1.5 becomes 1.
float StepSeqData::clampTableValue (float value) noexcept
{
    if (! std::isfinite (value) || value < tableMinimum)
        return tableMinimum;

    return value > 1.0f ? 1.0f : value;
}

// Returns the kept text if there is one; otherwise copies the saved table under the lock and
// encodes it outside, so that writers are not held up by the encoding.
juce::String StepSeqData::getStepTableText (int n) const
{
    if (! isUnit (n))
        return {};

    std::array<float, StepSeqUnitParams::tableSize> values;
    const auto& unit = units[n];
    uint32_t generation = 0;
    {
        const juce::ScopedLock sl (lock);
        if (juce::String kept; unit.savedText.find (kept))
            return kept;

        generation = unit.savedText.generation();
        std::copy (unit.savedEnvelopeTable.begin(), unit.savedEnvelopeTable.end(), values.data());
    }

    std::array<juce::uint32, StepSeqUnitParams::tableSize> words;

    for (size_t i = 0; i < values.size(); ++i)
    {
        // The floats are stored as little-endian bit patterns, so the text is the same on every
        // platform; memcpy reads the bits without breaking the aliasing rules.
        const float v = std::isfinite (values[i]) ? values[i] : 0.0f;
        juce::uint32 bits = 0;
        std::memcpy (&bits, &v, sizeof (bits));
        words[i] = juce::ByteOrder::swapIfBigEndian (bits);
    }

    auto text = StateText::encode (words.data(), (size_t) tableBytes);

    const juce::ScopedLock sl (lock);
    // If the table changed during the encoding, the generation no longer matches and the text is
    // not kept. The caller still gets the text of the table that was copied.
    unit.savedText.keep (generation, text);
    return text;
}

// Decodes and clamps into local arrays first, so a text that is empty, malformed or of another
// size returns false with the unit unchanged.
bool StepSeqData::loadStepTableText (const juce::String& text, int n)
{
    if (! isUnit (n) || text.isEmpty())
        return false;

    std::array<juce::uint32, StepSeqUnitParams::tableSize> words {};

    if (StateText::decodeFixed (text, words.data(), (size_t) tableBytes) != StateText::DecodeResult::decoded)
        return false;

    std::array<float, StepSeqUnitParams::tableSize> values;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const juce::uint32 bits = juce::ByteOrder::swapIfBigEndian (words[i]);
        float v = 0.0f;
        std::memcpy (&v, &bits, sizeof (v));
        values[i] = clampTableValue (v);
    }

    const juce::ScopedLock sl (lock);
    units[n].envelopeTable = values;
    units[n].savedEnvelopeTable = values;
    units[n].savedText.changed();
    return true;
}

// Accepts exactly tableSize values. Non-finite ones become 0, but finite ones are stored as given,
// without the clamping that loaded texts get.
bool StepSeqData::replaceEnvelopeTable (const float* values, int numValues, int n)
{
    if (! isUnit (n) || values == nullptr || numValues != tableSize)
        return false;

    std::array<float, StepSeqUnitParams::tableSize> clean;

    for (size_t i = 0; i < clean.size(); ++i)
        clean[i] = std::isfinite (values[i]) ? values[i] : 0.0f;

    {
        const juce::ScopedLock sl (lock);
        units[n].envelopeTable = clean;
        units[n].savedEnvelopeTable = clean;
        units[n].savedText.changed();
    }

    // Raised only after the new table is in place. A copy made between the unlock and this line
    // pairs the new table with the old number, but the old table can never carry the new number.
    units[n].tableVersion.fetch_add (1, std::memory_order_release);
    return true;
}

// Gives up at once when a writer holds the lock; copiedVersion and destination are then untouched
// and the caller can try again later. The destination needs room for a whole table.
bool StepSeqData::tryCopyEnvelopeTable (int n, float* destination, int32_t& copiedVersion) const noexcept
{
    if (! isUnit (n) || destination == nullptr)
        return false;

    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
        return false;

    copiedVersion = units[n].tableVersion.load (std::memory_order_acquire);
    std::copy (units[n].envelopeTable.begin(), units[n].envelopeTable.end(), destination);
    return true;
}

void StepSeqData::copySavedEnvelopeTable (int n, float* destination) const
{
    if (! isUnit (n) || destination == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    std::copy (units[n].savedEnvelopeTable.begin(), units[n].savedEnvelopeTable.end(), destination);
}

// While traceReady is set the traces belong to the reader, so they are neither cleared nor
// recorded into.
void StepSeqData::beginTraceBlock() noexcept
{
    if (traceReady.load (std::memory_order_acquire))
        return;

    for (auto& u : units)
    {
        u.stepTrace.clear();
        u.envelopeTrace.clear();
    }

    traceRecording.store (true, std::memory_order_release);
}

void StepSeqData::appendStep (int n, int32_t step) noexcept
{
    // Both flags matter: if the reader clears traceReady in the middle of a block that began
    // without recording, the rest of that block is still dropped, and no partial trace is handed
    // over.
    if (isUnit (n) && traceRecording.load (std::memory_order_relaxed) && ! traceReady.load (std::memory_order_acquire))
        units[n].stepTrace.append (step);
}

void StepSeqData::appendEnvelopePosition (int n, float position) noexcept
{
    if (isUnit (n) && traceRecording.load (std::memory_order_relaxed) && ! traceReady.load (std::memory_order_acquire))
        units[n].envelopeTrace.append (position);
}

void StepSeqData::endTraceBlock() noexcept
{
    // The exchange ends the recording and tells whether there was one, so a skipped block does not
    // raise traceReady.
    if (traceRecording.exchange (false, std::memory_order_acq_rel))
        traceReady.store (true, std::memory_order_release);
}

bool StepSeqData::takeTraces (int n, int32_t* steps, int& numSteps, float* positions, int& numPositions, int maxValues) noexcept
{
    numSteps = 0;
    numPositions = 0;

    if (! isUnit (n) || ! traceReady.load (std::memory_order_acquire))
        return false;

    numSteps = units[n].stepTrace.copyTo (steps, maxValues);
    numPositions = units[n].envelopeTrace.copyTo (positions, maxValues);
    // Must follow both copies, since the writer may clear the traces as soon as it sees this flag
    // down.
    traceReady.store (false, std::memory_order_release);
    return true;
}

// Lets several readers see the same traces: the first call after a hand-over moves them into the
// snapshots, and each reader compares its own lastSeen with the sequence number. Traces consumed
// by takeTraces never reach the snapshots.
bool StepSeqData::readTraceSnapshot (int n, int32_t* steps, int& numSteps, float* positions, int& numPositions,
                                     int maxValues, uint32_t& lastSeen)
{
    numSteps = 0;
    numPositions = 0;

    if (! isUnit (n))
        return false;

    const juce::SpinLock::ScopedLockType sl (snapshotLock);

    if (traceReady.load (std::memory_order_acquire))
    {
        // One flag covers the traces of all three units, so all are saved before it is cleared,
        // whichever unit was asked for.
        for (int u = 0; u < 3; ++u)
        {
            auto& snap = snapshots[u];
            snap.numSteps = units[u].stepTrace.copyTo (snap.steps.data(), (int) snap.steps.size());
            snap.numPositions = units[u].envelopeTrace.copyTo (snap.positions.data(), (int) snap.positions.size());
        }
        ++snapshotSequence;
        traceReady.store (false, std::memory_order_release);
    }

    // A reader that saw 4 gets the traces once when the sequence reaches 5, then false until 6.
    // One that fell behind gets only the latest.
    if (snapshotSequence == lastSeen)
        return false;

    lastSeen = snapshotSequence;
    const auto& snap = snapshots[n];
    const int limit = juce::jmax (0, maxValues);
    // The output count doubles as the loop index, so it ends as the number copied; it stays 0 for
    // a null array or a negative maxValues.
    if (steps != nullptr)
        for (numSteps = 0; numSteps < juce::jmin (limit, snap.numSteps); ++numSteps)
            steps[numSteps] = snap.steps[(size_t) numSteps];
    if (positions != nullptr)
        for (numPositions = 0; numPositions < juce::jmin (limit, snap.numPositions); ++numPositions)
            positions[numPositions] = snap.positions[(size_t) numPositions];
    return true;
}
