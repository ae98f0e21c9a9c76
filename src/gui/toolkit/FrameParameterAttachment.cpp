/*
 * Links a control to a parameter in both directions. Edits go out through the gesture methods, and
 * changes come back through onChange, either directly on the message thread or through the shared
 * frame object.
 */
#include "FrameParameterAttachment.h"

FrameParameterAttachment::FrameParameterAttachment (juce::RangedAudioParameter& p, std::function<void (float)> callback,
                                                    juce::UndoManager* um)
    : parameter (p), undoManager (um), onChange (std::move (callback))
{
    // Joining the frame comes first, so a change reported right after addListener finds this
    // object already registered; the destructor undoes the two in reverse.
    frame->add (*this);
    parameter.addListener (this);
}

FrameParameterAttachment::~FrameParameterAttachment()
{
    // No callback runs once the listener is gone.
    parameter.removeListener (this);
    frame->remove (*this);
}

void FrameParameterAttachment::sendInitialUpdate()
{
    // Cleared before the callback, so a mark set while it runs is not wiped afterwards.
    pending.store (false);
    applyPendingChange();
}

void FrameParameterAttachment::setValueAsCompleteGesture (float newValue)
{
    const auto normalised = parameter.convertTo0to1 (newValue);
    // An unchanged value opens no gesture and no undo transaction.
    if (parameter.getValue() == normalised)
        return;

    beginGesture();
    parameter.setValueNotifyingHost (normalised);
    endGesture();
}

void FrameParameterAttachment::beginGesture()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void FrameParameterAttachment::setValueAsPartOfGesture (float newValue)
{
    const auto normalised = parameter.convertTo0to1 (newValue);
    if (parameter.getValue() != normalised)
        parameter.setValueNotifyingHost (normalised);
}

void FrameParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

void FrameParameterAttachment::parameterValueChanged (int, float)
{
    // On the message thread the control follows at once, as code there
    // expects; other threads' changes wait for the next frame.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        pending.store (false);
        applyPendingChange();
    }
    else
    {
        frame->markPending (*this);
    }
}

void FrameParameterAttachment::applyPendingChange()
{
    // Reads the value now instead of passing one along, so several changes within a frame end in
    // the latest.
    if (onChange != nullptr)
        onChange (parameter.convertFrom0to1 (parameter.getValue()));
}
