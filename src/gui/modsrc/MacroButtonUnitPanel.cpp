/*
 * Places a macro button next to its drag handle and ties the button to a host parameter. The
 * constructor sets texts, look and colours; the parameter link exists only after
 * attachParameters(), which may be called again to bind to another state.
 */
#include "gui/modsrc/MacroButtonUnitPanel.h"

#include "gui/modsrc/MacroUnitLayout.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "params/ParameterIds.h"

namespace
{
constexpr int macroEntry = 1067;

juce::Colour handleColour()
{
    const juce::Colour c (juce::SharedResourcePointer<GuiColourPalette>()->getEntry (macroEntry));
    // The cast truncates after scaling, so a channel of 200 becomes 153. Alpha is passed on
    // unscaled.
    auto channel = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.7692308f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

MacroButtonUnitPanel::MacroButtonUnitPanel (juce::ValueTree uiState, int index)
    : unitIndex (index), button (uiState), handle ("MACRO" + juce::String (index + 1), handleColour())
{
    // Index 2 gives button number 0 and index 3 gives 1, while the visible text counts from 1 and
    // shows 3 and 4.
    button.buttonNumber = index - 2;
    addAndMakeVisible (handle);
    addAndMakeVisible (button);
    button.setButtonText (juce::String (index + 1));
    button.setLookAndFeel (&look.get());
    button.setTooltip ("Macro button, Right-click to change momentary/toggle mode");
    applyColourTheme();
    button.momentary = true;
}

MacroButtonUnitPanel::~MacroButtonUnitPanel()
{
    attachment.reset();
    // The look is declared after the button and so is released before it, which is why the button
    // has to let go of it here.
    button.setLookAndFeel (nullptr);
}

void MacroButtonUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    const auto id = ParameterIds::macro (unitIndex + 1);
    // The old link goes before the lookup, so an unknown id leaves the button unattached instead
    // of bound to the previous state.
    attachment.reset();
    if (state.getParameter (id) == nullptr)
        return;
    attachment = std::make_unique<VxButtonAttachment> (state, id, button);
    button.parameterId = id;
}

void MacroButtonUnitPanel::applyColourTheme()
{
    const auto accent = palette->getFixedColour (macroEntry);
    button.setColour (juce::TextButton::buttonColourId, themeColour (3));
    button.setColour (juce::TextButton::textColourOffId, themeColour (3));
    button.setColour (juce::TextButton::buttonOnColourId, accent);
    button.setColour (juce::TextButton::textColourOnId, accent);
    handle.themeIndex = themeIndex;
    repaint();
}

void MacroButtonUnitPanel::resized()
{
    const auto layout = MacroUnitLayout::compute (getWidth(), getHeight());
    button.setBounds (layout.control);
    handle.setBounds (layout.handle);
}
