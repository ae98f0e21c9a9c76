/*
 * Supplies a rack panel that takes its title, width, power parameter and saved type name from the
 * factory by unit kind, and leaves the header to its base class. Its own drawing is a single
 * rounded body area.
 */
#include "gui/midifx/VxMidiFX_EmptyUnitPanel.h"

#include "gui/midifx/VxMidiFx_UnitPanelFactory.h"

VxMidiFX_EmptyUnitPanel::VxMidiFX_EmptyUnitPanel (int unitKind, juce::AudioProcessorValueTreeState& state)
    : kind (unitKind)
{
    useMidiFxColours();
    widthFactor = VxMidiFx_UnitPanelFactory::widthFactorOf (unitKind);
    titleLabel.setText (VxMidiFx_UnitPanelFactory::menuTextOf (unitKind), juce::dontSendNotification);
    attachPowerButton (state, VxMidiFx_UnitPanelFactory::powerParameterOf (unitKind));
    // Read after attachPowerButton(), so the opacity starts from the toggle state the button has
    // once it is bound.
    setUnitEnabled (powerButton.getToggleState());
}

void VxMidiFX_EmptyUnitPanel::resized()
{
    layoutHeader();
}

void VxMidiFX_EmptyUnitPanel::paint (juce::Graphics& g)
{
    paintBackground (g);
    if (! minimiseButton.getToggleState() && ! bodyArea.isEmpty())
    {
        g.setColour (themeColour (33));
        g.fillRoundedRectangle (bodyArea.reduced (4.0f), 3.0f);
    }
    // Painted last so that the highlight lies over the body.
    paintDragHighlight (g);
}

void VxMidiFX_EmptyUnitPanel::applyColourTheme()
{
    applyHeaderColours();
    repaint();
}

void VxMidiFX_EmptyUnitPanel::setUnitEnabled (bool on)
{
    // Dims the whole panel, header included, but does not disable it: the power button still takes
    // clicks and can switch the unit back on.
    setAlpha (on ? 1.0f : 0.35f);
}

void VxMidiFX_EmptyUnitPanel::saveUnitState (juce::ValueTree& parent)
{
    // The child is named after the unit kind and added to the caller's tree. The null arguments
    // keep these changes out of any undo history.
    juce::ValueTree tree (VxMidiFx_UnitPanelFactory::typeNameOf (kind));
    tree.setProperty (powerStateKey, powerButton.getToggleState(), nullptr);
    tree.setProperty (minimisedKey, minimiseButton.getToggleState(), nullptr);
    parent.appendChild (tree, nullptr);
}

void VxMidiFX_EmptyUnitPanel::loadUnitState (const juce::ValueTree& state)
{
    // An invalid tree leaves the header as it is.
    if (state.isValid())
        restoreHeaderState (state);
}
