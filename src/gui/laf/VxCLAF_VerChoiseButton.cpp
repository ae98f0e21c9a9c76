/*
 * Draws a toggle button as two stacked halves, the top one lit while the toggle is off and the
 * bottom one while it is on. The background pass paints everything, including the texts, so the
 * text pass is empty. Disabled buttons keep the two halves and their outlines, but both are unlit
 * and show dashes.
 */
#include "gui/laf/VxCLAF_VerChoiseButton.h"

#include "gui/laf/TwoChoiceDrawing.h"
#include "gui/laf/VxStyleProperties.h"

#include <tuple>

VxCLAF_VerChoiseButton::VxCLAF_VerChoiseButton() = default;
VxCLAF_VerChoiseButton::~VxCLAF_VerChoiseButton() = default;

void VxCLAF_VerChoiseButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                   bool highlighted, bool)
{
    using D = TwoChoiceDrawing;
    using P = VxStyleProperties;
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    const bool on = b.getToggleState();
    const bool enabled = b.isEnabled();
    g.fillAll (P::readColour (b, "bgcolor", "0xff202020"));

    // m is where the top half ends. At H = 44 it is 21, so the top spans 4 to 21 and the bottom 25
    // to 40. Below H = 6 the H - 4 term takes over, and the floor stops it going negative.
    const float m = juce::jmax (0.0f, juce::jmin (H - 4.0f, (H - 2.0f) * 0.5f));
    // A side inset of 3 per cent: W = 104 gives e = 3, so both halves start at 5 and are 94 wide.
    const float e = 0.03f * juce::jmax (0.0f, W - 4.0f);
    const auto top = D::rect (2.0f + e, 4.0f, W - 4.0f - 2.0f * e, m - 4.0f);
    const auto bottom = D::rect (2.0f + e, m + 4.0f, W - 4.0f - 2.0f * e, H - 8.0f - m);

    const auto off = b.findColour (juce::TextButton::buttonColourId);
    // When disabled, the selected half takes the off colour too, so the fill no longer shows the
    // choice.
    g.setColour (enabled ? b.findColour (juce::TextButton::buttonOnColourId) : off);
    g.fillRect (on ? bottom : top);
    g.setColour (off);
    g.fillRect (on ? top : bottom);

    g.setColour (P::readColour (b, "outlinecolor", "0xff202020"));
    D::outline (g, top, highlighted ? 2.0f : 1.0f);
    D::outline (g, bottom, highlighted ? 2.0f : 1.0f);

    const float f = (float) P::readNumber (b, "fontsize", 0.83);
    // The top half's height sets the font for both halves: 17 * 0.83 = 14.11 at H = 44. The 0.1
    // floor keeps the font height above zero when the half has no height.
    const auto font = makeFont ("Medium", juce::jmax (0.1f, juce::jmax (0.0f, m - 4.0f) * f));
    if (! enabled)
    {
        // The dashes, thinner than a pixel, sit on the pixel grid so they show their colour.
        for (const auto& [half, y, lit] : { std::make_tuple (top, 4, ! on), std::make_tuple (bottom, juce::roundToInt (m + 4.0f), on) })
        {
            const juce::Rectangle<int> r (juce::roundToInt (half.getX()), y, juce::roundToInt (half.getWidth()),
                                          juce::roundToInt (half.getHeight()));
            if (! r.isEmpty())
                fillFittedText (g, "----", font, r.toFloat(), juce::Justification::centred, 0.3f, D::textFor (b, lit), true);
        }
        return;
    }
    // Each text is coloured by whether its own half is lit, hence the opposite flags for "choice1"
    // and "choice2".
    g.setFont (font);
    g.setColour (D::textFor (b, ! on));
    D::drawText (g, D::choiceText (b, "choice1"), top, 4);
    g.setColour (D::textFor (b, on));
    D::drawText (g, D::choiceText (b, "choice2"), bottom, juce::roundToInt (m + 4.0f));
}

void VxCLAF_VerChoiseButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
