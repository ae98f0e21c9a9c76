#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "dsp/kernels/ZeroedMemory.h"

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
    // Zeroed and mapped in only as the oscilloscope unit fills them.
    vxdsp::ZeroedMemory fifoMemory, readMemory;
    float* fifoStorage = fifoMemory.allocateFloats ((size_t) fifoCapacity);
    float* readBuffer = readMemory.allocateFloats ((size_t) fifoCapacity);

    // The newest run of pixels that lie within a tolerance of its first one.
    juce::Range<float> flatPixel;
    int flatRun = 0;

    // Audio thread: the newest run of blocks that each hold one value only.
    // Once enough of it went into the FIFO to fill the ring, more of the same
    // changes no pixel: such samples are only counted (modulo a pixel's
    // worth, which keeps the pixel boundaries where they were).
    float runValue = 0.0f;
    int runPushed = 0;
    int runHeld = 0;
    bool inRun = false;

    // Zeroes the pixel ring and restarts the pixel being built.
    void clearDisplay() noexcept;
    // Stores the pixel being built and starts the next.
    void storePixel (float tolerance) noexcept;
};
