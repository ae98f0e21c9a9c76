#include "gui/toolkit/ShowingWatch.h"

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

void ShowingWatch::componentVisibilityChanged (juce::Component&)
{
    const bool now = isShownInTree (owner);
    if (now == shown)
        return;
    shown = now;
    if (callback)
        callback (shown);
}
