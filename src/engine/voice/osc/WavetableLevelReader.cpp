#include "engine/voice/osc/WavetableLevelReader.h"

#include "dsp/kernels/NanGuards.h"
#include "dsp/kernels/WavetableLanes.h"

#include <cmath>

void WavetableLevelReader::takeLevels (const UserWavetableSlot& slot) noexcept
{
    levelCount = juce::jlimit (0, capacity, (int) slot.levelCount.load (std::memory_order_acquire));
    for (int i = 0; i < capacity; ++i)
        levels[i] = slot.levels[i];

    // The records describe the storage the slot holds now; after a hand-over
    // that is the other of its two storages.
    levelView = slot.levelBlock;
}

void WavetableLevelReader::chooseLevel (double increment) noexcept
{
    lastIncrement = increment;
    int level = 0;
    if (! (increment < levels[0].limit))
        while (level < levelCount - 1 && ! (levels[level].limit > increment))
            ++level;
    currentLevel = level;
}

const float* WavetableLevelReader::currentTable (int& size) const noexcept
{
    size = juce::jmin ((int) levels[juce::jlimit (0, capacity - 1, currentLevel)].size,
                       (int) levelView.getNumSamples() - 1);
    const bool usable = levelCount > 0 && currentLevel < levelCount
                     && (size_t) currentLevel < levelView.getNumChannels() && size > 0;
    return usable ? levelView.getChannelPointer ((size_t) currentLevel) : nullptr;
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
