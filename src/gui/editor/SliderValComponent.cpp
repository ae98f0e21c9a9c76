/*
 * Shows the value of the slider under the mouse in a label, refreshed by a timer. Each tick finds
 * the component under the pointer and passes it to showValueOf(), which remembers the last value
 * and slider name and skips the update when neither has changed. Enablement and parent changes
 * start or stop the timer through updatePolling().
 */
#include "gui/editor/SliderValComponent.h"

#include <functional>

SliderValComponent::SliderValComponent() : juce::Label ("----", {})
{
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (pollInterval);
}

SliderValComponent::~SliderValComponent()
{
    stopTimer();
}

void SliderValComponent::enablementChanged()
{
    juce::Label::enablementChanged();
    updatePolling();
}

void SliderValComponent::parentHierarchyChanged()
{
    juce::Label::parentHierarchyChanged();
    updatePolling();
}

void SliderValComponent::updatePolling()
{
    auto* parent = getParentComponent();
    if (isEnabled() && parent != nullptr && parent->isEnabled())
    {
        // Starting a running timer again would put off its next tick.
        if (! isTimerRunning())
            startTimer (pollInterval);
    }
    else
    {
        stopTimer();
    }
}

void SliderValComponent::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = source.isTouch() ? nullptr : source.getComponentUnderMouse();

    // A component in another top-level window is ignored, so the label keeps its last reading.
    if (under != nullptr && getParentComponent() != nullptr
        && under->getTopLevelComponent() != getTopLevelComponent())
        return;

    showValueOf (under);
}

void SliderValComponent::showValueOf (juce::Component* component)
{
    // The cast also yields null for a null component, so nothing under the mouse leaves the text
    // alone.
    auto* slider = dynamic_cast<juce::Slider*> (component);
    if (slider == nullptr)
        return;

    const auto style = slider->getSliderStyle();
    const bool multiValue = style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical
                            || style == juce::Slider::ThreeValueHorizontal
                            || style == juce::Slider::ThreeValueVertical;
    // Sliders with two or three thumbs report their upper one.
    const double value = multiValue ? slider->getMaxValue() : slider->getValue();
    const auto name = slider->getName();

    // An exact comparison: even the smallest change of value updates the text.
    if (std::equal_to<double>() (value, lastValue) && name == lastSliderName)
        return;

    lastValue = value;
    lastSliderName = name;
    setName (name);
    setText (slider->getTextFromValue (value), juce::dontSendNotification);
}
