#include "gui/toolkit/OscOctButton.h"

#include "gui/laf/VxStyleProperties.h"

juce::Colour OscOctButton::lighten (juce::Colour c, float f)
{
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

OscOctButton::OscOctButton()
{
    for (int j = 0; j < buttonCount; ++j)
    {
        auto& b = buttons[j];
        addAndMakeVisible (b);
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&buttonLook.get());
        b.setClickingTogglesState (true);
        VxStyleProperties::writeNumber (b, "fontsize", 0.8);
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (3));
        VxStyleProperties::writeColour (b, "outlinecolor", themeColour (3));
        VxStyleProperties::writeColour (b, "focuscolor", themeColour (24));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (3));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, lighten (themeColour (3), 0.6666667f));
        b.setColour (juce::TextButton::textColourOnId, lighten (themeColour (24), 0.9090909f));
        b.setButtonText (labels[j]);
        b.getProperties().set ("index", j);
        b.onClick = [this, &b] { buttonClicked (&b); };
    }

    buttons[0].setConnectedEdges (juce::Button::ConnectedOnRight);
    buttons[buttonCount - 1].setConnectedEdges (juce::Button::ConnectedOnLeft);
    for (int j = 1; j < buttonCount - 1; ++j)
        buttons[j].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    for (auto& b : buttons)
        b.setTooltip ("Controls the octave of the oscillator (-2 to +2)");

    indexSlider.setName ("ClockType");
    indexSlider.addListener (this);
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

OscOctButton::~OscOctButton()
{
    stopTimer (0);
    attachment.reset();
    indexSlider.removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void OscOctButton::buttonClicked (juce::Button* b)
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

void OscOctButton::sliderValueChanged (juce::Slider*)
{
    startTimer (0, 100);
}

void OscOctButton::timerCallback (int)
{
    const int v = (int) indexSlider.getValue();
    if (v != selectedIndex && juce::isPositiveAndBelow (v, buttonCount))
    {
        selectedIndex = v;
        buttons[v].setToggleState (true, juce::dontSendNotification);
    }
}

void OscOctButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    attachment.reset();
    if (state.getParameter (id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, indexSlider);
    for (auto& b : buttons)
        b.setParameterId (id);
    selectedIndex = juce::jlimit (0, buttonCount - 1, (int) indexSlider.getValue());
    buttons[selectedIndex].setToggleState (true, juce::dontSendNotification);
}

void OscOctButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int W = w >= 7 ? w - 6 : 0;
    const int H = h >= 7 ? h - 6 : 0;
    const int c = (int) ((float) W * 0.2f);
    const int x0 = 3 + (W - 5 * c) / 2;
    for (int i = 0; i < buttonCount; ++i)
        buttons[i].setBounds (x0 + i * c, 3, c, H);
}

void OscOctButton::applyColourTheme()
{
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (3));
        VxStyleProperties::writeColour (b, "outlinecolor", themeColour (3));
        VxStyleProperties::writeColour (b, "focuscolor", themeColour (24));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (3));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, lighten (themeColour (3), 0.6666667f));
        b.setColour (juce::TextButton::textColourOnId, lighten (themeColour (24), 0.9090909f));
    }
    repaint();
}
