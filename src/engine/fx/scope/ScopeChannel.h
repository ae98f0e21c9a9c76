#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// One displayed channel of the scope: a lock-free FIFO that the audio thread
// fills, and a ring of per-pixel minimum and maximum values that the scope
// thread folds the samples into.
struct ScopeChannel
{
    static constexpr int fifoCapacity = 32768;
    static constexpr int ringSize = 4096;

    ScopeChannel();

    int samplesLeft = 4;
    int bufferSize = ringSize;
    int writePos = 0;
    juce::HeapBlock<float> minBuffer, maxBuffer;
    float currentMax = -1.0f;
    float currentMin = 1.0f;
    juce::AbstractFifo fifo { fifoCapacity };
    juce::HeapBlock<float> fifoStorage, readBuffer;

    // Zeroes the pixel ring and restarts the pixel being built.
    void clearDisplay() noexcept;
};
