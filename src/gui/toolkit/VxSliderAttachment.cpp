/*
 * Keeps a slider and a parameter in step in both directions. Parameter changes arrive in
 * setSliderValue, while slider moves leave through sliderValueChanged between the begin and end of
 * a drag gesture. ignoreCallbacks stops the first path from feeding the second.
 */
#include "VxSliderAttachment.h"

#include <memory>

VxSliderAttachment::VxSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                        juce::Slider& s)
    : slider (s)
{
    auto* param = state.getParameter (parameterId);
    if (param == nullptr)
    {
        // With an unknown id the slider keeps its own range and text functions, and attachment
        // stays null, which the listener methods check for.
        jassertfalse;
        return;
    }

    attachment = std::make_unique<FrameParameterAttachment> (*param, [this] (float v) { setSliderValue (v); },
                                                             state.undoManager);

    // The parameter's text functions work on 0..1 while the slider holds real values, so both
    // directions convert.
    slider.valueFromTextFunction = [param] (const juce::String& text)
    {
        return (double) param->convertFrom0to1 (param->getValueForText (text));
    };
    slider.textFromValueFunction = [param] (double value) { return param->getText (param->convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, param->convertFrom0to1 (param->getDefaultValue()));

    // The slider's own range start and end with the parameter's mapping between them.
    // The three mappings share one copy of the parameter's range (each call sets
    // its ends first), so the slider's range holds no copies of its own.
    const auto& range = param->getNormalisableRange();
    auto shared = std::make_shared<juce::NormalisableRange<float>> (range);
    auto from0To1 = [shared] (double start, double end, double normalised)
    {
        shared->start = (float) start;
        shared->end = (float) end;
        return (double) shared->convertFrom0to1 ((float) normalised);
    };
    auto to0To1 = [shared] (double start, double end, double mapped)
    {
        shared->start = (float) start;
        shared->end = (float) end;
        return (double) shared->convertTo0to1 ((float) mapped);
    };
    auto snap = [shared] (double start, double end, double mapped)
    {
        shared->start = (float) start;
        shared->end = (float) end;
        return (double) shared->snapToLegalValue ((float) mapped);
    };

    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end, std::move (from0To1),
                                                  std::move (to0To1), std::move (snap) };
    // The three functions above do the mapping; juce::Slider still reads the interval to choose
    // its number of decimal places.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    // The range must be set by now, or the old one would clamp the value. setValue stays silent
    // when the value is unchanged, so valueChanged is called explicitly.
    attachment->sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

VxSliderAttachment::~VxSliderAttachment()
{
    slider.removeListener (this);
}

void VxSliderAttachment::setSliderValue (float value)
{
    // The synchronous notification reaches sliderValueChanged before setValue returns, while the
    // flag is still set; without it the parameter's own change would be written back to it.
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    slider.setValue (value, juce::sendNotificationSync);
}

void VxSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks && attachment != nullptr)
        attachment->setValueAsPartOfGesture ((float) slider.getValue());
}

void VxSliderAttachment::sliderDragStarted (juce::Slider*)
{
    if (attachment != nullptr)
        attachment->beginGesture();
}

void VxSliderAttachment::sliderDragEnded (juce::Slider*)
{
    if (attachment != nullptr)
        attachment->endGesture();
}
