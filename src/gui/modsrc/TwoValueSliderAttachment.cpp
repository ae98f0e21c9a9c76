/*
 * Keeps a two-thumb slider and a pair of parameters in step in both directions. Parameter changes
 * arrive in setValue, which moves a thumb with callbacks ignored; thumb moves arrive in
 * sliderValueChanged, which writes both parameters. The ignoreCallbacks flag stops one direction
 * from triggering the other.
 */
#include "gui/modsrc/TwoValueSliderAttachment.h"

TwoValueSliderAttachment::TwoValueSliderAttachment (juce::AudioProcessorValueTreeState& state,
                                                    const juce::String& minParameterId,
                                                    const juce::String& maxParameterId, juce::Slider& slider)
    : pimpl (std::make_unique<Pimpl> (state, minParameterId, maxParameterId, slider))
{
}

TwoValueSliderAttachment::~TwoValueSliderAttachment() = default;

TwoValueSliderAttachment::Pimpl::Pimpl (juce::AudioProcessorValueTreeState& s, const juce::String& minId,
                                        const juce::String& maxId, juce::Slider& sl)
    : MultiValueAttachedControlBase (s, { minId, maxId }), minParameterId (minId), maxParameterId (maxId), slider (sl)
{
    const juce::NormalisableRange<float> fallback (0.0f, 1.0f);
    auto rangeOf = [&] (const juce::String& id) -> juce::NormalisableRange<float>
    {
        if (auto* p = state.getParameter (id))
            return p->getNormalisableRange();
        return fallback;
    };
    const auto low = rangeOf (minParameterId), high = rangeOf (maxParameterId);
    // The range runs from the lower parameter's start to the upper one's end, with interval and
    // skew taken from the upper. It is set before the initial update, so the slider's former
    // limits do not clip the incoming values.
    juce::NormalisableRange<double> range (low.start, high.end, high.interval, high.skew, false);
    slider.setNormalisableRange (range);

    sendInitialUpdate();
    // Registered last, so slider changes made during setup are not written back to the parameters.
    slider.addListener (this);
}

TwoValueSliderAttachment::Pimpl::~Pimpl()
{
    slider.removeListener (this);
    removeListeners();
}

void TwoValueSliderAttachment::Pimpl::setValue (const juce::String& parameterId, float value)
{
    const juce::ScopedLock sl (selfCallbackLock);
    // Works together with the synchronous notification below: the slider's callbacks run while the
    // flag is still set. An asynchronous one would arrive after it was restored. The lock is
    // re-entrant, so the nested sliderValueChanged can take it again.
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    if (parameterId == minParameterId)
        slider.setMinValue (value, juce::sendNotificationSync, true);
    else if (parameterId == maxParameterId)
        slider.setMaxValue (value, juce::sendNotificationSync, true);
}

void TwoValueSliderAttachment::Pimpl::sliderValueChanged (juce::Slider*)
{
    const juce::ScopedLock sl (selfCallbackLock);
    if (ignoreCallbacks || juce::ModifierKeys::currentModifiers.isRightButtonDown())
        return;
    setNewDenormalisedValue (minParameterId, (float) slider.getMinValue());
    setNewDenormalisedValue (maxParameterId, (float) slider.getMaxValue());
}

void TwoValueSliderAttachment::Pimpl::sliderDragStarted (juce::Slider*)
{
    // A drag may write both parameters, so both gestures are opened here and closed in
    // sliderDragEnded.
    for (const auto& id : { minParameterId, maxParameterId })
        if (auto* p = state.getParameter (id))
            p->beginChangeGesture();
}

void TwoValueSliderAttachment::Pimpl::sliderDragEnded (juce::Slider*)
{
    for (const auto& id : { minParameterId, maxParameterId })
        if (auto* p = state.getParameter (id))
            p->endChangeGesture();
}
