/*
 * Paints a two-way switch stacked vertically, the top half lit while the toggle is off and the
 * bottom half while it is on. Each half draws its box first and its text over it. The hover and
 * pressed flags are ignored, so the look changes with the toggle state alone.
 */
#include "gui/laf/VxCLAF_ChoiseButton3.h"

#include "gui/laf/TwoChoiceDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_ChoiseButton3::VxCLAF_ChoiseButton3() = default;
VxCLAF_ChoiseButton3::~VxCLAF_ChoiseButton3() = default;

void VxCLAF_ChoiseButton3::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    using D = TwoChoiceDrawing;
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    const bool on = b.getToggleState();
    // The halves meet at mid-height: with H = 100 they cover 7 to 50 and 50 to 93.
    const auto top = D::rect (3.0f, 0.07f * H, W - 6.0f, 0.43f * H);
    const auto bottom = D::rect (3.0f, 0.5f * H, W - 6.0f, 0.43f * H);
    const float f = (float) VxStyleProperties::readNumber (b, "fontsize", 0.82);

    auto half = [&] (juce::Rectangle<float> area, const juce::String& text, bool lit) {
        if (lit)
        {
            g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
            g.fillRect (area);
        }
        else
        {
            g.setColour (b.findColour (juce::TextButton::buttonColourId));
            D::outline (g, area, 1.0f);
        }
        drawFittedText (g, text, "Medium", area, f, D::textFor (b, lit), juce::Justification::centred);
    };
    half (top, D::choiceText (b, "choice1"), ! on);
    half (bottom, D::choiceText (b, "choice2"), on);
}

void VxCLAF_ChoiseButton3::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
