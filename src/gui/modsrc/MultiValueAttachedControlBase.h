#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// Binds one control to several parameters: listens to each of them and
// applies their values to the control on the message thread. A change from
// another thread (automation) is stored in an atomic slot and applied by an
// asynchronous update, once, with the last value of each parameter.
class MultiValueAttachedControlBase : public juce::AudioProcessorValueTreeState::Listener,
                                      public juce::AsyncUpdater
{
public:
    MultiValueAttachedControlBase (juce::AudioProcessorValueTreeState& state, const juce::StringArray& parameterIds);
    ~MultiValueAttachedControlBase() override;

    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void handleAsyncUpdate() override;

    // Applies one parameter's value to the control (message thread).
    virtual void setValue (const juce::String& parameterId, float value) = 0;

    // Last value received for a parameter, 0 for an id that is not bound.
    float getLastValue (const juce::String& parameterId) const noexcept;

protected:
    void removeListeners();
    // Writes a value in the parameter's own range when it differs.
    void setNewDenormalisedValue (const juce::String& parameterId, float value);
    void sendInitialUpdate();

    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray parameterIds;

private:
    std::unique_ptr<std::atomic<float>[]> lastValues;
    bool listening = true;

    JUCE_DECLARE_NON_COPYABLE (MultiValueAttachedControlBase)
};
