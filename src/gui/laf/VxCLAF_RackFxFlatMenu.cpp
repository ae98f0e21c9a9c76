/*
 * Styles a combo box by drawing its flat fill and arrows and by placing the label that shows the
 * text. The font is computed in one method that the label setup also calls, so both stay in step.
 */
#include "gui/laf/VxCLAF_RackFxFlatMenu.h"

#include "gui/laf/VxCLAF_FlatMenu.h"

VxCLAF_RackFxFlatMenu::VxCLAF_RackFxFlatMenu() = default;

juce::Font VxCLAF_RackFxFlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // Rounded to a whole point height: a 24 pixel box gives 13.92, hence 14.
    return makeFont ("Medium", 1.0f).withPointHeight ((float) juce::roundToInt (box.getHeight() * 0.58));
}

void VxCLAF_RackFxFlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Leaves about a quarter of the width free at the right: at width 100 the label spans 2 to 77.
    label.setBounds (2, 0, box.getWidth() - juce::roundToInt (0.25 * box.getWidth()), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.1f);
}

void VxCLAF_RackFxFlatMenu::drawComboBox (juce::Graphics& g, int, int, bool, int buttonX, int buttonY, int buttonW,
                                          int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (VxCLAF_FlatMenu::comboArrows (buttonX, buttonY, buttonW, buttonH));
}
