/*
 * Sets up a row of three choice buttons, binds it to a parameter and gives the buttons their theme
 * colours. A change of the base class's hidden slider makes the enclosing Torvin_EnvPanel refresh
 * its units. Which button is on shows in the text colour alone, since the background is the same
 * for on and off.
 */
#include "gui/envelope/EnvDispButton.h"

#include "gui/envelope/Torvin_EnvPanel.h"
#include "gui/laf/VxStyleProperties.h"

EnvDispButton::EnvDispButton() : ChoiceButtonBase (3, false)
{
    setUpButtons ({ "1", "2", "All" }, look.get());
    joinEdges (false);
    // Indexed by button, so there must be at least as many tips as buttons.
    const char* const tips[] = { "Shows env1/2 panels", "Shows env3/4 panels", "Shows all env panels" };
    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* b = buttons.getUnchecked (i);
        VxStyleProperties::writeNumber (*b, "fontsize", 0.85);
        VxStyleProperties::writeText (*b, "fontface", "SemiBold");
        b->setTooltip (tips[i]);
    }
}

EnvDispButton::~EnvDispButton()
{
    // The look is this class's member and goes before the base's buttons.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
    // The slider belongs to the base and outlives this part of the object, so a callback that
    // captures this must not stay on it.
    hiddenSlider.onValueChange = nullptr;
}

void EnvDispButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindTo (state, parameterId);
    // The panel is looked up at each change and not stored; without a Torvin_EnvPanel above it the
    // change does nothing.
    hiddenSlider.onValueChange = [this]
    {
        if (auto* panel = findParentComponentOfClass<Torvin_EnvPanel>())
            panel->updateUnitVisibility();
    };
}

void EnvDispButton::resized()
{
    layoutRow (1, 0.33f);
}

void EnvDispButton::applyColourTheme()
{
    const auto role4 = themeColour (4);
    juce::Colour off (0xff121212);
    if (themeIndex == 9 || themeIndex == 10)
        off = juce::Colour (0xff6a6a6a);
    else if (themeIndex == 11)
        off = role4.brighter (0.4f);
    else if (themeIndex == 12)
        off = role4.darker (0.99f);
    const auto on = themeColour (24).brighter (themeIndex == 7 || themeIndex == 8 ? 0.7f : 0.1f);

    for (auto* b : buttons)
    {
        VxStyleProperties::writeColour (*b, "bgcolor", role4);
        b->getProperties().set ("outlinecolor", "0");
        b->setColour (juce::TextButton::buttonColourId, role4);
        b->setColour (juce::TextButton::buttonOnColourId, role4);
        b->setColour (juce::TextButton::textColourOffId, off);
        b->setColour (juce::TextButton::textColourOnId, on);
    }
    repaint();
}
