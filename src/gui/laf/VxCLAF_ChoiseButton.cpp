/*
 * Paints a two-way switch from the button's toggle state: off lights the left half, on the right.
 * The background pass does all the work, filling both halves first and then laying text or icons,
 * outlines and hover lines over them. The two icon shapes are built once in the constructor and
 * copied for each paint.
 */
#include "gui/laf/VxCLAF_ChoiseButton.h"

#include "gui/laf/TwoChoiceDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_ChoiseButton::VxCLAF_ChoiseButton()
{
    // Both icons are open lines in a 100-unit box, meant for stroking: the triangle has no base,
    // and the square is one step up and down.
    triangleIcon.startNewSubPath (0.0f, 100.0f);
    triangleIcon.lineTo (50.0f, 0.0f);
    triangleIcon.lineTo (100.0f, 100.0f);

    squareIcon.startNewSubPath (0.0f, 50.0f);
    squareIcon.lineTo (0.0f, 0.0f);
    squareIcon.lineTo (50.0f, 0.0f);
    squareIcon.lineTo (50.0f, 100.0f);
    squareIcon.lineTo (100.0f, 100.0f);
    squareIcon.lineTo (100.0f, 50.0f);
}

VxCLAF_ChoiseButton::~VxCLAF_ChoiseButton() = default;

void VxCLAF_ChoiseButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool)
{
    using D = TwoChoiceDrawing;
    using P = VxStyleProperties;
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    const bool on = b.getToggleState();
    g.fillAll (P::readColour (b, "bgcolor", "0xff202020"));

    // Each half is m wide less a 3 % margin at both ends. At W = 100, m is 49 and e 1.47, so the
    // left runs from 3.47 to 49.53 and the right from 52.47 to 96.53. Below W = 6 the W - 4 limit
    // takes over.
    const float m = juce::jmax (0.0f, juce::jmin (W - 4.0f, (W - 2.0f) * 0.5f));
    const float e = 0.03f * m;
    const auto left = D::rect (2.0f + e, 3.0f, m - 2.0f * e, H - 6.0f);
    const auto right = D::rect (2.0f + m + e, 3.0f, W - 4.0f - m - 2.0f * e, H - 6.0f);

    g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
    g.fillRect (on ? right : left);
    g.setColour (b.findColour (juce::TextButton::buttonColourId));
    g.fillRect (on ? left : right);

    const float f = (float) P::readNumber (b, "fontsize", 0.83);
    // The 0.1 floor keeps the font height positive when the button is 6 px high or less.
    g.setFont (makeFont ("SemiBold", juce::jmax (0.1f, juce::jmax (0.0f, H - 6.0f) * f)));
    const float lineWidth = (float) P::readNumber (b, "svglinewidth", 1.5);

    auto half = [&] (juce::Rectangle<float> area, const juce::String& text, const char* iconText,
                     const juce::Path& icon, bool lit) {
        g.setColour (D::textFor (b, lit));
        if (text == iconText)
        {
            const auto target = area.withSizeKeepingCentre (area.getWidth() * f, area.getHeight() * f);
            if (target.getWidth() > 0.0f && target.getHeight() > 0.0f)
            {
                // The transform changes a path in place, so it works on a copy. Stroking after
                // scaling keeps the line width independent of the icon size.
                juce::Path p (icon);
                p.applyTransform (p.getTransformToScaleToFit (target, true));
                g.strokePath (p, juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
            }
        }
        else
        {
            D::drawText (g, text, area, 3);
        }
    };
    half (left, D::choiceText (b, "choice1"), "tri", triangleIcon, ! on);
    half (right, D::choiceText (b, "choice2"), "rect", squareIcon, on);

    if (P::readFlag (b, "outlineflag") == 1)
    {
        g.setColour (P::readColour (b, "outlinecolor", "0xff202020"));
        D::outline (g, right, 1.0f);
        D::outline (g, left, 1.0f);
    }

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::textColourOnId));
        D::line (g, 1.0f, 1.0f, 1.0f, H - 1.0f, 1.5f);
        D::line (g, W - 1.0f, 1.0f, W - 1.0f, H - 1.0f, 1.5f);
    }
}

// Left empty because the background pass has already drawn both texts.
void VxCLAF_ChoiseButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
