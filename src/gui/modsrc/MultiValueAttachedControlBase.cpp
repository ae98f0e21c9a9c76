/*
 * Carries parameter changes to one control and back. parameterChanged() records each value in its
 * slot, then applies it directly on the message thread or leaves it to handleAsyncUpdate(). The
 * slots follow the order of parameterIds, which never changes after construction.
 */
#include "gui/modsrc/MultiValueAttachedControlBase.h"

MultiValueAttachedControlBase::MultiValueAttachedControlBase (juce::AudioProcessorValueTreeState& s,
                                                              const juce::StringArray& ids)
    : state (s), parameterIds (ids), lastValues (new std::atomic<float>[(size_t) juce::jmax (1, ids.size())])
{
    for (int i = 0; i < parameterIds.size(); ++i)
    {
        // The slot is set before the listener is added, because a change may arrive from another
        // thread straight away.
        lastValues[(size_t) i].store (0.0f);
        if (state.getParameter (parameterIds[i]) != nullptr)
            state.addParameterListener (parameterIds[i], this);
    }
}

MultiValueAttachedControlBase::~MultiValueAttachedControlBase()
{
    // Listeners go first, so that no new update can be triggered after the pending one is
    // cancelled.
    removeListeners();
    cancelPendingUpdate();
}

void MultiValueAttachedControlBase::removeListeners()
{
    // The exchange makes a second call harmless, so a derived class can detach in its own
    // destructor while its setValue() still exists.
    if (! std::exchange (listening, false))
        return;
    for (const auto& id : parameterIds)
        if (state.getParameter (id) != nullptr)
            state.removeParameterListener (id, this);
}

float MultiValueAttachedControlBase::getLastValue (const juce::String& parameterId) const noexcept
{
    const int i = parameterIds.indexOf (parameterId);
    return i >= 0 ? lastValues[(size_t) i].load() : 0.0f;
}

void MultiValueAttachedControlBase::parameterChanged (const juce::String& parameterId, float newValue)
{
    const int i = parameterIds.indexOf (parameterId);
    if (i < 0)
        return;
    lastValues[(size_t) i].store (newValue);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        cancelPendingUpdate();
        setValue (parameterId, newValue);
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void MultiValueAttachedControlBase::handleAsyncUpdate()
{
    // The asynchronous update does not say which parameter changed, so every slot is applied.
    for (int i = 0; i < parameterIds.size(); ++i)
        setValue (parameterIds[i], lastValues[(size_t) i].load());
}

void MultiValueAttachedControlBase::setNewDenormalisedValue (const juce::String& parameterId, float value)
{
    auto* p = state.getParameter (parameterId);
    if (p == nullptr)
        return;
    const float normalised = p->convertTo0to1 (value);
    // Skipping an equal value keeps a control that echoes a parameter change from notifying the
    // host again.
    if (p->getValue() != normalised)
        p->setValueNotifyingHost (normalised);
}

void MultiValueAttachedControlBase::sendInitialUpdate()
{
    // Going through parameterChanged() fills the slots as well as the control. The constructor
    // cannot do this, since setValue() is still pure virtual there.
    for (const auto& id : parameterIds)
        if (auto* p = state.getParameter (id))
            parameterChanged (id, p->convertFrom0to1 (p->getValue()));
}
