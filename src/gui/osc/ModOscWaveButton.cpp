#include "gui/osc/ModOscWaveButton.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/osc/ModOscUnitPanel.h"

ModOscWaveButton::ModOscWaveButton()
{
    setUpButtons ({ "Saw", "Pulse", "Tri" }, "ModOscWave");
    for (auto& b : buttons)
    {
        b.setLookAndFeel (&waveLook.get());
        VxStyleProperties::writeNumber (b, "fontsize", 0.65);
        b.setTooltip ("Sets the waveform of the oscillator");
    }
    applyColourTheme();
}

ModOscWaveButton::~ModOscWaveButton()
{
    indexSlider.onValueChange = nullptr;
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void ModOscWaveButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    IndexSelectorButtons<3>::attachToParameter (state, id);
    indexSlider.onValueChange = [this]
    {
        if (auto* unit = findParentComponentOfClass<ModOscUnitPanel>())
            unit->secondWaveChanged();
    };
}

int ModOscWaveButton::getSelectedIndex() const
{
    return juce::jlimit (0, buttonCount - 1, (int) indexSlider.getValue());
}

void ModOscWaveButton::selectIndex (float value)
{
    const int i = juce::jlimit (0, buttonCount - 1, (int) value);
    if (! buttons[i].getToggleState())
        buttons[i].setToggleState (true, juce::sendNotificationSync);
}

void ModOscWaveButton::resized()
{
    for (int i = 0; i < buttonCount; ++i)
        buttons[i].setBounds (OscUnitControls::segmentBounds (i, buttonCount, getWidth(), 3, 0.33f, 0, 3, getHeight() - 6));
}

void ModOscWaveButton::applyColourTheme()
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
