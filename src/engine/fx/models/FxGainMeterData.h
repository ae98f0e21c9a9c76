#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include <juce_core/juce_core.h>

// What a dynamics unit hands its panel's meter: the block levels the engine
// queues with pushLevel on the audio thread (the panel takes them with
// takeLevels) and the current gain reduction.
class FxGainMeterData
{
public:
    static constexpr size_t maxQueuedLevels = 512;

    FxGainMeterData();

    // Audio thread: never waits and never allocates. Returns false when the
    // panel holds the queue at that moment (the level is dropped).
    bool pushLevel (float level) noexcept;

    // Message thread: copies the queued levels into dest (replacing its
    // content) and empties the queue, which keeps its capacity.
    void takeLevels (std::vector<float>& dest);

    // 0 (no gain reduction) .. 1, written by the engine, read by the panel.
    std::atomic<double> gainReduction { 0.0 };

private:
    juce::CriticalSection levelLock;
    std::vector<float> levelQueue;

    JUCE_DECLARE_NON_COPYABLE (FxGainMeterData)
};
