/*
 * Paints a switch that pairs a link icon with a word, both held as paths built in the constructor.
 * The background pass draws the body, then the text pass fills both paths in one shared colour.
 * The two area functions split the same content box, so their margin and link width must be
 * changed together.
 */
#include "gui/laf/VxCLAF_PhLinkButton.h"

#include "gui/laf/ModeIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"

VxCLAF_PhLinkButton::VxCLAF_PhLinkButton()
{
    // The word is turned into an outline once, in a 200 x 100 layout box; painting then treats it
    // like any other icon.
    createFittedTextPath (textIcon, "OSC1", "SemiBold", { 0.0f, 0.0f, 200.0f, 100.0f }, 0.5f,
                          juce::Justification::centred);
    linkIcon = ModeIconPaths::link();
}

VxCLAF_PhLinkButton::~VxCLAF_PhLinkButton() = default;

juce::Rectangle<float> VxCLAF_PhLinkButton::linkArea (float w, float h)
{
    const float m = 0.13f * h;
    const float contentW = juce::jmax (w - 2.0f * m, 0.0f), contentH = juce::jmax (h - 2.0f * m, 0.0f);
    return { m, m, juce::jmin (contentW, 1.1f * contentH), contentH };
}

juce::Rectangle<float> VxCLAF_PhLinkButton::textArea (float w, float h)
{
    // Repeats the split of linkArea. For 100 x 40 the margin is 5.2 and the content 89.6 x 29.6;
    // the link takes 32.56, leaving 57.04, of which the text gets the right 48.48. The other 15 %
    // is the gap. If the link uses up the width, the text area is zero wide.
    const float m = 0.13f * h;
    const float contentW = juce::jmax (w - 2.0f * m, 0.0f), contentH = juce::jmax (h - 2.0f * m, 0.0f);
    const float rest = contentW - juce::jmin (contentW, 1.1f * contentH);
    return { m + contentW - 0.85f * rest, m, 0.85f * rest, contentH };
}

void VxCLAF_PhLinkButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    // An amount of 0 leaves the colour unchanged, so both branches can call brighter
    // unconditionally.
    const float e = highlighted ? 0.5f : 0.0f;
    const auto r = VxButtonDrawing::clamped (0.5f, 0.5f, (float) button.getWidth() - 1.0f, (float) button.getHeight() - 1.0f);
    if (r.isEmpty())
        return;
    if (button.getToggleState())
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).brighter (e));
        g.fillRoundedRectangle (r, 2.0f);
    }
    else
    {
        g.setColour (button.findColour (juce::TextButton::textColourOffId).brighter (e));
        g.drawRoundedRectangle (r, 2.0f, 1.0f);
    }
}

void VxCLAF_PhLinkButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState());
    VxButtonDrawing::fillIcon (g, linkIcon, linkArea (w, h), colour);
    VxButtonDrawing::fillIcon (g, textIcon, textArea (w, h), colour);
}
