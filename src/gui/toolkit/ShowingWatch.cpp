/*
 * Reports when a component becomes shown or hidden, and answers whether it can be seen right now.
 * The constructor takes the starting state without calling back; later visibility changes re-check
 * the whole parent chain and call back only when the result flips. The static isShowing adds the
 * minimised state of the window, cached per peer.
 */
#include "gui/toolkit/ShowingWatch.h"

#include <array>

ShowingWatch::ShowingWatch (juce::Component& ownerIn, std::function<void (bool)> onChange)
    : juce::ComponentMovementWatcher (&ownerIn), owner (ownerIn), callback (std::move (onChange)),
      shown (isShownInTree (ownerIn))
{
}

bool ShowingWatch::isShownInTree (const juce::Component& c)
{
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return true;
}

bool ShowingWatch::isShowing (const juce::Component& component)
{
    if (! isShownInTree (component))
        return false;

    // The peer of the component's top-level window.
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;

    struct Answer
    {
        const juce::ComponentPeer* peer = nullptr;
        juce::uint32 askedAt = 0;
        bool minimised = false;
    };
    // A few windows (one per open editor) keep their answers apart.
    static std::array<Answer, 4> answers;
    static size_t nextSlot = 0;

    const auto now = juce::Time::getMillisecondCounter();
    for (auto& answer : answers)
    {
        if (answer.peer != peer)
            continue;
        // Unsigned subtraction keeps the age right when the millisecond counter wraps around.
        if (now - answer.askedAt >= minimisedCheckMs)
            answer = { peer, now, peer->isMinimised() };
        return ! answer.minimised;
    }
    auto& answer = answers[nextSlot];
    // Slots are reused in turn: a fifth window overwrites slot 0.
    nextSlot = (nextSlot + 1) % answers.size();
    answer = { peer, now, peer->isMinimised() };
    return ! answer.minimised;
}

void ShowingWatch::componentVisibilityChanged (juce::Component&)
{
    const bool now = isShownInTree (owner);
    if (now == shown)
        return;
    shown = now;
    if (callback)
        callback (shown);
}
