/*
 * Presents the LFO wave as radio buttons backed by a hidden slider, which holds the value and is
 * what the parameter attaches to. A click moves the slider, and the slider's change then runs
 * onWaveChange and schedules an update of the buttons. Parameter changes arrive through the
 * attachment and take the same path from the slider on. Button states set from the slider send no
 * notification, which keeps the two from triggering each other in a loop.
 */
#include "gui/modsrc/LFO_WaveformButton.h"

#include "gui/toolkit/ColourSteps.h"
#include "gui/toolkit/VxSliderAttachment.h"

LFO_WaveformButton::LFO_WaveformButton()
{
    hiddenSlider.setName ("Waveform");
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    hiddenSlider.setRange (0.0, 7.0, 1.0);
    hiddenSlider.addListener (this);

    int i = 0;
    for (const auto* text : { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" })
    {
        auto* b = buttons.add (new MappableButton());
        addAndMakeVisible (b);
        b->setButtonText (text);
        b->setRadioGroupId (1000);
        b->setClickingTogglesState (true);
        b->setLookAndFeel (&look.get());
        b->setTooltip ("Selects the waveform");
        b->getProperties().set ("index", i++);
        b->addListener (this);
    }

    const auto green = palette->getFixedColour (1065);
    colourButtons (green, ColourSteps::scaled (green, 1.0f / 1.2f));
    selectedIndex = juce::jlimit (0, numButtons - 1, (int) hiddenSlider.getValue());
    buttons[selectedIndex]->setToggleState (true, juce::dontSendNotification);
}

// A pending update must not reach a partly destroyed object, and the attachment goes while its
// slider still exists. The buttons drop the shared look before it may be released.
LFO_WaveformButton::~LFO_WaveformButton()
{
    cancelPendingUpdate();
    attachment.reset();
    hiddenSlider.removeListener (this);
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void LFO_WaveformButton::colourButtons (juce::Colour on, juce::Colour textOff)
{
    const auto dark = palette->getFixedColour (1070);
    for (auto* b : buttons)
    {
        b->setColour (juce::TextButton::buttonOnColourId, on);
        b->setColour (juce::TextButton::buttonColourId, dark);
        b->setColour (juce::TextButton::textColourOffId, textOff);
        b->setColour (juce::TextButton::textColourOnId, dark);
    }
}

void LFO_WaveformButton::accentColourChanged()
{
    colourButtons (juce::Colour (accentColour), palette->getFixedColour (1065));
    repaint();
}

void LFO_WaveformButton::attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The old attachment goes first, so the slider is never tied to two parameters. With an
    // unknown id it stays unattached, though the buttons still receive the id.
    attachment.reset();
    if (state.getParameter (parameterId) != nullptr)
        attachment = std::make_unique<VxSliderAttachment> (state, parameterId, hiddenSlider);
    for (auto* b : buttons)
    {
        b->setParameterId (parameterId);
        b->setComponentID (parameterId);
    }
    // Called directly to light the right button at once, without waiting for the message loop.
    handleAsyncUpdate();
}

void LFO_WaveformButton::buttonClicked (juce::Button*)
{
    // Searches for the lit button instead of using the argument; if none is lit, the slider keeps
    // its value.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getToggleState())
        {
            // Must precede setValue, which runs onWaveChange before it returns, and a listener may
            // ask for the selected index.
            selectedIndex = i;
            hiddenSlider.setValue (i, juce::sendNotificationSync);
            return;
        }
}

void LFO_WaveformButton::sliderValueChanged (juce::Slider*)
{
    triggerAsyncUpdate();
    if (onWaveChange != nullptr)
        onWaveChange();
}

void LFO_WaveformButton::handleAsyncUpdate()
{
    const int v = (int) hiddenSlider.getValue();
    if (v == -1)
        return;
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (i == v, juce::dontSendNotification);
    selectedIndex = v;
}

void LFO_WaveformButton::resized()
{
    const int w = juce::jmax (0, getWidth() - 2);
    const int cw = (int) ((float) w * 0.124f);
    // Centres the row after cutting the widths to whole pixels. A width of 302 gives w = 300 and
    // buttons of 37, 296 in total, so the row starts at 3.
    const int x0 = 1 + (w - numButtons * cw) / 2;
    const int h = juce::jmax (0, getHeight() - 2);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (x0 + i * cw, 1, juce::jmax (0, cw), h);

    selectedIndex = (int) hiddenSlider.getValue();
    if (onWaveChange != nullptr)
        onWaveChange();
}
