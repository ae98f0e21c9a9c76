#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

#include "engine/fx/scope/ScopeChannel.h"

class MessageThreadWaker;

// What the rack's oscilloscope collects for its display. It belongs to the
// processor so that it keeps collecting while the editor is closed. The audio
// thread hands samples over through a lock-free FIFO; the display's render
// thread folds them into per-pixel minimum and maximum values.
class ScopeData
{
public:
    ScopeData();
    ~ScopeData();

    // Makes sure the display channel exists and clears its pixel columns.
    void resetChannelBuffers();

    // Audio thread, lock-free: copies what fits of the block's channels into
    // the FIFOs; the rest is dropped. A channel whose ring can only hold one
    // value by now takes more of that value without storing it.
    void pushSamples (const juce::dsp::AudioBlock<const float>& block) noexcept;

    // True once per arrival of samples since the last call.
    bool takeArrival() noexcept { return needsProcessing.exchange (false); }
    bool hasArrival() const noexcept { return needsProcessing.load(); }

    // A display with nothing to do waits for samples to arrive.
    struct Sleeper
    {
        virtual ~Sleeper() = default;
        // Message thread.
        virtual void scopeSamplesArrived() = 0;
    };

    // Message thread.
    void addSleeper (Sleeper& sleeper);
    void removeSleeper (Sleeper& sleeper);

    // Any thread: the next arrival wakes the sleepers once (on the message
    // thread). Ask first, then look for an arrival: one that came in between
    // wakes them.
    void requestWake() noexcept { wakeWanted.store (true); }
    // False when the system gave no way to wake them: displays stay awake.
    bool canWakeSleepers() const noexcept { return wakerForAudio.load() != nullptr; }

    // Moves the waiting samples into the pixel rings (under the lock).
    void drainFifos();

    // The rising crossing of the level nearest to one image width before the
    // newest pixel of channel 0; that position when there is none. Under the lock.
    int findTriggerPoint (int imageWidth, float level) const noexcept;

    // Counts folds that stored at least one pixel.
    juce::uint32 getPixelVersion() const noexcept { return pixelVersion.load (std::memory_order_acquire); }

    // Whether every pixel of every ring lies within flatTolerance of one
    // value (silence, or a constant); then one render shows them all.
    bool isFlat() const noexcept;
    juce::Range<float> getFlatPixel() const noexcept;
    static constexpr float flatTolerance = 1.0e-5f;

    // Displays showing the data; the render thread may stop when none is left.
    std::atomic<int> activeViews { 0 };

    const juce::CriticalSection& getLock() const noexcept { return lock; }
    const ScopeChannel* getChannel (int index) const noexcept { return channels[index]; }
    int getNumChannels() const noexcept { return channels.size(); }
    int getNumWaitingSamples (int channel) const noexcept;
    int getWritePosition (int channel) const;
    juce::Range<float> getPixel (int channel, int index) const;
    int getSamplesPerPixel() const noexcept { return samplesPerPixel; }

private:
    void wakeSleepers();

    int samplesPerPixel = 4;
    juce::OwnedArray<ScopeChannel> channels;
    std::atomic<bool> needsProcessing { false };
    std::atomic<bool> wakeWanted { false };
    std::atomic<bool> restartRuns { false };
    // Made with the first sleeper, kept until the data goes: the audio thread
    // may be using it.
    std::unique_ptr<MessageThreadWaker> waker;
    std::atomic<MessageThreadWaker*> wakerForAudio { nullptr };
    juce::Array<Sleeper*> sleepers;
    std::atomic<juce::uint32> pixelVersion { 0 };
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (ScopeData)
};
