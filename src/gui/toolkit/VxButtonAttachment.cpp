/*
 * Keeps a button's toggle state and a parameter in step. Parameter values arrive through
 * setButtonState, while clicks are written back as 0 or 1 in one complete gesture.
 */
#include "VxButtonAttachment.h"

VxButtonAttachment::VxButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                        juce::Button& b)
    : button (b)
{
    // An unknown id leaves the attachment null and the button unbound.
    auto* param = state.getParameter (parameterId);
    if (param == nullptr)
    {
        jassertfalse;
        return;
    }

    attachment = std::make_unique<FrameParameterAttachment> (*param, [this] (float v) { setButtonState (v); },
                                                             state.undoManager);
    attachment->sendInitialUpdate();
    button.addListener (this);
}

VxButtonAttachment::~VxButtonAttachment()
{
    button.removeListener (this);
}

void VxButtonAttachment::setButtonState (float value)
{
    // The synchronous notification below reaches buttonClicked too; the flag stops it from writing
    // the value back.
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    button.setToggleState (value >= 0.5f, juce::sendNotificationSync);
}

void VxButtonAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks && attachment != nullptr)
        attachment->setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
