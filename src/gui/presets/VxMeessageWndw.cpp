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
    g.setColour (textColour);
    g.setFont (VxCLAF_Base::makeFont ("SemiBold", (float) getHeight() * 0.3f));
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
