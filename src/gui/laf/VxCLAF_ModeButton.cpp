/*
 * Paints a toggle button as two names side by side, with the toggle state deciding which one gets
 * the selected text colour. The background step adds no fill, only an outline under the pointer. A
 * disabled button paints nothing in either step.
 */
#include "gui/laf/VxCLAF_ModeButton.h"

#include "gui/laf/TwoChoiceDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_ModeButton::VxCLAF_ModeButton() = default;
VxCLAF_ModeButton::~VxCLAF_ModeButton() = default;

void VxCLAF_ModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool)
{
    if (highlighted && b.isEnabled())
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        TwoChoiceDrawing::outline (g, b.getLocalBounds().toFloat(), 1.0f);
    }
}

void VxCLAF_ModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    using D = TwoChoiceDrawing;
    if (! b.isEnabled())
        return;
    const int H = b.getHeight();
    // The half width is cut to whole pixels: a width of 81 gives two halves of 40 and leaves the
    // last column unused.
    const int h = juce::jmax (0, (int) ((float) b.getWidth() * 0.5f));
    const juce::Rectangle<float> left (0.0f, 0.0f, (float) h, (float) H), right ((float) h, 0.0f, (float) h, (float) H);
    const float f = (float) VxStyleProperties::readNumber (b, "fontsize", 0.8);
    // The floor of 0.1 keeps the font height above zero when the button has no height.
    g.setFont (makeFont ("Bold", juce::jmax (0.1f, (float) H * f)));

    const bool on = b.getToggleState();
    // The selected name is drawn first: off selects "name1" on the left, on selects "name2" on the
    // right. The other name then takes the remaining half.
    g.setColour (D::textFor (b, true));
    D::drawText (g, D::choiceText (b, on ? "name2" : "name1"), on ? right : left, 0, 0.5f);
    g.setColour (D::textFor (b, false));
    D::drawText (g, D::choiceText (b, on ? "name1" : "name2"), on ? left : right, 0, 0.5f);
}
