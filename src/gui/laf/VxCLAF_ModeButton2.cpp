/*
 * Paints a toggle button as two names stacked in rows, the upper one selected when off and the
 * lower one when on. Hovering adds a line along the top and bottom edges only. Neither step checks
 * the enabled state, so the names are drawn for a disabled button too.
 */
#include "gui/laf/VxCLAF_ModeButton2.h"

#include "gui/laf/TwoChoiceDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_ModeButton2::VxCLAF_ModeButton2() = default;
VxCLAF_ModeButton2::~VxCLAF_ModeButton2() = default;

void VxCLAF_ModeButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    if (! highlighted)
        return;
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
    TwoChoiceDrawing::line (g, 0.0f, 0.0f, W, 0.0f, 1.0f);
    TwoChoiceDrawing::line (g, 0.0f, H, W, H, 1.0f);
}

void VxCLAF_ModeButton2::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    using D = TwoChoiceDrawing;
    // Row height in whole pixels: a height of 31 gives two rows of 15 and leaves one pixel at the
    // bottom.
    const int v = juce::jmax (0, (int) ((float) b.getHeight() * 0.5f));
    const float W = (float) b.getWidth();
    const juce::Rectangle<float> top (0.0f, 0.0f, W, (float) v), bottom (0.0f, (float) v, W, (float) v);
    const float f = (float) VxStyleProperties::readNumber (b, "fontsize", 0.8);
    // The font is sized from one row, not from the whole button: a row of 15 at the default 0.8
    // gives 12.
    g.setFont (makeFont ("SemiBold", juce::jmax (0.1f, (float) v * f)));

    const bool on = b.getToggleState();
    g.setColour (D::textFor (b, true));
    D::drawText (g, D::choiceText (b, on ? "name2" : "name1"), on ? bottom : top, on ? v : 0, 0.5f);
    g.setColour (D::textFor (b, false));
    D::drawText (g, D::choiceText (b, on ? "name1" : "name2"), on ? top : bottom, on ? 0 : v, 0.5f);
}
