/*
 * Hands work from other threads to the message thread through atomics. A caller elsewhere stores
 * its timer request or adds its refresh steps, then wakes the message thread; woken(), or the poll
 * timer where the waker isn't valid, runs takeRequests(), which starts or fires the timers and
 * applies the steps. Both entry points store the current thread id, which onMessageThread()
 * compares to choose between acting at once and leaving a request.
 */
#include "core/EditorBridge.h"

EditorBridge::EditorBridge (juce::AudioProcessor& owner, DisplayFlags flags, TimerHandler timerHandler)
    : processor (owner), displayFlags (flags), handler (std::move (timerHandler))
{
    refreshCounter = -1;

    if (! waker.isValid())
        startTimer (pollTimerId, pollIntervalMs);
}

EditorBridge::~EditorBridge()
{
    stopTimer (pollTimerId);
}

void EditorBridge::createTimers (std::initializer_list<int> timerIds)
{
    for (auto id : timerIds)
    {
        // 2^30 ms is about 12 days, so the timer is set up but can't fire before the stop that
        // follows.
        startTimer (id, 1 << 30);
        stopTimer (id);
    }
}

bool EditorBridge::onMessageThread() const noexcept
{
    return juce::Thread::getCurrentThreadId() == messageThread.load (std::memory_order_acquire);
}

void EditorBridge::requestTimer (int timerId, int intervalMs) noexcept
{
    if (onMessageThread())
    {
        startTimer (timerId, intervalMs);
        return;
    }
    // Only ids 0 to 31 have a slot in requests; from another thread any other id, pollTimerId
    // included, is dropped.
    if (! juce::isPositiveAndNotGreaterThan (timerId, maxRequestedTimerId))
        return;

    auto& request = requests[(size_t) timerId];
    request.intervalMs.store (intervalMs, std::memory_order_relaxed);
    request.requestedAt.store (juce::Time::getMillisecondCounter(), std::memory_order_relaxed);
    // Released after the interval and the time are stored, so that the acquiring exchange in
    // takeRequests() sees both. anyRequest comes last, so that whoever sees it also finds this
    // slot pending.
    request.pending.store (true, std::memory_order_release);
    anyRequest.store (true, std::memory_order_release);
    wakeMessageThread();
}

void EditorBridge::wakeMessageThread() noexcept
{
    if (! wakePending.exchange (true))
        waker.wake();
}

void EditorBridge::woken()
{
    messageThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
    // Cleared before the requests are taken: one made meanwhile then causes a fresh wake, where
    // clearing afterwards could swallow it.
    wakePending.store (false);
    takeRequests();
}

std::vector<int> EditorBridge::getRunningTimerIds() const
{
    std::vector<int> running;
    for (int id = 0; id <= maxRequestedTimerId; ++id)
        if (isTimerRunning (id))
            running.push_back (id);
    if (isTimerRunning (pollTimerId))
        running.push_back (pollTimerId);
    return running;
}

void EditorBridge::takeRequests()
{
    if (const int steps = pendingRefreshSteps.exchange (0); steps > 0)
        addRefreshSteps (steps);

    if (! anyRequest.exchange (false, std::memory_order_acq_rel))
        return;

    const auto now = juce::Time::getMillisecondCounter();
    for (int id = 0; id <= maxRequestedTimerId; ++id)
    {
        auto& request = requests[(size_t) id];
        if (! request.pending.exchange (false, std::memory_order_acq_rel))
            continue;

        // The unsigned difference survives a wrap of the millisecond counter. A 50 ms request
        // taken up after 20 ms starts with 30 ms; after 60 ms it has -10 left and fires at once.
        const auto waited = (int) (now - request.requestedAt.load (std::memory_order_relaxed));
        const int remaining = request.intervalMs.load (std::memory_order_relaxed) - juce::jmax (0, waited);
        if (remaining > 0)
            startTimer (id, remaining);
        else
            timerCallback (id);
    }
}

void EditorBridge::timerCallback (int timerId)
{
    messageThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
    if (timerId == pollTimerId)
    {
        takeRequests();
        return;
    }
    if (handler)
        handler (timerId);
}

void EditorBridge::postEditorCommand (int commandId)
{
    if (auto* editor = processor.getActiveEditor())
        editor->postCommandMessage (commandId);
}

void EditorBridge::toggleDisplayPulse()
{
    displayPulse = 1 - (int) displayPulse.getValue();
}

void EditorBridge::pollDisplayFlags()
{
    bool changed = false;
    for (auto* flag : displayFlags)
        changed = flag->load() || changed;

    if (changed)
    {
        for (auto* flag : displayFlags)
            flag->store (false);
        toggleDisplayPulse();
    }
}

void EditorBridge::stepRefreshCounter()
{
    addRefreshSteps (1);
}

void EditorBridge::raiseRefreshCounter()
{
    // Counted on the message thread too, so that the exchange below applies this step together
    // with those left waiting by other threads.
    pendingRefreshSteps.fetch_add (1);

    if (! onMessageThread())
    {
        wakeMessageThread();
        return;
    }
    if (const int steps = pendingRefreshSteps.exchange (0); steps > 0)
        addRefreshSteps (steps);
}

void EditorBridge::addRefreshSteps (int steps)
{
    // From the initial -1 the first step gives 0; 8998 plus 3 steps gives 1.
    refreshCounter = ((int) refreshCounter.getValue() + steps) % 9000;
}
