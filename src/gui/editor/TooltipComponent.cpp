/*
 * Shows the tooltip of the component under the mouse, using a timer that rests when there is
 * nothing new to read. timerCallback() counts ticks without change and stops the timer;
 * hoverWatch, registered on the top-level window, starts it again through resumePolling().
 */
#include "gui/editor/TooltipComponent.h"

TooltipComponent::TooltipComponent()
    : juce::Label ("tooltip", {}),
      canHover (juce::Desktop::getInstance().getMainMouseSource().canHover())
{
    if (canHover)
        startTimer (pollInterval);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
    // hoverWatch is a member, so the window must let go of it before it is destroyed.
    watchWindow (nullptr);
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (component);
    // A null component fails the cast, so the second test never sees one.
    if (client == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    return client->getTooltip();
}

void TooltipComponent::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = source.isMouse() ? source.getComponentUnderMouse() : nullptr;
    const auto text = getTipFor (under);
    // lastUnder turns null when its component is deleted, so a dead pointer is never compared.
    const bool same = under == lastUnder.getComponent() && text == getText();
    lastUnder = under;
    setText (text, juce::dontSendNotification);

    // Off every window, or resting on one thing: nothing to follow until the
    // pointer moves again.
    quietTicks = same ? quietTicks + 1 : 0;
    // Eight unchanged ticks of 123 ms are 984 ms.
    if (under == nullptr || quietTicks >= quietTicksBeforeRest)
        stopTimer();
}

void TooltipComponent::resumePolling()
{
    quietTicks = 0;
    if (canHover && ! isTimerRunning())
        startTimer (pollInterval);
}

void TooltipComponent::parentHierarchyChanged()
{
    juce::Label::parentHierarchyChanged();
    auto* window = getTopLevelComponent();
    // Without a parent the label is its own top-level component; then no window is watched.
    watchWindow (window != this ? window : nullptr);
}

void TooltipComponent::watchWindow (juce::Component* window)
{
    if (window == watchedWindow.getComponent())
        return;
    if (auto* old = watchedWindow.getComponent())
        old->removeMouseListener (&hoverWatch);
    watchedWindow = window;
    // True also delivers the events of components nested in the window.
    if (window != nullptr)
        window->addMouseListener (&hoverWatch, true);
}
