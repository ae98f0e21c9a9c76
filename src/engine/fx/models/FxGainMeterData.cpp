#include "engine/fx/models/FxGainMeterData.h"

FxGainMeterData::FxGainMeterData()
{
    // Room for the most the engine ever queues, so pushLevel never allocates.
    levelQueue.reserve (maxQueuedLevels + 1);
}

bool FxGainMeterData::pushLevel (float level) noexcept
{
    const juce::ScopedTryLock sl (levelLock);

    if (! sl.isLocked())
        return false;

    if (levelQueue.size() > maxQueuedLevels)
        levelQueue.clear();

    levelQueue.push_back (level);
    return true;
}

void FxGainMeterData::takeLevels (std::vector<float>& dest)
{
    const juce::ScopedLock sl (levelLock);
    dest.assign (levelQueue.begin(), levelQueue.end());
    levelQueue.clear();
}
