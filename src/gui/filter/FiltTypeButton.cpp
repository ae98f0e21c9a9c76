/*
 * Offers the filter type of one unit as a row of four exclusive choices and tells the enclosing
 * panel when the choice changes. The base class binds the buttons to the parameter through bindTo,
 * and a hidden slider reports each new value. That report makes Torvin_FilterPanel update the pole
 * controls of this unit and the enabled state of the units. Colours follow the unit and the theme,
 * and the backdrop is rebuilt with them.
 */
#include "gui/filter/FiltTypeButton.h"

#include "gui/filter/Torvin_FilterPanel.h"
#include "gui/laf/VxStyleProperties.h"

FiltTypeButton::FiltTypeButton() : ChoiceButtonBase (4, true)
{
    addAndMakeVisible (background);
    background.toBack();
    setUpButtons ({ "--", "LP", "BP", "HP" }, look.get());
    joinEdges (false);

    for (auto* b : buttons)
    {
        VxStyleProperties::writeNumber (*b, "fontsize", 0.8);
        b->getProperties().set ("istextdisp", 1);
        VxStyleProperties::writeColour (*b, "bgcolor", themeColour (9));
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (24));
        b->setColour (juce::TextButton::textColourOffId, themeColour (14));
        b->setColour (juce::TextButton::textColourOnId, themeColour (24).brighter (0.1f));
        b->setTooltip ("Selects the filter type");
    }
}

FiltTypeButton::~FiltTypeButton()
{
    // The look is this class's member and goes before the base's buttons.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
    // The handler captures this object, while the slider belongs to the base and outlives this
    // part of it.
    hiddenSlider.onValueChange = nullptr;
}

void FiltTypeButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int unit)
{
    // Stored first, because both the colours below and the change handler read it.
    unitIndex = unit;
    bindTo (state, parameterId);

    // Set after bindTo, so on the first attach this handler is not yet in place while the binding
    // is made.
    hiddenSlider.onValueChange = [this]
    {
        // Searched for on each change, so the selector may be attached before it is placed in a
        // panel. Without one the change is simply not passed on.
        if (auto* panel = findParentComponentOfClass<Torvin_FilterPanel>())
        {
            panel->updatePoleVisibility (unitIndex);
            panel->updateUnitEnablement();
        }
    };

    for (auto* b : buttons)
    {
        b->setColour (juce::TextButton::buttonOnColourId, unitColour());
        b->setColour (juce::TextButton::textColourOnId, unitColour().brighter (0.1f));
    }
}

// Shared with FiltInputButton, so a change here alters the unlit text of the input toggles as
// well.
juce::Colour FiltTypeButton::offTextGrey (int theme) noexcept
{
    switch (theme)
    {
        case 1: case 2: case 3: case 5: return juce::Colour (0xff616161);
        case 4: return juce::Colour (0xff656565);
        default: return juce::Colour (0xff6c6c6c);
    }
}

void FiltTypeButton::applyColourTheme()
{
    for (auto* b : buttons)
    {
        VxStyleProperties::writeColour (*b, "bgcolor", themeColour (9));
        VxStyleProperties::writeNumber (*b, "oncoloralpha", 0.2);
        b->setColour (juce::TextButton::buttonOnColourId, unitColour());
        b->setColour (juce::TextButton::textColourOffId, offTextGrey (themeIndex));
        b->setColour (juce::TextButton::textColourOnId, unitColour().brighter (0.2f));
    }
    // The fill comes from the theme and the shape from the size, so both this method and resized
    // have to rebuild it.
    updateBackground();
    repaint();
}

void FiltTypeButton::resized()
{
    layoutRow (3, 0.25f);
    updateBackground();
}

void FiltTypeButton::updateBackground()
{
    juce::Path p;
    p.addRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0), 2.0f);
    background.setPath (p);
    background.setFill (themeColour (9));
}
