#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Tells its owner when the owner becomes shown or hidden: shown while the
// owner and every parent are visible (on screen or painted off it), hidden
// when any of them is not. Follows the parents' changes as they happen, so
// polls for a display can run only while it can be seen.
class ShowingWatch : private juce::ComponentMovementWatcher
{
public:
    ShowingWatch (juce::Component& owner, std::function<void (bool shown)> onChange);

    bool isShown() const noexcept { return shown; }

    // Component::isShowing, for the polls of live displays: whether a window is
    // minimised is asked of the window system (a round trip to the display
    // server) at most once every minimisedCheckMs for all components of the
    // window, instead of at every call. Message thread only.
    static bool isShowing (const juce::Component& component);
    static constexpr juce::uint32 minimisedCheckMs = 100;

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override {}
    void componentVisibilityChanged (juce::Component&) override;

    static bool isShownInTree (const juce::Component& c);

    juce::Component& owner;
    std::function<void (bool)> callback;
    bool shown = false;
};
