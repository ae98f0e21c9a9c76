/*
 * Keeps a row of radio buttons and one parameter in step through a hidden slider. A click goes
 * from buttonClicked() to the slider and its attachment; a change of the slider starts a timer
 * whose tick lights the matching button. Both paths share selectedIndex: a click stores it before
 * moving the slider, so the tick that follows finds nothing to do.
 */
#include "gui/editor/SegmentChoiceButton.h"
#include "gui/toolkit/VxSliderAttachment.h"

SegmentChoiceButton::SegmentChoiceButton (const juce::String& sliderName)
{
    hiddenSlider.setName (sliderName);
    hiddenSlider.addListener (this);
}

SegmentChoiceButton::~SegmentChoiceButton()
{
    stopTimer (relightTimer);
    attachment.reset();
    hiddenSlider.removeListener (this);
}

void SegmentChoiceButton::setupSegment (juce::TextButton& b, int i, const juce::String& text, juce::LookAndFeel& look)
{
    addAndMakeVisible (b);
    // JUCE applies a radio group among siblings only, so rows in different parents can use the
    // same id.
    b.setRadioGroupId (1000);
    b.setClickingTogglesState (true);
    b.setLookAndFeel (&look);
    // The index must equal the button's position in segments, because the other methods look
    // buttons up by it.
    b.getProperties().set ("index", i);
    b.setButtonText (text);
    b.onClick = [this, &b] { buttonClicked (&b); };
    segments.add (&b);
}

void SegmentChoiceButton::bindHiddenSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    std::unique_ptr<VxSliderAttachment> made;
    if (state.getParameter (parameterId) != nullptr)
        made = std::make_unique<VxSliderAttachment> (state, parameterId, hiddenSlider);
    attachment = std::move (made);

    // Needs at least one segment to be set up already. With three buttons a value of 5 selects
    // index 2.
    selectedIndex = juce::jlimit (0, segments.size() - 1, (int) hiddenSlider.getValue());
    segments[selectedIndex]->setToggleState (true, juce::dontSendNotification);
}

void SegmentChoiceButton::buttonClicked (juce::Button* button)
{
    // JUCE also calls back the button that the radio group switches off; only the lit one may
    // select.
    if (button == nullptr || ! button->getToggleState())
        return;
    const int index = (int) button->getProperties().getWithDefault ("index", -1);
    if (index != selectedIndex && index >= 0)
    {
        selectedIndex = index;
        hiddenSlider.setValue ((double) index, juce::sendNotificationSync);
    }
}

void SegmentChoiceButton::sliderValueChanged (juce::Slider*)
{
    // Restarts the wait, so a burst of changes gives a single relight.
    startTimer (relightTimer, 100);
}

void SegmentChoiceButton::timerCallback (int)
{
    // One tick after the last change of the value.
    stopTimer (relightTimer);
    const int v = (int) hiddenSlider.getValue();
    if (v == selectedIndex || v < 0)
        return;
    selectedIndex = juce::jmin (v, segments.size() - 1);
    segments[selectedIndex]->setToggleState (true, juce::dontSendNotification);
}
