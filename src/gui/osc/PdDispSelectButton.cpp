/*
 * Builds a two-segment selector whose choice lives in the base class's indexSlider rather than in
 * a parameter. A click first goes through the base class and then to the enclosing
 * Torvin_PdDispPanel, which can read the choice back through getSelectedIndex.
 */
#include "gui/osc/PdDispSelectButton.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/osc/Torvin_PdDispPanel.h"

PdDispSelectButton::PdDispSelectButton()
{
    setUpButtons ({ "Osc1", "Osc2" }, "PdDispSelect");
    for (auto& b : buttons)
    {
        b.setLookAndFeel (&flatLook.get());
        VxStyleProperties::writeNumber (b, "fontsize", 0.8);
        b.setTooltip ("Selects the oscillator for displaying");
        b.onClick = [this, &b]
        {
            buttonClicked (&b);
            // The panel is looked up at click time because the button has no parent yet in its
            // constructor; outside such a panel the click changes only the selector.
            if (auto* panel = findParentComponentOfClass<Torvin_PdDispPanel>())
                panel->selectDisplayedOsc();
        };
    }
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop);
    // Two whole-number positions, 0 and 1, matching the indices of the two buttons.
    indexSlider.setRange (0.0, 1.0, 1.0);
    applyColourTheme();
}

PdDispSelectButton::~PdDispSelectButton()
{
    for (auto& b : buttons)
    {
        // The click handlers capture this, so they are dropped before the base class is torn down.
        b.onClick = nullptr;
        b.setLookAndFeel (nullptr);
    }
}

int PdDispSelectButton::getSelectedIndex() const
{
    // The clamp keeps the result usable as an index into two oscillators.
    return juce::jlimit (0, buttonCount - 1, (int) indexSlider.getValue());
}

void PdDispSelectButton::resized()
{
    for (int i = 0; i < buttonCount; ++i)
        buttons[i].setBounds (OscUnitControls::segmentBounds (i, buttonCount, getWidth(), 2, 0.49f, 0, 2, getHeight() - 4));
}

void PdDispSelectButton::applyColourTheme()
{
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (3));
        b.getProperties().set ("outlinecolor", "0");
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (24).brighter (0.15f));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, themeColour (24).darker (0.3f));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
    }
    repaint();
}
