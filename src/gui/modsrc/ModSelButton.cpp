/*
 * Lets the user pick a page with six radio buttons and keeps the choice in a hidden slider. A
 * click writes the slider and then asks the enclosing panel to show the page. A slider change from
 * elsewhere starts a timer that only relights the buttons; it does not ask the panel to switch.
 */
#include "gui/modsrc/ModSelButton.h"

#include "gui/modsrc/Torvin_BtmModPanel.h"

ModSelButton::ModSelButton()
{
    hiddenSlider.setRange (0.0, 5.0, 1.0);
    int i = 0;
    for (const auto* text : { "LFO 1 & 2", "S&H", "SEQ/MEnv1", "SEQ/MEnv2", "SEQ/MEnv3", "Close" })
    {
        auto* b = buttons.add (new MappableButton());
        addAndMakeVisible (b);
        b->setRadioGroupId (1000);
        b->setLookAndFeel (&look.get());
        b->setClickingTogglesState (true);
        b->getProperties().set ("fontsize", 0.85);
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe0e0e0));
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00e0e0e0));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff656565));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
        b->setButtonText (text);
        b->getProperties().set ("index", i);
        b->setConnectedEdges (i == 0 ? juce::Button::ConnectedOnRight
                              : i == buttonCount - 1 ? juce::Button::ConnectedOnLeft
                                                     : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        b->addListener (this);
        ++i;
    }
    // Added last, so nothing in the setup above can start the timer.
    hiddenSlider.addListener (this);
}

ModSelButton::~ModSelButton()
{
    stopTimer (0);
    hiddenSlider.removeListener (this);
    for (auto* b : buttons)
    {
        b->removeListener (this);
        b->setLookAndFeel (nullptr);
    }
}

int ModSelButton::getSelectedPage() const
{
    const double v = hiddenSlider.getValue();
    return v < 0.0 ? 0 : juce::jlimit (0, buttonCount - 1, (int) v);
}

void ModSelButton::buttonClicked (juce::Button* button)
{
    // The button being switched off in a radio group can report a click too, and must not select
    // its own page.
    if (! button->getToggleState())
        return;
    const int i = (int) button->getProperties()["index"];
    if (i == currentIndex || i < 0)
        return;
    currentIndex = i;
    // The slider has to hold the new page before showSelectedPage() runs, since getSelectedPage()
    // reads it from there. The timer this starts finds currentIndex already equal and changes
    // nothing.
    hiddenSlider.setValue (i, juce::sendNotificationSync);
    if (auto* area = findParentComponentOfClass<Torvin_BtmModPanel>())
        area->showSelectedPage();
}

void ModSelButton::sliderValueChanged (juce::Slider*)
{
    // Restarting the countdown on each change lets a quick series of changes relight the buttons
    // once, after the last.
    startTimer (0, 100);
}

void ModSelButton::timerCallback (int timerId)
{
    if (timerId != 0)
        return;
    stopTimer (0);
    const int a = (int) hiddenSlider.getValue();
    if (a != currentIndex && a >= 0 && a < buttonCount)
    {
        currentIndex = a;
        // Sent without a notification, so buttonClicked() is not called and the slider is not
        // written again.
        buttons[a]->setToggleState (true, juce::dontSendNotification);
    }
}

void ModSelButton::resized()
{
    const float inner = (float) (getWidth() - 2), h = (float) juce::jmax (0, getHeight() - 2);
    // At a width of 602, inner is 600, c 99.9 and start 1.3. Each button fills the middle 80 per
    // cent of its cell, so the first sits at x 11 and the second at 111, both 80 wide.
    const float c = 0.1665f * inner;
    const float start = 1.0f + (inner - 6.0f * c) / 2.0f;
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (juce::roundToInt (start + (float) i * c + 0.1f * c), juce::roundToInt (1.0f + 0.15f * h),
                               juce::roundToInt (0.8f * c), juce::roundToInt (0.7f * h));
}
