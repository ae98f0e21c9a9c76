#pragma once

#include <cstddef>
#include <vector>

#include <juce_core/juce_core.h>

// Block levels queued by an engine for its panel's meter. The engine appends
// with push on the audio thread; the panel takes them with take.
class FxLevelQueue
{
public:
    static constexpr size_t maxQueuedLevels = 512;

    FxLevelQueue();

    // Audio thread: never waits and never allocates. Returns false when the
    // panel holds the queue at that moment (the level is dropped).
    bool push (float level) noexcept;

    // Message thread: copies the queued levels into dest (replacing its
    // content) and empties the queue, which keeps its capacity.
    void take (std::vector<float>& dest);

private:
    juce::CriticalSection lock;
    std::vector<float> levels;

    JUCE_DECLARE_NON_COPYABLE (FxLevelQueue)
};
