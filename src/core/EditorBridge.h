#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "platform/MessageThreadWaker.h"

#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <vector>

// Between the processor and its editor: the values the editor listens to, the
// command messages posted to the open editor, and the processor's timers,
// which run on the message thread whatever the processor defers or repeats.
// Only timers with work run: requests from other threads wake the message
// thread once instead of a poll that ticks for the instance's whole life.
class EditorBridge : public juce::MultiTimer
{
public:
    // The display-change flags of the modulator models, set by the audio thread.
    using DisplayFlags = std::array<std::atomic<bool>*, 3>;
    using TimerHandler = std::function<void (int timerId)>;

    // Every firing timer goes to the handler, on the message thread.
    EditorBridge (juce::AudioProcessor& processor, DisplayFlags displayFlags, TimerHandler handler);
    ~EditorBridge() override;

    // Creates each timer id once, so that starting one later finds it in place.
    void createTimers (std::initializer_list<int> timerIds);

    // Any thread: starts a timer. On the message thread (or with its lock) at
    // once; from any other thread it leaves a request and wakes the message
    // thread, which takes it up, counting the interval from the request.
    // Never locks or allocates there.
    void requestTimer (int timerId, int intervalMs) noexcept;

    static constexpr int maxRequestedTimerId = 31;
    // Takes the requests up only where the system gives no way to wake the
    // message thread.
    static constexpr int pollTimerId = 100;
    static constexpr int pollIntervalMs = 2;

    // Message thread: the ids of the bridge's timers that are running.
    std::vector<int> getRunningTimerIds() const;

    // Posts a command message to the active editor; dropped when none is open.
    void postEditorCommand (int commandId);

    // Sets displayPulse to 1 minus its value read as an int.
    void toggleDisplayPulse();
    // When a display flag is set: clears all of them and toggles displayPulse.
    void pollDisplayFlags();

    // Message thread: refreshCounter + 1, modulo 9000.
    void stepRefreshCounter();
    // Any thread: the step is applied on the message thread, at once when
    // called there, otherwise once the message thread wakes.
    void raiseRefreshCounter();

    // Message thread: starts (or fires) the timers requested from other
    // threads and applies waiting refresh steps. Run when the message thread
    // is woken (or by the poll timer).
    void takeRequests();

    juce::Value displayPulse;
    juce::Value refreshCounter;
    juce::Value editorSharedValue;
    // Short name of the modulation source under the pointer, "off" when none.
    juce::Value highlightedSource { juce::var ("off") };

private:
    void timerCallback (int timerId) override;
    void addRefreshSteps (int steps);
    bool onMessageThread() const noexcept;
    // Any thread: one wake for any number of requests until it is taken.
    void wakeMessageThread() noexcept;
    void woken();

    // The thread the bridge's timers run on: the constructing thread at first,
    // then the thread of every timer callback. Kept here so that the audio
    // thread never asks the framework's message manager, whose thread field
    // another thread may be writing.
    std::atomic<juce::Thread::ThreadID> messageThread { juce::Thread::getCurrentThreadId() };

    struct Request
    {
        std::atomic<bool> pending { false };
        std::atomic<int> intervalMs { 0 };
        std::atomic<juce::uint32> requestedAt { 0 };
    };

    juce::AudioProcessor& processor;
    DisplayFlags displayFlags;
    TimerHandler handler;
    std::atomic<int> pendingRefreshSteps { 0 };
    std::array<Request, (size_t) maxRequestedTimerId + 1> requests;
    std::atomic<bool> anyRequest { false };
    std::atomic<bool> wakePending { false };
    // Last, so that it goes first: no wake reaches members already destroyed.
    MessageThreadWaker waker { [this] { woken(); } };

    JUCE_DECLARE_NON_COPYABLE (EditorBridge)
};
