/*
 * Draws the whole macro button in the background pass: layoutFor splits the area into a box and a
 * label, then the box shows toggle and hover state and the button text goes into the label. The
 * text pass is overridden as empty so that the caption is not painted a second time.
 */
#include "gui/laf/VxCLAF_MacroButton.h"

VxCLAF_MacroButton::VxCLAF_MacroButton() = default;
VxCLAF_MacroButton::~VxCLAF_MacroButton() = default;

// Works inside a one-pixel border, with sizes following the height. For h = 102 the inner height
// is 100, the label share 27, the box 0.84 * 73 = 61.32 high, and the text 24.3 high, placed at y
// 77 against the bottom edge. Sizes below 2 give empty areas, which the caller tests for.
VxCLAF_MacroButton::Layout VxCLAF_MacroButton::layoutFor (int w, int h)
{
    const float innerH = (float) juce::jmax (h - 2, 0), innerW = (float) juce::jmax (w - 2, 0);
    const float labelH = 0.27f * innerH;
    const float boxH = 0.84f * (innerH - labelH);
    const float textH = 0.9f * labelH;
    return { { 1.0f, 1.0f, innerW, boxH },
             { 1, juce::roundToInt (1.0f + innerH - textH), juce::roundToInt (innerW), juce::roundToInt (textH) },
             1.4f * textH };
}

void VxCLAF_MacroButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool)
{
    const auto layout = layoutFor (button.getWidth(), button.getHeight());
    const auto k = button.findColour (juce::TextButton::buttonOnColourId);
    const auto textOn = button.findColour (juce::TextButton::textColourOnId);

    if (! layout.box.isEmpty())
    {
        juce::Path box;
        box.addRoundedRectangle (layout.box, 4.0f);
        if (button.getToggleState())
        {
            g.setColour (k);
            g.fillPath (box);
        }
        else
        {
            g.setColour (k.withAlpha ((juce::uint8) 46));
            g.fillPath (box);
            g.setColour (k.withAlpha ((juce::uint8) 102));
            g.strokePath (box, juce::PathStrokeType (1.0f));
        }
        if (highlighted)
        {
            // Hover uses the text colour because the box is already painted in the on colour.
            g.setColour (textOn);
            g.strokePath (box, juce::PathStrokeType (2.0f));
        }
    }

    const auto text = button.getButtonText();
    if (text.isEmpty() || layout.label.isEmpty())
        return;
    g.setColour (textOn);
    // The floor of 0.1 keeps the font height above zero.
    g.setFont (makeFont ("SemiBold", juce::jmax (0.1f, layout.fontHeight)));
    g.drawFittedText (text, layout.label, juce::Justification::centredBottom, 1, 0.5f);
}

void VxCLAF_MacroButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
