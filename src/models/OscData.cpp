/*
 * Binds the parameters of three oscillator units and keeps the user wavetables and display traces.
 * A wavetable's samples are changed under the lock, and flags announce that it needs rebuilding or
 * redrawing. A rebuild fills the slot's back storage through begin, append and publish, and
 * takeBuiltWavetables then swaps it to the front through the handover state without taking the
 * lock. Vector traces pass to their reader through a pair of flags, so neither side waits for the
 * other.
 */
#include "models/OscData.h"

#include "models/StateText.h"
#include "params/ParameterIds.h"

#include <array>
#include <cstring>
#include <thread>

namespace
{
    double sanitiseSample (double value) noexcept
    {
        // The limit below cannot be relied on for not-a-number, so non-finite samples become
        // silence first.
        if (! std::isfinite (value))
            return 0.0;

        return juce::jlimit (-OscData::sampleLimit, OscData::sampleLimit, value);
    }

    // Levels a storage block holds: one per channel, none when its channels
    // are shorter than a table and its wrap sample.
    int32_t levelCapacityOf (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        // A channel one sample short of this cannot take the wrap sample, so the block counts as
        // having no room at all.
        if (block.getNumSamples() < (size_t) UserWavetableSlot::tableSize + 1)
            return 0;
        return (int32_t) juce::jmin ((size_t) UserWavetableSlot::maxLevels, block.getNumChannels());
    }

    // Writes one level's samples and wrap sample into channel `index` of the block.
    bool writeLevel (const juce::dsp::AudioBlock<float>& block, int index, const float* levelSamples) noexcept
    {
        if (index < 0 || index >= levelCapacityOf (block))
            return false;

        auto* dest = block.getChannelPointer ((size_t) index);
        std::copy (levelSamples, levelSamples + UserWavetableSlot::tableSize, dest);
        // The extra sample repeats the first, so reading one past the table's end continues the
        // cycle without an index wrap.
        dest[UserWavetableSlot::tableSize] = levelSamples[0];
        return true;
    }
}

OscUnitParams::OscUnitParams()
{
    pulseWidth.value = 0.5f;
    detune.value = 0.1f;
    width.value = 0.1f;
    pdX.value = 0.5f;
    pdY.value = 0.5f;
    pluckTreble.value = 0.5f;
    pluckBody.value = 0.5f;
    pluckDecay.value = 0.5f;
}

OscData::OscData()
{
    // Gives the slots a ramp and leaves a rebuild request pending, so the first poll after
    // construction finds work.
    resetUserWavetables();
}

OscData::~OscData() = default;

void OscData::initialise()
{
    std::vector<ModelField> rows;

    // Units 1 to 3; the modulation groups run 0 (tune) to 13 (pluck decay).
    for (int unit = 0; unit < 3; ++unit)
    {
        // Used for the ids whose unit number is not placed by the two helpers, such as
        // synth_pdosc_x1 and synth_pdosc1_yrange.
        const juce::String num (unit + 1);
        const auto osc = [unit] (const char* suffix) { return ParameterIds::oscillator (unit + 1, suffix); };
        const auto plk = [unit] (const char* suffix) { return ParameterIds::pluck (unit + 1, suffix); };
        auto& u = units[unit];

        // Group and unit together are the key getModulationRecord looks up, so a group number must
        // not be used twice within a unit. The octave row shows the mapping: a value of 3 is
        // stored as 3 * 1 - 2 = 1.
        rows.insert (rows.end(), {
            ModelField::number (osc ("_wave"), u.wave),
            ModelField::modulated (osc ("_tune"), u.tune, 0, unit),
            ModelField::modulated (osc ("_fine"), u.fine, 1, unit),
            ModelField::number (osc ("_oct"), u.octave).mapped (1.0f, -2.0f),
            ModelField::toggle (osc ("_onoff"), u.enabled),
            ModelField::modulated (osc ("_pw"), u.pulseWidth, 2, unit).mirroredTo (u.displayShape),
            ModelField::custom (osc ("_unison"), storeUnison, unit),
            ModelField::modulated (osc ("_detune"), u.detune, 3, unit),
            ModelField::modulated (osc ("_wid"), u.width, 4, unit),
            ModelField::modulated (osc ("_wmorph"), u.waveMorph, 5, unit),
            ModelField::modulated (osc ("_edge"), u.edge, 6, unit).mirroredTo (u.displayEdge),
            ModelField::number (osc ("_wave2"), u.wave2).mirroredTo (u.displayShape),
            ModelField::custom (osc ("_phpos"), storePhaseStart, unit),
            ModelField::number (osc ("_tunerng"), u.tuneRange),
            ModelField::modulated ("synth_pdosc_x" + num, u.pdX, 7, unit),
            ModelField::modulated ("synth_pdosc_y" + num, u.pdY, 8, unit),
            ModelField::modulated ("synth_pdosc" + num + "_yrange", u.pdYRange, 9, unit),
            ModelField::toggle (plk ("_aenv"), u.pluckAmpEnv),
            ModelField::modulated (plk ("_treble"), u.pluckTreble, 10, unit),
            ModelField::modulated (plk ("_pos"), u.pluckPosition, 11, unit),
            ModelField::modulated (plk ("_body"), u.pluckBody, 12, unit),
            ModelField::modulated (plk ("_dec"), u.pluckDecay, 13, unit),
            ModelField::number (plk ("_vel"), u.pluckVelocity)
        });
    }

    bindFields (std::move (rows));
}

vxdsp::ModulatableParam* OscData::getModulationRecord (int group, int unit) noexcept
{
    // A group or unit the table does not hold gives nullptr, so the result must be checked.
    return fields.findModulated (group, unit);
}

void OscData::storeUnison (void* model, const ModelField& row, float value)
{
    auto& data = *static_cast<OscData*> (model);
    // The choice is an index into the table of counts, not a count; it is held to 0..3, so 7 picks
    // the last entry.
    data.units[row.unit].unisonCount = data.unisonCounts[juce::jlimit (0, 3, toChoice (value))];
}

// For example, 51 gives (51 - 1) * 0.01 = 0.5, the middle of the cycle.
void OscData::storePhaseStart (void* model, const ModelField& row, float value)
{
    // 0 is a free-running phase (-1); 1..101 a start phase of 0..1.
    static_cast<OscData*> (model)->units[row.unit].phaseStart = value == 0.0f ? -1.0f : (value - 1.0f) * 0.01f;
}

// User wavetables ---------------------------------------------------------

void OscData::setWavetableBlock (juce::dsp::AudioBlock<float> block, int n) noexcept
{
    if (! isSlotIndex (n))
    {
        jassertfalse;
        return;
    }

    auto& slot = userWavetables[n];
    // An audio block does not own its samples, so the storage behind it must outlive its use here.
    slot.levelBlock = block;
    slot.levelCapacity = levelCapacityOf (block);
    // Levels counted so far lived in the previous block, so the slot starts empty.
    slot.levelCount = 0;
}

// Empties the current set but keeps the block and its capacity, so new levels can be appended from
// channel 0 again.
void OscData::clearWavetableLevels (int n) noexcept
{
    if (! isSlotIndex (n))
        return;

    auto& slot = userWavetables[n];

    for (auto& level : slot.levels)
        level = {};

    slot.levelCount = 0;
}

void OscData::appendWavetableLevel (const float* levelSamples, double limit, int n) noexcept
{
    if (! isSlotIndex (n) || levelSamples == nullptr)
        return;

    auto& slot = userWavetables[n];
    // The count is also the channel the next level goes into.
    const int index = slot.levelCount.load (std::memory_order_relaxed);

    // Nothing is written beyond the storage the processor handed over.
    if (index >= slot.levelCapacity || ! writeLevel (slot.levelBlock, index, levelSamples))
        return;

    slot.levels[index] = { limit, UserWavetableSlot::tableSize };
    // Stored last and with release, so a reader that acquires the new count also sees the samples
    // and the entry it covers.
    slot.levelCount.store (index + 1, std::memory_order_release);
}

void OscData::setWavetableBackBlock (juce::dsp::AudioBlock<float> block, int n) noexcept
{
    if (! isSlotIndex (n))
    {
        jassertfalse;
        return;
    }

    // This storage trades places with the front one at each swap, so it has to outlive the slot's
    // use just as that one does.
    userWavetables[n].backBlock = block;
}

// Gains the back storage for a new build and must come before the first appendBuiltWavetableLevel.
// It may wait, but for no longer than a swap in progress takes.
void OscData::beginWavetableBuild (int n) noexcept
{
    if (! isSlotIndex (n))
        return;

    auto& slot = userWavetables[n];

    for (;;)
    {
        auto state = slot.handover.load (std::memory_order_acquire);

        // Idle means no finished build is waiting, so the back storage already belongs to the
        // builder.
        if (state == UserWavetableSlot::handoverIdle)
            break;

        // A finished build nobody has taken is withdrawn, so the swap cannot pick it up while it
        // is being overwritten. If the exchange fails, because a swap began or for no reason as
        // the weak form may, the loop reads the state again.
        if (state == UserWavetableSlot::handoverReady
            && slot.handover.compare_exchange_weak (state, UserWavetableSlot::handoverIdle, std::memory_order_acq_rel))
            break;

        // The audio thread is swapping the storages: a few dozen instructions.
        std::this_thread::yield();
    }

    for (auto& level : slot.builtLevels)
        level = {};
    slot.builtCount = 0;
}

void OscData::appendBuiltWavetableLevel (const float* levelSamples, double limit, int n) noexcept
{
    if (! isSlotIndex (n) || levelSamples == nullptr)
        return;

    auto& slot = userWavetables[n];
    const int index = slot.builtCount;

    // A level that does not fit is dropped and the count stays, so the counted levels have no
    // gaps.
    if (! writeLevel (slot.backBlock, index, levelSamples))
        return;

    slot.builtLevels[index] = { limit, UserWavetableSlot::tableSize };
    slot.builtCount = index + 1;
}

void OscData::publishWavetableBuild (int n) noexcept
{
    // The release makes the samples, entries and count written before it visible to the thread
    // that takes the build. From here on the builder must leave the back storage alone until it
    // calls beginWavetableBuild again.
    if (isSlotIndex (n))
        userWavetables[n].handover.store (UserWavetableSlot::handoverReady, std::memory_order_release);
}

bool OscData::takeBuiltWavetables() noexcept
{
    bool changed = false;

    for (auto& slot : userWavetables)
    {
        auto expected = (int32_t) UserWavetableSlot::handoverReady;
        // Claims a slot whose build is ready and passes over any other state without waiting. The
        // strong form matters because there is one attempt per call: a spurious failure would put
        // the swap off to the next call.
        if (! slot.handover.compare_exchange_strong (expected, UserWavetableSlot::handoverSwapping,
                                                     std::memory_order_acq_rel))
            continue;

        // This exchanges the two views and copies no samples, so its cost does not depend on the
        // table size.
        std::swap (slot.levelBlock, slot.backBlock);
        // Capacity belongs to the storage, so it is worked out again for the block that has just
        // come to the front.
        slot.levelCapacity = levelCapacityOf (slot.levelBlock);
        std::copy (std::begin (slot.builtLevels), std::end (slot.builtLevels), std::begin (slot.levels));
        // With 10 levels built and room for 8, the count becomes 8. It is stored after the entries
        // so that it does not announce one not yet copied.
        slot.levelCount.store (juce::jlimit (0, (int) slot.levelCapacity, (int) slot.builtCount), std::memory_order_release);

        // Gives the old front storage to the builder, so nothing in the slot's back half may be
        // touched after this.
        slot.handover.store (UserWavetableSlot::handoverIdle, std::memory_order_release);
        changed = true;
    }

    return changed;
}

// The caller must hold the lock and have checked the index and the pointer; neither is tested
// here.
void OscData::storeSamplesLocked (const double* source, int n) noexcept
{
    auto& slot = userWavetables[n];
    auto* dest = slot.samples.getWritePointer (0);

    for (int i = 0; i < UserWavetableSlot::tableSize; ++i)
        dest[i] = sanitiseSample (source[i]);

    // Marks the kept text as out of date, so the next request encodes the new samples.
    slot.text.changed();
}

void OscData::resetUserWavetables()
{
    std::array<double, UserWavetableSlot::tableSize> ramp;
    double sample = -1.0;

    // The ramp starts at -1 and is built before the lock is taken, which keeps the locked part
    // short.
    for (auto& s : ramp)
    {
        s = sample;
        sample += rampStep;
    }

    const juce::ScopedLock sl (lock);

    for (int n = 0; n < numWavetables; ++n)
    {
        storeSamplesLocked (ramp.data(), n);
        userWavetables[n].displayDirty.store (true, std::memory_order_release);
        userWavetables[n].rebuildDirty.store (true, std::memory_order_release);
    }

    // Raised after the slots' own flags, so whoever takes the request finds them already set.
    rebuildPending.store (true, std::memory_order_release);
}

// Stores the samples without raising a flag, so by itself this leads to neither a rebuild nor a
// redraw; replaceUserWavetable is the variant that asks for a rebuild.
void OscData::setUserWavetable (const double* source, int n)
{
    if (! isSlotIndex (n) || source == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    storeSamplesLocked (source, n);
}

void OscData::replaceUserWavetable (const double* source, int n)
{
    if (! isSlotIndex (n) || source == nullptr)
        return;

    {
        const juce::ScopedLock sl (lock);
        auto& slot = userWavetables[n];
        // Lowered while the samples change, so a rebuild that looks at the flag meanwhile turns
        // away without trying the lock. displayDirty is left as it was.
        slot.rebuildDirty.store (false, std::memory_order_release);
        storeSamplesLocked (source, n);
        slot.rebuildDirty.store (true, std::memory_order_release);
        rebuildPending.store (true, std::memory_order_release);
    }

    // Called after the lock is released, so a rebuild it starts on another thread does not fail
    // its try-lock because of this call.
    if (rebuildHandler)
        rebuildHandler();
}

void OscData::copyUserWavetable (double* destination, int n) const
{
    if (! isSlotIndex (n) || destination == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    copyUserWavetableUnlocked (destination, n);
}

// For callers that already hold the lock, such as the rebuild and the text encoder.
void OscData::copyUserWavetableUnlocked (double* destination, int n) const noexcept
{
    if (! isSlotIndex (n) || destination == nullptr)
        return;

    const auto* src = userWavetables[n].samples.getReadPointer (0);
    std::copy (src, src + UserWavetableSlot::tableSize, destination);
}

juce::String OscData::getUserWavetableText (int n) const
{
    if (! isSlotIndex (n))
        return {};

    const auto& slot = userWavetables[n];
    std::array<double, UserWavetableSlot::tableSize> values;
    uint32_t generation = 0;
    {
        const juce::ScopedLock sl (lock);
        // The samples have not changed since the text was kept, so the encoding can be skipped.
        if (juce::String kept; slot.text.find (kept))
            return kept;

        // Read under the same lock as the copy, so the number belongs to exactly these samples.
        generation = slot.text.generation();
        copyUserWavetableUnlocked (values.data(), n);
    }

    std::array<juce::uint64, UserWavetableSlot::tableSize> bytes;

    for (size_t i = 0; i < values.size(); ++i)
    {
        juce::uint64 bits = 0;
        const double v = sanitiseSample (values[i]);
        std::memcpy (&bits, &v, sizeof (bits));
        // The bytes are put in little-endian order, so the text reads the same on any machine.
        bytes[i] = juce::ByteOrder::swapIfBigEndian (bits);
    }

    // Encoding runs outside the lock, so other users of the samples are not held up by it.
    auto text = StateText::encode (bytes.data(), (size_t) wavetableBytes);

    const juce::ScopedLock sl (lock);
    // The samples may have changed during the encoding; the generation goes along so that this
    // text can be told from that of newer samples.
    slot.text.keep (generation, text);
    return text;
}

bool OscData::loadUserWavetableText (const juce::String& text, int n)
{
    if (! isSlotIndex (n))
        return false;

    std::array<juce::uint64, UserWavetableSlot::tableSize> bytes {};
    // Starts as zeros, which is what gets stored when the text is neither malformed nor decoded.
    std::array<double, UserWavetableSlot::tableSize> values {};

    const auto result = StateText::decodeFixed (text, bytes.data(), (size_t) wavetableBytes);

    // Malformed text leaves the slot and its flags as they were.
    if (result == StateText::DecodeResult::malformed)
        return false;

    if (result == StateText::DecodeResult::decoded)
    {
        for (size_t i = 0; i < values.size(); ++i)
        {
            const juce::uint64 bits = juce::ByteOrder::swapIfBigEndian (bytes[i]);
            std::memcpy (&values[i], &bits, sizeof (double));
        }
    }

    const juce::ScopedLock sl (lock);
    auto& slot = userWavetables[n];
    // Both flags are down while the samples change and go up afterwards, with the general request
    // last, so a poll that sees the request also sees the slot's flag.
    slot.rebuildDirty.store (false, std::memory_order_release);
    slot.displayDirty.store (false, std::memory_order_release);
    // Decoded bits can form any double, not-a-number included; storing replaces or limits such
    // values.
    storeSamplesLocked (values.data(), n);
    slot.displayDirty.store (true, std::memory_order_release);
    slot.rebuildDirty.store (true, std::memory_order_release);
    rebuildPending.store (true, std::memory_order_release);
    return true;
}

bool OscData::takeRebuildRequest() noexcept
{
    // Reading and clearing in one step means a request raised at the same moment is either taken
    // now or left for the next call. Several requests before one call count as one.
    return rebuildPending.exchange (false, std::memory_order_acq_rel);
}

bool OscData::takeWavetableForRebuild (int n, double* destination) noexcept
{
    if (! isSlotIndex (n) || destination == nullptr)
        return false;

    auto& slot = userWavetables[n];

    if (! slot.rebuildDirty.load (std::memory_order_acquire))
        return false;

    // Trying the lock instead of waiting for it keeps the caller from being blocked by a thread
    // that is editing the samples.
    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
    {
        // takeRebuildRequest may already have cleared the request, so it is raised again. The
        // slot's flag is still set, and the next poll retries.
        rebuildPending.store (true, std::memory_order_release);
        return false;
    }

    // Cleared under the lock together with the copy, so an edit cannot fall between the two and be
    // lost; a later one raises the flag again.
    slot.rebuildDirty.store (false, std::memory_order_release);
    copyUserWavetableUnlocked (destination, n);
    return true;
}

// Traces and displays -----------------------------------------------------

void OscData::beginTraceBlock() noexcept
{
    // While a finished trace waits for its reader it must not be cleared, so this block goes
    // unrecorded.
    if (! traceReady.load (std::memory_order_acquire))
    {
        vectorTrace.clear();
        traceRecording.store (true, std::memory_order_release);
    }
}

void OscData::appendVectorTrace (float x, float y) noexcept
{
    if (traceRecording.load (std::memory_order_relaxed) && ! traceReady.load (std::memory_order_relaxed))
        vectorTrace.append ({ x, y });
}

void OscData::endTraceBlock() noexcept
{
    // Publishes the trace if this block was recording; a block that found the previous trace still
    // waiting changes nothing here.
    if (traceRecording.exchange (false, std::memory_order_acq_rel))
        traceReady.store (true, std::memory_order_release);
}

int OscData::takeVectorTrace (VectorTracePoint* destination, int maxPoints) noexcept
{
    if (! traceReady.load (std::memory_order_acquire))
        return -1;

    const int copied = vectorTrace.copyTo (destination, maxPoints);
    // Lowered after the copy, because from then on beginTraceBlock may clear the points.
    traceReady.store (false, std::memory_order_release);
    return copied;
}

void OscData::copyPdParametersToDisplay() noexcept
{
    // Covers the first two units; the third unit's display fields are not written here.
    for (int unit = 0; unit < 2; ++unit)
    {
        auto& u = units[unit];
        u.pdDisplayX = u.pdX.value.load();
        u.pdDisplayY = u.pdY.value.load();
        u.pdDisplayYRange = u.pdYRange.value.load();
    }

    // Raised last, so a display that acquires the flag sees the values copied above.
    pdDisplayChanged.store (true, std::memory_order_release);
}
