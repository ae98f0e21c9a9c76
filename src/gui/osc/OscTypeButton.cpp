#include "gui/osc/OscTypeButton.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/osc/OscUnitPanel.h"

OscTypeButton::OscTypeButton()
{
    setUpButtons ({ "Saw", "Pulse", "Tri", "Sin" }, "OscType");
    for (auto& b : buttons)
    {
        b.setLookAndFeel (&waveLook.get());
        VxStyleProperties::writeNumber (b, "fontsize", 0.65);
        b.setTooltip ("Sets the waveform of the oscillator");
    }
    applyColourTheme();
}

OscTypeButton::~OscTypeButton()
{
    indexSlider.onValueChange = nullptr;
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void OscTypeButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    IndexSelectorButtons<4>::attachToParameter (state, id);
    indexSlider.onValueChange = [this]
    {
        if (auto* unit = findParentComponentOfClass<OscUnitPanel>())
            unit->updateEnabledState();
    };
}

int OscTypeButton::getSelectedIndex() const
{
    return juce::jlimit (0, buttonCount - 1, (int) indexSlider.getValue());
}

void OscTypeButton::selectIndex (float value)
{
    const int i = juce::jlimit (0, buttonCount - 1, (int) value);
    if (! buttons[i].getToggleState())
        buttons[i].setToggleState (true, juce::sendNotificationSync);
}

void OscTypeButton::resized()
{
    for (int i = 0; i < buttonCount; ++i)
        buttons[i].setBounds (OscUnitControls::segmentBounds (i, buttonCount, getWidth(), 3, 0.25f, 0, 3, getHeight() - 6));
}

void OscTypeButton::applyColourTheme()
{
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (3));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (24));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff555555));
        b.setColour (juce::TextButton::textColourOnId, themeColour (24));
    }
    repaint();
}
