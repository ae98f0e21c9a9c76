/*
 * Supplies the measurements and the painting of a juce::TabbedButtonBar. The bar asks for the
 * overlap and best width while it lays out its tabs, then has each tab and the line behind the
 * front tab drawn separately. Lengths are measured along the bar and depth across it, so one set
 * of rules serves horizontal and vertical bars.
 */
#include "gui/laf/VxCLAF_TabbedComp.h"

VxCLAF_TabbedComp::VxCLAF_TabbedComp() = default;

int VxCLAF_TabbedComp::getTabButtonSpaceAroundImage()
{
    return 0;
}

// JUCE subtracts the overlap when it places the next tab, so a negative value leaves a gap of one
// pixel.
int VxCLAF_TabbedComp::getTabButtonOverlap (int)
{
    return -1;
}

// The width means length along the bar. At depth 20, text 100 pixels long gives 100 - 2 = 98,
// while text 50 long falls back to the minimum of 4 * 20 = 80.
int VxCLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    const juce::Font font (1.2f * (float) tabDepth);
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText().trim()));
    int width = juce::jmax (textWidth + 2 * getTabButtonOverlap (tabDepth), 4 * tabDepth);

    // On a vertical bar the tab's length runs downwards, so the extra component adds its height
    // there.
    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    // Limiting comes last, so the extra component cannot push a tab past 30 depths (600 pixels at
    // depth 20).
    return juce::jlimit (2 * tabDepth, 30 * tabDepth, width);
}

void VxCLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                       bool isMouseDown)
{
    const auto area = button.getActiveArea();
    const auto bkg = button.getTabBackgroundColour();
    const bool front = button.isFrontTab();

    g.setColour (front ? bkg : bkg.brighter (0.08f));
    g.fillRect (area);

    // Black or white is chosen by the tab's brightness for contrast, then faded: 0.3 when
    // disabled, 0.8 at rest, full under the pointer or while pressed.
    auto textColour = bkg.getPerceivedBrightness() >= 0.5f ? juce::Colours::black : juce::Colours::white;
    if (! button.isEnabled())
        textColour = textColour.withMultipliedAlpha (0.3f);
    else if (! (isMouseOver || isMouseDown))
        textColour = textColour.withMultipliedAlpha (0.8f);

    // A colour set on the bar wins over one set on this look, and either replaces the computed
    // colour together with its fading.
    auto& bar = button.getTabbedButtonBar();
    const auto colourId = front ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId;
    if (bar.isColourSpecified (colourId))
        textColour = bar.findColour (colourId);
    else if (isColourSpecified (colourId))
        textColour = findColour (colourId);

    const auto orientation = bar.getOrientation();
    const bool sideways = orientation == juce::TabbedButtonBar::TabsAtLeft
                          || orientation == juce::TabbedButtonBar::TabsAtRight;
    // Text is laid out as if horizontal, so a sideways tab swaps its sides: an area 20 wide and
    // 100 high gives length 100 and depth 20.
    const auto textArea = button.getTextArea().toFloat();
    const float depth = sideways ? textArea.getWidth() : textArea.getHeight();
    const float length = sideways ? textArea.getHeight() : textArea.getWidth();

    auto font = makeFont ("Medium", 0.71f * depth);
    font.setUnderline (button.hasKeyboardFocus (false));

    // The transform carries a length by depth box at the origin onto the text area. Left tabs turn
    // a quarter anticlockwise from the bottom left corner and read upwards; right tabs turn
    // clockwise from the top right corner and read downwards.
    juce::AffineTransform t;
    if (orientation == juce::TabbedButtonBar::TabsAtLeft)
        t = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                .translated (textArea.getX(), textArea.getBottom());
    else if (orientation == juce::TabbedButtonBar::TabsAtRight)
        t = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                .translated (textArea.getRight(), textArea.getY());
    else
        t = juce::AffineTransform::translation (textArea.getX(), textArea.getY());

    // Restores the transform, colour and font on return, so the rotation does not leak into later
    // drawing.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (t);
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (button.getButtonText().trim(), juce::Rectangle<float> (0.0f, 0.0f, length, depth),
                juce::Justification::centred, false);
}

void VxCLAF_TabbedComp::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    switch (bar.getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtTop: g.fillRect (0, h - 1, w, 1); break;
        case juce::TabbedButtonBar::TabsAtBottom: g.fillRect (0, 0, w, 1); break;
        case juce::TabbedButtonBar::TabsAtRight: g.fillRect (0, 0, 1, h); break;
        case juce::TabbedButtonBar::TabsAtLeft: g.fillRect (w - 1, 0, 1, h); break;
        default: break;
    }
}
