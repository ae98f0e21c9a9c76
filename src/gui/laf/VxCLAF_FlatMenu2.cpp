/*
 * Paints a borderless combo box with fixed proportions: a ground colour, a slightly rounded body
 * and the double arrow borrowed from VxCLAF_FlatMenu. The label takes three quarters of the width,
 * and JUCE passes the rest to drawComboBox as the button area.
 */
#include "gui/laf/VxCLAF_FlatMenu2.h"

#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_FlatMenu2::VxCLAF_FlatMenu2() = default;

juce::Font VxCLAF_FlatMenu2::getComboBoxFont (juce::ComboBox& box)
{
    return makeFont ("SemiBold", 1.0f).withPointHeight ((float) juce::roundToInt (box.getHeight() * 0.6));
}

void VxCLAF_FlatMenu2::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (2, 0, box.getWidth() - juce::roundToInt (0.25 * box.getWidth()), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.1f);
}

void VxCLAF_FlatMenu2::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                     int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto ground = VxStyleProperties::readColour (box, "bgcolor", "0xff202020");
    // The ground shows in the 1 px margin and behind the rounded corners. A fully transparent
    // "bgcolor" leaves whatever lies beneath visible there.
    if (ground.getAlpha() != 0)
        g.fillAll (ground);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2), 1.0f);
    // The arrows follow the text colour, fainter than the text and halved again when the box is
    // disabled.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (VxCLAF_FlatMenu::comboArrows (buttonX, buttonY, buttonW, buttonH));
}
