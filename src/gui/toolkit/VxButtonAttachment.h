#pragma once

#include "gui/toolkit/FrameParameterAttachment.h"

#include <memory>

// A toggle button bound to a parameter of the state, as the framework's
// ButtonAttachment binds it, following other threads' changes once per frame.
class VxButtonAttachment : private juce::Button::Listener
{
public:
    VxButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
    ~VxButtonAttachment() override;

private:
    void setButtonState (float value);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    std::unique_ptr<FrameParameterAttachment> attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (VxButtonAttachment)
};
