/*
 * Paints one line of text whose area and font size follow the component's size, so nothing needs
 * laying out in advance.
 */
#include "gui/presets/VxMeessageWndw.h"

#include "gui/laf/VxCLAF_Base.h"

VxMeessageWndw::VxMeessageWndw (const juce::String& t, juce::Colour bg, juce::Colour tc)
    : text (t), background (bg), textColour (tc)
{
}

VxMeessageWndw::~VxMeessageWndw() = default;

void VxMeessageWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
    const int W = getWidth(), H = getHeight();
    const int v = (int) ((float) H * 0.25f), h = (int) ((float) W * 0.1f);
    // At 200 by 40 the margins are 20 and 10, which leaves 160 by 20 for the text.
    const juce::Rectangle<int> area (h, v, juce::jmax (0, W - 2 * h), juce::jmax (0, H - 2 * v));
    g.setColour (textColour);
    g.setFont (VxCLAF_Base::makeFont ("SemiBold", juce::jmax (0.1f, (float) area.getHeight() * 0.62f)));
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.5f);
}
