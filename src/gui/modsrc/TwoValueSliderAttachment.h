#pragma once

#include "gui/modsrc/MultiValueAttachedControlBase.h"

// Binds a two-value slider to a lower and an upper parameter (the step range
// of a step-sequencer unit): either thumb writes both parameters, and each
// parameter moves its thumb.
class TwoValueSliderAttachment
{
public:
    TwoValueSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& minParameterId,
                              const juce::String& maxParameterId, juce::Slider& slider);
    ~TwoValueSliderAttachment();

    class Pimpl : public MultiValueAttachedControlBase,
                  private juce::Slider::Listener
    {
    public:
        Pimpl (juce::AudioProcessorValueTreeState& state, const juce::String& minId, const juce::String& maxId,
               juce::Slider& slider);
        ~Pimpl() override;

        void setValue (const juce::String& parameterId, float value) override;

    private:
        void sliderValueChanged (juce::Slider*) override;
        void sliderDragStarted (juce::Slider*) override;
        void sliderDragEnded (juce::Slider*) override;

        const juce::String minParameterId, maxParameterId;
        juce::Slider& slider;
        bool ignoreCallbacks = false;
        juce::CriticalSection selfCallbackLock;
    };

private:
    std::unique_ptr<Pimpl> pimpl;

    JUCE_DECLARE_NON_COPYABLE (TwoValueSliderAttachment)
};
