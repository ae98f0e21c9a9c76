#include "gui/toolkit/OscOctButton2.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/OscOctButton.h"

OscOctButton2::OscOctButton2()
{
    for (int j = 0; j < buttonCount; ++j)
    {
        auto& b = buttons[j];
        addAndMakeVisible (b);
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&buttonLook.get());
        b.setClickingTogglesState (true);
        VxStyleProperties::writeNumber (b, "fontsize", 0.8);
        b.setTooltip ("Controls the octave of the oscillator (-2 to 0)");
        b.setButtonText (labels[j]);
        b.getProperties().set ("index", j);
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
    setButtonColours (0.9090909f);

    buttons[0].setConnectedEdges (juce::Button::ConnectedOnRight);
    buttons[buttonCount - 1].setConnectedEdges (juce::Button::ConnectedOnLeft);
    for (int j = 1; j < buttonCount - 1; ++j)
        buttons[j].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

    indexSlider.setName ("Osctave");
    indexSlider.addListener (this);
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    backgroundColour = themeColour (3);
}

OscOctButton2::~OscOctButton2()
{
    stopTimer (0);
    attachment.reset();
    indexSlider.removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void OscOctButton2::setButtonColours (float textOnFactor)
{
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (3));
        VxStyleProperties::writeColour (b, "outlinecolor", themeColour (3));
        VxStyleProperties::writeColour (b, "focuscolor", themeColour (24));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (3));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, OscOctButton::lighten (themeColour (3), 0.6666667f));
        b.setColour (juce::TextButton::textColourOnId, OscOctButton::lighten (themeColour (24), textOnFactor));
    }
}

void OscOctButton2::buttonClicked (juce::Button* b)
{
    if (b == nullptr || ! b->getToggleState())
        return;
    const int idx = b->getProperties()["index"].toString().getIntValue();
    if (idx != selectedIndex && idx >= 0)
    {
        selectedIndex = idx;
        indexSlider.setValue (idx, juce::sendNotificationSync);
    }
}

void OscOctButton2::sliderValueChanged (juce::Slider*)
{
    startTimer (0, 100);
}

void OscOctButton2::timerCallback (int)
{
    const int v = (int) indexSlider.getValue();
    if (v != selectedIndex && juce::isPositiveAndBelow (v, buttonCount))
    {
        selectedIndex = v;
        buttons[v].setToggleState (true, juce::dontSendNotification);
    }
}

void OscOctButton2::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    attachment.reset();
    if (state.getParameter (id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, indexSlider);
    for (auto& b : buttons)
        b.setParameterId (id);
    selectedIndex = juce::jlimit (0, buttonCount - 1, (int) indexSlider.getValue());
    buttons[selectedIndex].setToggleState (true, juce::dontSendNotification);
}

void OscOctButton2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void OscOctButton2::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int W = w >= 3 ? w - 2 : 0;
    const int H = h >= 3 ? h - 2 : 0;
    const int c = (int) ((float) W * 0.33f);
    const int x0 = 1 + (W - 3 * c) / 2;
    for (int i = 0; i < buttonCount; ++i)
        buttons[i].setBounds (x0 + i * c, 1, c, H);
}

void OscOctButton2::applyColourTheme()
{
    setButtonColours (0.58823526f);
    backgroundColour = themeColour (3);
    repaint();
}

void OscOctButton2::setFocusColour (juce::Colour colour)
{
    for (auto& b : buttons)
        VxStyleProperties::writeColour (b, "focuscolor", colour);
}

void OscOctButton2::setOutlineColour (juce::Colour colour)
{
    for (auto& b : buttons)
        VxStyleProperties::writeColour (b, "outlinecolor", colour);
}

void OscOctButton2::setBgColour (juce::Colour colour)
{
    backgroundColour = colour;
    for (auto& b : buttons)
        VxStyleProperties::writeColour (b, "bgcolor", colour);
}

void OscOctButton2::setTextColourOn (juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour (juce::TextButton::textColourOnId, colour);
}

void OscOctButton2::setTextColourOff (juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour (juce::TextButton::textColourOffId, colour);
}

void OscOctButton2::setButtonOnColour (juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour (juce::TextButton::buttonOnColourId, colour);
}

void OscOctButton2::setButtonColour (juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour (juce::TextButton::buttonColourId, colour);
}

void OscOctButton2::setFontSize (float size)
{
    for (auto& b : buttons)
        VxStyleProperties::writeNumber (b, "fontsize", size);
}

void OscOctButton2::makeMasterOscSelector()
{
    const juce::StringArray texts { "---", "Osc1", "Osc2" };
    for (int i = 0; i < buttonCount; ++i)
    {
        buttons[i].setButtonText (texts[i]);
        buttons[i].setTooltip ("Sets the master oscillator");
    }
}
