#pragma once

#include <juce_core/juce_core.h>

// Single-producer single-consumer float queue: the editor's wheel moves on
// their way to the audio thread, which takes only the latest.
class WheelQueue
{
public:
    void push (float value) noexcept;
    // The latest value pushed since the last call; false when there was none.
    bool popLast (float& value) noexcept;

private:
    static constexpr int capacity = 256;
    juce::AbstractFifo fifo { capacity };
    float values[capacity] {};
};
