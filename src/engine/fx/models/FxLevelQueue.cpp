#include "engine/fx/models/FxLevelQueue.h"

FxLevelQueue::FxLevelQueue()
{
    // Room for the most the engine ever queues, so push never allocates.
    levels.reserve (maxQueuedLevels + 1);
}

bool FxLevelQueue::push (float level) noexcept
{
    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
        return false;

    if (levels.size() > maxQueuedLevels)
        levels.clear();

    levels.push_back (level);
    return true;
}

void FxLevelQueue::take (std::vector<float>& dest)
{
    const juce::ScopedLock sl (lock);
    dest.assign (levels.begin(), levels.end());
    levels.clear();
}
