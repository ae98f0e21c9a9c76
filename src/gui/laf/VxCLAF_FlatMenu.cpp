/*
 * Paints a combo box as a filled, outlined rectangle with an up and a down triangle, and lays out
 * its text label beside them. The label's width decides the arrow area: JUCE passes the space to
 * the right of the label to drawComboBox as the button rectangle. Style properties on the box
 * override the font face, font size and arrow share.
 */
#include "gui/laf/VxCLAF_FlatMenu.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_FlatMenu::VxCLAF_FlatMenu() = default;

juce::Font VxCLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    const auto face = VxStyleProperties::readText (box, "fontface", "SemiBold");
    const auto size = VxStyleProperties::readNumber (box, "fontsize", 0.6);
    // The size is a share of the box height, rounded to whole points: 22 px at 0.6 is 13.2, so 13.
    return makeFont (face, 1.0f).withPointHeight ((float) juce::roundToInt (box.getHeight() * size));
}

void VxCLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto arrow = VxStyleProperties::readNumber (box, "arrowsize", 0.25);
    // With a width of 100 and the default 0.25 the label covers x 1 to 76, which leaves 24 px for
    // the triangles.
    label.setBounds (1, 0, box.getWidth() - juce::roundToInt (box.getWidth() * arrow), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.1f);
}

void VxCLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                    int buttonW, int buttonH, juce::ComboBox& box)
{
    const juce::Rectangle<float> body (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2));
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (body);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (body, 1.0f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.4f));
    g.fillPath (comboArrows (buttonX, buttonY, buttonW, buttonH));
}

// Both triangles share the middle axis and leave a gap of a tenth of the height between their
// bases: at a height of 20 the upper spans y 5 to 9, the lower 11 to 15.
juce::Path VxCLAF_FlatMenu::comboArrows (int buttonX, int buttonY, int buttonW, int buttonH)
{
    const float x = (float) buttonX, y = (float) buttonY, w = (float) buttonW, h = (float) buttonH;
    const float cx = x + 0.5f * w, xl = x + 0.33f * w, xr = x + 0.67f * w;
    juce::Path p;
    p.addTriangle (cx, y + 0.25f * h, xr, y + 0.45f * h, xl, y + 0.45f * h);
    p.addTriangle (cx, y + 0.75f * h, xr, y + 0.55f * h, xl, y + 0.55f * h);
    return p;
}
