/*
 * Draws a switch with the shared square background and a fixed caption. Both passes read the
 * button afresh: the toggle state picks the text colour, while the "fontsize" and "fontface"
 * properties shape the caption.
 */
#include "gui/laf/VxCLAF_LinIterpButton.h"

#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_LinIterpButton::VxCLAF_LinIterpButton() = default;
VxCLAF_LinIterpButton::~VxCLAF_LinIterpButton() = default;

void VxCLAF_LinIterpButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    VxButtonDrawing::drawSquareBackground (g, button, highlighted, 0.7f);
}

void VxCLAF_LinIterpButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const bool on = button.getToggleState();
    [[maybe_unused]] const auto text = button.getButtonText();
    const int h2 = juce::jmax (0, button.getHeight() - 2);
    const auto area = juce::Rectangle<int> (1, 1, juce::jmax (0, button.getWidth() - 2), h2);
    // The size is a share of the height left inside a one-pixel border: a button 22 high has h2 =
    // 20, and the default 0.7 gives 14.
    const float p = (float) VxStyleProperties::readNumber (button, "fontsize", 0.7) * (float) h2;
    VxButtonDrawing::drawPointHeightText (g, juce::String ("Lin"), VxStyleProperties::readText (button, "fontface", "Medium"), p,
                                          area, VxButtonDrawing::textColour (button, on));
}
