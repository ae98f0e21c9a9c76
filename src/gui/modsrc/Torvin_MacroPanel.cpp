/*
 * Lays out four macro columns, two knob units and two button units, each with a name label below
 * it. The editor-state tree holds the names and button modes: the constructor and refreshFromState
 * read them, and an edit in a label writes its name straight back, while parameters are attached
 * separately through the units. Names set from code are sent without notification, so showing a
 * name never writes it to the tree.
 */
#include "gui/modsrc/Torvin_MacroPanel.h"

namespace
{
// Keys count from 1 while the code counts from 0: i = 0 gives "macroname1".
juce::Identifier nameKey (int i)
{
    return juce::Identifier ("macroname" + juce::String (i + 1));
}
} // namespace

Torvin_MacroPanel::Torvin_MacroPanel (juce::ValueTree uiState)
    : buttonUnit3 (uiState, 2), buttonUnit4 (uiState, 3), uiStateTree (uiState)
{
    accentColour = themeColour (2).getARGB();
    for (auto* unit : std::initializer_list<juce::Component*> { &knobUnits[0], &knobUnits[1], &buttonUnit3, &buttonUnit4 })
        addAndMakeVisible (unit);

    if (uiStateTree.isValid())
    {
        buttonUnit3.button.readModeFromTree();
        buttonUnit4.button.readModeFromTree();
    }

    for (int i = 0; i < 4; ++i)
    {
        auto& label = labels[i];
        addAndMakeVisible (label);
        label.setLookAndFeel (&labelLook.get());
        label.setJustificationType (juce::Justification::centred);
        // One click opens the editor, and losing focus keeps the typed text.
        label.setEditable (true, false, false);
        label.setColour (juce::Label::textColourId, juce::Colour (0xffb0b0b0));
        label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff000000));
        label.getProperties().set ("fontsize", 0.78);
        label.setText (unnamed, juce::dontSendNotification);
        label.onTextChange = [this, i]
        {
            if (uiStateTree.isValid())
                uiStateTree.setProperty (nameKey (i), labels[i].getText(), nullptr);
        };
        if (uiStateTree.isValid() && uiStateTree.hasProperty (nameKey (i)))
            label.setText (uiStateTree.getProperty (nameKey (i)).toString(), juce::dontSendNotification);
    }
}

Torvin_MacroPanel::~Torvin_MacroPanel()
{
    // labelLook is declared after the labels and so is destroyed before them; clearing the pointer
    // here keeps the labels from holding a look that may be gone.
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
}

void Torvin_MacroPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto& unit : knobUnits)
        unit.attachParameters (state);
    buttonUnit3.attachParameters (state);
    buttonUnit4.attachParameters (state);
}

void Torvin_MacroPanel::refreshFromState()
{
    for (int i = 0; i < 4; ++i)
    {
        // A name missing from the tree brings back the placeholder, so the name of a previous
        // state does not linger.
        const bool named = uiStateTree.isValid() && uiStateTree.hasProperty (nameKey (i));
        labels[i].setText (named ? uiStateTree.getProperty (nameKey (i)).toString() : juce::String (unnamed),
                           juce::dontSendNotification);
    }
    if (uiStateTree.isValid())
    {
        buttonUnit3.button.readModeFromTree();
        buttonUnit4.button.readModeFromTree();
    }
}

void Torvin_MacroPanel::resetNameLabels()
{
    for (auto& label : labels)
        label.setText (unnamed, juce::dontSendNotification);
}

void Torvin_MacroPanel::setValuePopupEnabled (bool on)
{
    for (auto& unit : knobUnits)
        unit.setValuePopupEnabled (on);
}

void Torvin_MacroPanel::applyColourTheme()
{
    accentColour = themeColour (2).getARGB();
    for (auto* unit : std::initializer_list<VxGuiBase*> { &knobUnits[0], &knobUnits[1], &buttonUnit3, &buttonUnit4 })
    {
        // The index has to be set before the call, so that the unit recolours with the new theme.
        unit->themeIndex = themeIndex;
        unit->applyColourTheme();
    }
    for (auto* handle : { &knobUnits[0].handle, &knobUnits[1].handle, &buttonUnit3.handle, &buttonUnit4.handle })
        handle->backgroundColour = themeColour (1);
    for (auto& label : labels)
    {
        label.setColour (juce::Label::backgroundColourId, themeColour (1));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffb0b0b0));
    }
    repaint();
}

void Torvin_MacroPanel::resized()
{
    const int w = juce::jmax (0, getWidth() - 2), h = juce::jmax (0, getHeight() - 2);
    const int u = (int) (0.22f * (float) w);
    const int g = (int) (0.024f * (float) w);
    const int l = juce::jmin (h, (int) (0.24f * (float) h));
    // Centres the four columns: a panel 512 wide gives w = 510, u = 112, g = 12 and x0 = 1 - (484
    // - 510) / 2 = 14, so the columns start at 14, 138, 262 and 386.
    const int x0 = 1 - (int) ((float) (4 * u + 3 * g - w) * 0.5f);

    juce::Component* units[] = { &knobUnits[0], &knobUnits[1], &buttonUnit3, &buttonUnit4 };
    for (int k = 0; k < 4; ++k)
    {
        const int x = x0 + k * (u + g);
        units[k]->setBounds (x, 1, u, h - l - juce::jmin (1, h - l));
        labels[k].setBounds (x, 1 + h - l, u, l);
    }
}
