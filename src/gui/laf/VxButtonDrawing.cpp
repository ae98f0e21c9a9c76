#include "gui/laf/VxButtonDrawing.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/ControlIconPaths.h"

juce::Colour VxButtonDrawing::bodyColour (const juce::Button& b, bool on)
{
    return b.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
}

juce::Colour VxButtonDrawing::textColour (const juce::Button& b, bool on)
{
    return b.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
}

void VxButtonDrawing::fillIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area,
                                juce::Colour colour)
{
    const auto fitted = ControlIconPaths::fittedInto (icon, area);
    if (fitted.isEmpty())
        return;
    g.setColour (colour);
    g.fillPath (fitted);
}

juce::Font VxButtonDrawing::pointHeightFont (const juce::String& face, float pointHeight)
{
    return VxCLAF_Base::makeFont (face, 1.0f).withPointHeight (juce::jmax (0.01f, pointHeight));
}

void VxButtonDrawing::drawPointHeightText (juce::Graphics& g, const juce::String& text, const juce::String& face,
                                           float pointHeight, juce::Rectangle<int> area, juce::Colour colour)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    g.setFont (pointHeightFont (face, pointHeight));
    g.setColour (colour);
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

void VxButtonDrawing::drawPlainHeightText (juce::Graphics& g, const juce::String& text, const juce::String& face,
                                           float height, juce::Rectangle<int> area, juce::Colour colour)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    g.setFont (VxCLAF_Base::makeFont (face, juce::jmax (0.1f, height)));
    g.setColour (colour);
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

juce::Rectangle<float> VxButtonDrawing::clamped (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}
