#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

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

    void clearDisplay() noexcept;
};

// Oscilloscope display fed by the rack's oscilloscope effect. It belongs to
// the processor so that it keeps collecting while the editor is closed; the
// processor's scope thread folds the waiting samples into pixel columns.
class TriggeredScope : public juce::Component,
                       private juce::TimeSliceClient
{
public:
    explicit TriggeredScope (juce::TimeSliceThread& scopeThread);
    ~TriggeredScope() override;

    // Makes sure the display channel exists and clears its pixel columns.
    void resetChannelBuffers();

    // Audio thread, lock-free: copies what fits of the block into the FIFOs;
    // the rest is dropped.
    void pushSamples (const juce::dsp::AudioBlock<const float>& block) noexcept;

    int getNumChannels() const noexcept { return channels.size(); }
    int getNumWaitingSamples (int channel) const noexcept;
    int getWritePosition (int channel) const;
    juce::Range<float> getPixel (int channel, int index) const;
    int getSamplesPerPixel() const noexcept { return samplesPerPixel; }

    void setVerticalZoom (float factor) noexcept { verticalZoom = factor; }

private:
    int useTimeSlice() override;
    void drainFifos();

    juce::TimeSliceThread& thread;
    int samplesPerPixel = 4;
    std::atomic<float> verticalZoom { 1.0f };
    float triggerLevel = 0.0f;
    float triggerPosition = 0.5f;
    juce::OwnedArray<ScopeChannel> channels;
    std::atomic<bool> needsProcessing { false };
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggeredScope)
};
