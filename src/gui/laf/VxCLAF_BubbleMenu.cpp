/*
 * Draws a combo box as a plain body with centred text. The font is worked out from the box's
 * properties and height, and the label takes it over whenever it is positioned.
 */
#include "gui/laf/VxCLAF_BubbleMenu.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_BubbleMenu::VxCLAF_BubbleMenu() = default;

juce::Font VxCLAF_BubbleMenu::getComboBoxFont (juce::ComboBox& box)
{
    const auto face = VxStyleProperties::readText (box, "fontface", "Bold");
    const auto size = VxStyleProperties::readNumber (box, "fontsize", 0.6);
    // The point height replaces the 1.0f given to makeFont: a 20 px box at the default 0.6 gets 12
    // points.
    return makeFont (face, 1.0f).withPointHeight ((float) juce::roundToInt (box.getHeight() * size));
}

void VxCLAF_BubbleMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    // Long entries may be squeezed to a tenth of their width before they are cut short.
    label.setMinimumHorizontalScale (0.1f);
}

void VxCLAF_BubbleMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    const auto ground = VxStyleProperties::readColour (box, "bgcolor", "0xff202020");
    // A fully transparent "bgcolor" leaves what lies behind the box visible around the body.
    if (ground.getAlpha() != 0)
        g.fillAll (ground);
    const juce::Rectangle<float> body (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2));
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (body, 1.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (body, 1.0f, 0.8f);
}
