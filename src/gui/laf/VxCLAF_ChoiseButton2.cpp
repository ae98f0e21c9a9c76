/*
 * Paints a two-way switch whose halves are rounded boxes, the left one lit while the toggle is off
 * and the right one while it is on. Geometry and font are set up first, then one lambda draws each
 * half with its text. Hover lines at both side edges come last.
 */
#include "gui/laf/VxCLAF_ChoiseButton2.h"

#include "gui/laf/TwoChoiceDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_ChoiseButton2::VxCLAF_ChoiseButton2() = default;
VxCLAF_ChoiseButton2::~VxCLAF_ChoiseButton2() = default;

void VxCLAF_ChoiseButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                 bool highlighted, bool)
{
    using D = TwoChoiceDrawing;
    using P = VxStyleProperties;
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    const bool on = b.getToggleState();
    g.fillAll (P::readColour (b, "bgcolor", "0xff202020"));

    const float Wp = W - 2.0f;
    const float m = juce::jmax (0.0f, juce::jmin (Wp - 4.0f, 0.465f * Wp));
    // The right half takes what is left if that is less than m: at Wp = 40, m is 18.6 but r is
    // 17.4.
    const float r = juce::jmax (0.0f, juce::jmin (m, Wp - 4.0f - m));
    const float e = 0.03f * m;
    const auto left = D::rect (3.0f + e, 2.0f, m - 2.0f * e, H - 4.0f);
    // Measured from the right edge, so the margins match when r equals m: at W = 102 the halves
    // span 4.4 to 48.1 and 53.9 to 97.6.
    const auto right = D::rect (Wp - 1.0f - r + e, 2.0f, r - 2.0f * e, H - 4.0f);

    const float f = (float) P::readNumber (b, "fontsize", 0.61);
    g.setFont (makeFont ("SemiBold", juce::jmax (0.1f, juce::jmax (0.0f, H - 4.0f) * f)));

    auto half = [&] (juce::Rectangle<float> area, const juce::String& text, bool lit) {
        // An empty half gets no box.
        if (! area.isEmpty())
        {
            if (lit)
            {
                g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
                g.fillRoundedRectangle (area, 2.0f);
            }
            else
            {
                g.setColour (b.findColour (juce::TextButton::buttonColourId));
                g.drawRoundedRectangle (area, 2.0f, 1.0f);
            }
        }
        g.setColour (D::textFor (b, lit));
        D::drawText (g, text, area, 2);
    };
    half (left, D::choiceText (b, "choice1"), ! on);
    half (right, D::choiceText (b, "choice2"), on);

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        D::line (g, 1.0f, 1.0f, 1.0f, H - 1.0f, 1.5f);
        D::line (g, W - 1.0f, 1.0f, W - 1.0f, H - 1.0f, 1.5f);
    }
}

// The texts belong to the background pass, so the usual caption is suppressed here.
void VxCLAF_ChoiseButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
