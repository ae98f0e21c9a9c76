#include "core/EditorBridge.h"

EditorBridge::EditorBridge (juce::AudioProcessor& owner, DisplayFlags flags, TimerHandler timerHandler)
    : processor (owner), displayFlags (flags), handler (std::move (timerHandler))
{
    refreshCounter = -1;
}

EditorBridge::~EditorBridge()
{
    cancelPendingUpdate();
}

void EditorBridge::createTimers (std::initializer_list<int> timerIds)
{
    for (auto id : timerIds)
    {
        startTimer (id, 1 << 30);
        stopTimer (id);
    }
}

void EditorBridge::timerCallback (int timerId)
{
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
    pendingRefreshSteps.fetch_add (1);

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void EditorBridge::handleAsyncUpdate()
{
    if (const int steps = pendingRefreshSteps.exchange (0); steps > 0)
        addRefreshSteps (steps);
}

void EditorBridge::addRefreshSteps (int steps)
{
    refreshCounter = ((int) refreshCounter.getValue() + steps) % 9000;
}
