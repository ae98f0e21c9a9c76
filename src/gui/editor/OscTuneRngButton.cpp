#include "gui/editor/OscTuneRngButton.h"

#include "gui/laf/VxStyleProperties.h"

OscTuneRngButton::OscTuneRngButton()
{
    hiddenSlider.setName ("OscTuneRange");
    for (int i = 0; i < numButtons; ++i)
        setupSegmentButton (i);

    buttons[0].setConnectedEdges (juce::Button::ConnectedOnBottom);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[2].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[3].setConnectedEdges (juce::Button::ConnectedOnTop);

    applyColours();
    hiddenSlider.addListener (this);
}

void OscTuneRngButton::setupSegmentButton (int i)
{
    static const char* const labels[numButtons] = { "+/- 12", "+/- 24", "+/- 36", "+/- 48" };
    auto& b = buttons[i];
    addAndMakeVisible (b);
    b.setRadioGroupId (1000);
    b.setClickingTogglesState (true);
    b.setLookAndFeel (&buttonLook.get());
    b.getProperties().set ("index", i);
    b.setButtonText (labels[i]);
    b.setTooltip ("Sets the modulation range of oscillator tune value");
    VxStyleProperties::writeNumber (b, "fontsize", 0.63);
    b.onClick = [this, i] { buttonClicked (&buttons[i]); };
}

OscTuneRngButton::~OscTuneRngButton()
{
    stopTimer (relightTimer);
    attachment.reset();
    hiddenSlider.removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void OscTuneRngButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> made;
    if (state.getParameter (parameterId) != nullptr)
        made = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, hiddenSlider);
    attachment = std::move (made);

    for (auto& b : buttons)
        b.setParameterId (parameterId);

    selectedIndex = juce::jlimit (0, numButtons - 1, (int) hiddenSlider.getValue());
    buttons[selectedIndex].setToggleState (true, juce::dontSendNotification);
}

void OscTuneRngButton::buttonClicked (juce::Button* button)
{
    if (button == nullptr || ! button->getToggleState())
        return;
    const int index = (int) button->getProperties().getWithDefault ("index", -1);
    if (index != selectedIndex && index >= 0)
    {
        selectedIndex = index;
        hiddenSlider.setValue ((double) index, juce::sendNotificationSync);
    }
}

void OscTuneRngButton::sliderValueChanged (juce::Slider*)
{
    startTimer (relightTimer, 100);
}

void OscTuneRngButton::timerCallback (int)
{
    const int v = (int) hiddenSlider.getValue();
    if (v == selectedIndex || v < 0)
        return;
    selectedIndex = juce::jmin (v, numButtons - 1);
    buttons[selectedIndex].setToggleState (true, juce::dontSendNotification);
}

void OscTuneRngButton::resized()
{
    const int inner = juce::jmax (getHeight() - 4, 0);
    const int cell = (int) ((float) inner * 0.23f);
    const int y0 = 2 + (inner - numButtons * cell) / 2;
    const int w = juce::jmax (getWidth() - 4, 0);
    for (int i = 0; i < numButtons; ++i)
        buttons[i].setBounds (2, y0 + i * cell, w, cell);
}

void OscTuneRngButton::applyColours()
{
    const auto role3 = themeColour (3), role24 = themeColour (24);
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", role3);
        VxStyleProperties::writeColour (b, "outlinecolor", role3);
        VxStyleProperties::writeColour (b, "focuscolor", role24);
        b.setColour (juce::TextButton::buttonColourId, role3);
        b.setColour (juce::TextButton::buttonOnColourId, role24.brighter (0.1f));
        b.setColour (juce::TextButton::textColourOffId, themeIndex == 4 ? role24.darker (0.5f) : role3.brighter (0.4f));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    }
}

void OscTuneRngButton::applyColourTheme()
{
    applyColours();
    for (auto& b : buttons)
        b.repaint();
    repaint();
}
