/*
 * Collects marks from any thread into spaced passes on the message thread. The first mark since a
 * pass began wakes that thread; woken then runs a pass or starts the timer for the rest of the
 * interval, and runPass applies the marked clients.
 */
#include "gui/toolkit/ParameterFrame.h"

#include <algorithm>

ParameterFrame::~ParameterFrame()
{
    // Members die before the timer and updater bases, so no callback may still be due.
    cancelPendingUpdate();
    stopTimer();
}

void ParameterFrame::add (Client& client)
{
    clients.push_back (&client);
}

void ParameterFrame::remove (Client& client)
{
    const auto found = std::find (clients.begin(), clients.end(), &client);
    if (found == clients.end())
        return;

    // A pass in progress keeps its indexes; the gaps go when it ends.
    if (passDepth > 0)
    {
        *found = nullptr;
        clientsRemoved = true;
    }
    else
    {
        clients.erase (found);
    }
}

void ParameterFrame::markPending (Client& client) noexcept
{
    // Set before the wake, so the pass it causes finds the mark.
    client.pending.store (true, std::memory_order_release);

    if (! scheduled.exchange (true, std::memory_order_acq_rel))
    {
        if (waker.isValid())
            waker.wake();
        else
            triggerAsyncUpdate();
    }
}

void ParameterFrame::handleAsyncUpdate()
{
    woken();
}

void ParameterFrame::woken()
{
    const auto sinceLast = juce::Time::getMillisecondCounter() - lastPassMs;

    // With a pass 10 ms ago the timer gets the remaining 23 ms. The first pass never waits, as
    // lastPassMs means nothing yet.
    if (numPasses == 0 || sinceLast >= (juce::uint32) frameIntervalMs)
        runPass();
    else if (! isTimerRunning())
        startTimer (frameIntervalMs - (int) sinceLast);
}

void ParameterFrame::timerCallback()
{
    stopTimer();
    runPass();
}

void ParameterFrame::runPass()
{
    // Changes from here on ask for the next pass.
    scheduled.store (false, std::memory_order_release);
    lastPassMs = juce::Time::getMillisecondCounter();
    ++numPasses;

    ++passDepth;
    // Applying a change may add or remove clients (a page that changes).
    for (size_t i = 0; i < clients.size(); ++i)
        if (auto* client = clients[i]; client != nullptr && client->pending.exchange (false, std::memory_order_acq_rel))
            client->applyPendingChange();
    --passDepth;

    // Passes can nest; compacting in an inner one would shift the indexes of the outer loop.
    if (passDepth == 0 && clientsRemoved)
    {
        clients.erase (std::remove (clients.begin(), clients.end(), nullptr), clients.end());
        clientsRemoved = false;
    }
}
