#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/ParameterFrame.h"

#include <functional>

// Binds a control to a parameter as the framework's ParameterAttachment does,
// except that changes from other threads reach the control at the next frame
// of the shared ParameterFrame (at most once per frame, with the value the
// parameter holds then) instead of one posted message per attachment.
class FrameParameterAttachment : private juce::AudioProcessorParameter::Listener,
                                 private ParameterFrame::Client
{
public:
    // `onChange` receives the value in the parameter's own units.
    FrameParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> onChange,
                              juce::UndoManager* undoManager = nullptr);
    ~FrameParameterAttachment() override;

    // Hands the current value to the control at once.
    void sendInitialUpdate();

    // From the control, in the parameter's own units.
    void setValueAsCompleteGesture (float newValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newValue);
    void endGesture();

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool) override {}
    void applyPendingChange() override;

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager;
    std::function<void (float)> onChange;
    juce::SharedResourcePointer<ParameterFrame> frame;

    JUCE_DECLARE_NON_COPYABLE (FrameParameterAttachment)
};
