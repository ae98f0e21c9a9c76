/*
 * Paints a two-way switch from the button's toggle state: off marks the left half as chosen, on
 * the right half. The background goes first because it covers the whole button, then the halves,
 * the hover outline and the texts.
 */
#include "gui/laf/FixedChoicePair.h"

#include "gui/laf/TwoChoiceDrawing.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxStyleProperties.h"

void FixedChoicePair::draw (juce::Graphics& g, juce::Button& b, bool highlighted, const juce::String& face, float k,
                            const juce::String& leftText, const juce::String& rightText)
{
    using D = TwoChoiceDrawing;
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    const bool on = b.getToggleState();
    g.fillAll (VxStyleProperties::readColour (b, "bgcolor", "0xff202020"));

    // For W = 200, m is 100 and e is 6, so the halves span 6..94 and 106..194.
    const float m = W * 0.5f, e = 0.06f * m;
    const auto left = D::rect (e, 1.0f, m - 2.0f * e, H - 2.0f);
    const auto right = D::rect (m + e, 1.0f, W - m - 2.0f * e, H - 2.0f);
    g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
    g.fillRect (on ? right : left);
    g.setColour (b.findColour (juce::TextButton::buttonColourId));
    g.fillRect (on ? left : right);

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        D::outline (g, { 0.0f, 0.0f, W, H }, 1.0f);
    }

    // The lower limit keeps the font height positive when the button is 2 pixels high or less.
    g.setFont (VxCLAF_Base::makeFont (face, juce::jmax (0.1f, (H - 2.0f) * k)));
    g.setColour (D::textFor (b, ! on));
    D::drawText (g, leftText, left, 1);
    g.setColour (D::textFor (b, on));
    D::drawText (g, rightText, right, 1);
}
