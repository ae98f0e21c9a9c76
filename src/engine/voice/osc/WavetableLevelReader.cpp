/*
 * Turns a block of phases into wave samples from one level of a user wavetable. takeLevels() comes
 * first, then chooseLevel() picks a level by increment, and readWave() overwrites the phases with
 * samples. The level entries stay in the slot and are read through a pointer.
 */
#include "engine/voice/osc/WavetableLevelReader.h"

#include "dsp/kernels/NanGuards.h"
#include "dsp/kernels/WavetableLanes.h"

#include <cmath>

void WavetableLevelReader::takeLevels (const UserWavetableSlot& slot) noexcept
{
    levelCount = juce::jlimit (0, capacity, (int) slot.levelCount.load (std::memory_order_acquire));
    levels = slot.levels;

    // The records describe the storage the slot holds now; after a hand-over
    // that is the other of its two storages.
    levelView = slot.levelBlock;
}

void WavetableLevelReader::chooseLevel (double increment) noexcept
{
    lastIncrement = increment;
    int level = 0;
    // With limits 0.01, 0.02 and 0.04, an increment of 0.015 gives level 1 and 0.1 gives the last,
    // 2. The negated tests send a NaN there too.
    if (levelCount > 0 && ! (increment < levels[0].limit))
        while (level < levelCount - 1 && ! (levels[level].limit > increment))
            ++level;
    currentLevel = level;
}

const float* WavetableLevelReader::currentTable (int& size) const noexcept
{
    size = 0;
    // Checked again here because takeLevels() can lower the count after a level was chosen.
    if (levelCount <= 0 || currentLevel < 0 || currentLevel >= levelCount
        || (size_t) currentLevel >= levelView.getNumChannels())
        return nullptr;

    // One less than the storage length, which leaves the copy of sample 0 for interpolating past
    // the last sample.
    size = juce::jmin ((int) levels[currentLevel].size, (int) levelView.getNumSamples() - 1);
    if (size <= 0)
    {
        size = 0;
        return nullptr;
    }
    return levelView.getChannelPointer ((size_t) currentLevel);
}

void WavetableLevelReader::readWave (float* samples, int count) const noexcept
{
    if (samples == nullptr || count <= 0)
        return;

    int size = 0;
    const float* table = currentTable (size);
    if (table == nullptr)
    {
        juce::FloatVectorOperations::clear (samples, count);
        return;
    }

    vxdsp::WavetableLanes::readLinear (table, size, samples, count);
}
