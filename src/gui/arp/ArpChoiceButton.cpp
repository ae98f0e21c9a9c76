/*
 * Shows a list of texts as radio buttons and keeps the choice in a hidden slider that can be bound
 * to a parameter. A derived class builds the buttons with setUpChoices(), and attachParameter()
 * ties the slider to the plug-in state. Slider changes then run onChoiceChanged, while
 * currentChoice() reads the index back from the slider.
 */
#include "gui/arp/ArpChoiceButton.h"

#include "gui/arp/ArpColours.h"
#include "gui/laf/VxStyleProperties.h"

ArpChoiceButton::ArpChoiceButton (int buttonCount, int unit) : ChoiceButtonBase (buttonCount, true), unitIndex (unit)
{
}

ArpChoiceButton::~ArpChoiceButton()
{
    // The slider belongs to the base class and outlives onChoiceChanged, so its callback into this
    // object is cut first.
    hiddenSlider.onValueChange = nullptr;
}

void ArpChoiceButton::setUpChoices (const juce::String& sliderName, const juce::StringArray& texts,
                                    juce::LookAndFeel& look, bool asColumn)
{
    column = asColumn;
    hiddenSlider.setName (sliderName);
    setUpButtons (texts, look);
    joinEdges (asColumn);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeNumber (*b, "fontsize", 0.7);
        VxStyleProperties::writeNumber (*b, "istextdisp", 1);
    }
    hiddenSlider.onValueChange = [this]
    {
        if (onChoiceChanged)
            onChoiceChanged();
    };
    // Colours are written button by button, so this has to follow setUpButtons().
    applyColourTheme();
}

void ArpChoiceButton::attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindTo (state, parameterId);
}

int ArpChoiceButton::currentChoice() const
{
    // The value is truncated, then limited: with four buttons 2.9 gives 2 and 7 gives 3.
    return juce::jlimit (0, buttons.size() - 1, (int) hiddenSlider.getValue());
}

void ArpChoiceButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (33));
}

void ArpChoiceButton::resized()
{
    if (column)
        layoutColumn (1, 1.0f / (float) buttons.size());
    else
        layoutRow (1, 1.0f / (float) buttons.size());
}

void ArpChoiceButton::applyColourTheme()
{
    const auto u = ArpColours::unitColour (*palette, unitIndex, themeIndex);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeColour (*b, "bgcolor", themeColour (33));
        b->setColour (juce::TextButton::buttonOnColourId, u);
        b->setColour (juce::TextButton::buttonColourId, themeColour (42));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        b->setColour (juce::TextButton::textColourOnId, themeColour (42));
    }
    repaint();
}
