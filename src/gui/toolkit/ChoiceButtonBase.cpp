/*
 * Keeps a group of radio buttons, selectedIndex and a hidden slider in step, with the attachment
 * linking the slider to the parameter. A click travels from button to slider at once. A change
 * from the parameter side reaches the slider first and relights a button later from the timer,
 * without notification, so it is not written back.
 */
#include "gui/toolkit/ChoiceButtonBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

ChoiceButtonBase::ChoiceButtonBase (int buttonCount, bool midiLearnButtons)
{
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    for (int i = 0; i < buttonCount; ++i)
        buttons.add (midiLearnButtons ? new MappableButton() : new juce::TextButton());
    hiddenSlider.addListener (this);
}

ChoiceButtonBase::~ChoiceButtonBase()
{
    // The timer and attachment stop before the slider goes away, and the buttons then release a
    // look this class does not own.
    stopTimer (0);
    attachment.reset();
    hiddenSlider.removeListener (this);
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void ChoiceButtonBase::setUpButtons (const juce::StringArray& texts, juce::LookAndFeel& look)
{
    labels = texts;
    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* b = buttons.getUnchecked (i);
        addAndMakeVisible (b);
        // JUCE applies a radio group among children of the same parent, so several of these
        // controls can share the number 1000.
        b->setRadioGroupId (1000);
        b->setClickingTogglesState (true);
        b->setLookAndFeel (&look);
        b->getProperties().set ("index", i);
        b->setButtonText (texts[i]);
        b->onClick = [this, b] { buttonClicked (b); };
    }
}

void ChoiceButtonBase::joinEdges (bool asColumn)
{
    const int n = buttons.size();
    for (int i = 0; i < n; ++i)
    {
        // Only edges facing a neighbour are joined: in a row of three, the first joins on its
        // right, the middle on both sides and the last on its left.
        int edges = 0;
        if (i > 0)
            edges |= asColumn ? juce::Button::ConnectedOnTop : juce::Button::ConnectedOnLeft;
        if (i < n - 1)
            edges |= asColumn ? juce::Button::ConnectedOnBottom : juce::Button::ConnectedOnRight;
        buttons.getUnchecked (i)->setConnectedEdges (edges);
    }
}

void ChoiceButtonBase::bindTo (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    std::unique_ptr<VxSliderAttachment> next;
    // For an unknown id next stays null, and the move then drops any earlier binding.
    if (state.getParameter (parameterId) != nullptr)
        next = std::make_unique<VxSliderAttachment> (state, parameterId, hiddenSlider);
    attachment = std::move (next);

    for (auto* b : buttons)
        if (auto* mappable = dynamic_cast<MappableButton*> (b))
            mappable->setParameterId (parameterId);

    // The clamp needs at least one button. With four buttons, a slider value of 6 lights index 3.
    selectedIndex = juce::jlimit (0, buttons.size() - 1, (int) hiddenSlider.getValue());
    buttons.getUnchecked (selectedIndex)->setToggleState (true, juce::dontSendNotification);
}

void ChoiceButtonBase::buttonClicked (juce::Button* button)
{
    // In a radio group the button being switched off can report a click as well; only the one now
    // lit may set the value.
    if (button == nullptr || ! button->getToggleState())
        return;

    const int index = (int) button->getProperties()["index"];
    if (index != selectedIndex && index >= 0)
    {
        // Updated before the slider, so the timer tick this write starts finds nothing left to
        // change.
        selectedIndex = index;
        hiddenSlider.setValue (index, juce::sendNotificationSync);
    }
}

void ChoiceButtonBase::sliderValueChanged (juce::Slider*)
{
    // Each change restarts the 100 ms count, so during a steady stream of changes the lit button
    // waits for a pause.
    startTimer (0, 100);
}

void ChoiceButtonBase::timerCallback (int)
{
    // One tick after the last change of the value.
    stopTimer (0);
    const int v = (int) hiddenSlider.getValue();
    // Negative values and values past the last button leave the lit one.
    if (v == selectedIndex || ! juce::isPositiveAndBelow (v, buttons.size()))
        return;
    selectedIndex = v;
    buttons.getUnchecked (v)->setToggleState (true, juce::dontSendNotification);
}

void ChoiceButtonBase::selectIndex (int index)
{
    const int i = juce::jlimit (0, buttons.size() - 1, index);
    buttons.getUnchecked (i)->setToggleState (true, juce::sendNotificationSync);

    // The button may still be lit from before a parameter change that the
    // 100 ms tick has not shown yet; then no click came, so write it here.
    if ((int) hiddenSlider.getValue() != i)
    {
        selectedIndex = i;
        hiddenSlider.setValue (i, juce::sendNotificationSync);
    }
}

void ChoiceButtonBase::layoutRow (int margin, float cellFactor)
{
    const int n = buttons.size();
    const int inner = juce::jmax (getWidth() - 2 * margin, 0);
    const int cell = (int) ((float) inner * cellFactor);
    // Centres the cells: width 410, margin 5, factor 0.25 and three buttons give inner 400, cell
    // 100 and a leftover of 100, so the cells start at 55, 155 and 255.
    const int x0 = margin + (int) ((float) (inner - n * cell) * 0.5f);
    const int h = juce::jmax (getHeight() - 2 * margin, 0);
    for (int i = 0; i < n; ++i)
        buttons.getUnchecked (i)->setBounds (x0 + i * cell, margin, cell, h);
}

void ChoiceButtonBase::layoutColumn (int margin, float cellFactor)
{
    const int n = buttons.size();
    const int inner = juce::jmax (getHeight() - 2 * margin, 0);
    const int cell = (int) ((float) inner * cellFactor);
    // The half leftover is truncated: with inner 100 and three cells of 33, the spare pixel stays
    // at the bottom.
    const int y0 = margin + (int) ((float) (inner - n * cell) * 0.5f);
    const int w = juce::jmax (getWidth() - 2 * margin, 0);
    for (int i = 0; i < n; ++i)
        buttons.getUnchecked (i)->setBounds (margin, y0 + i * cell, w, cell);
}
