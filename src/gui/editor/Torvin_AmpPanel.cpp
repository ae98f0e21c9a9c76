/*
 * Lays out a header strip over a set of pages and draws the rounded background behind both as a
 * pre-rendered image. A resize measures the primary display's scale, places the children and then
 * renders the image, so the scale is always settled before drawing uses it. A theme change
 * recolours the children and renders the image again at the last stored scale. Parameter binding
 * is passed on to the pages and the selector.
 */
#include "gui/editor/Torvin_AmpPanel.h"

#include <cmath>

Torvin_AmpPanel::Torvin_AmpPanel (juce::ValueTree tree) : pages (tree), macroTree (tree)
{
    panelColour = themeColour (1).getARGB();
    addAndMakeVisible (backgroundImage);
    backgroundImage.toBack();
    backgroundImage.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (pages);
    addAndMakeVisible (selector);

    // Added after the selector, whose bounds span the header, so the button lies in front and
    // receives the clicks where they overlap.
    addAndMakeVisible (menuButton);
    svgLook->styleMenuButton (menuButton, themeColour (4));
    menuButton.onClick = [this] { showInitialiseMenu (&menuButton); };
}

Torvin_AmpPanel::~Torvin_AmpPanel()
{
    menuButton.onClick = nullptr;
    menuButton.setLookAndFeel (nullptr);
}

void Torvin_AmpPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    pages.attachParameters (state);
    selector.attachToParameter (state, "synth_master_mastermathmacro");
}

void Torvin_AmpPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panelColour));
}

void Torvin_AmpPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    displayScale = display != nullptr ? (float) display->scale : 1.0f;
    // The scale is later used as a divisor, so a zero, negative or non-finite value falls back to
    // 1.
    if (! std::isfinite (displayScale) || displayScale <= 0.0f)
        displayScale = 1.0f;
    backgroundImage.setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, juce::jmax ((float) W * displayScale, 0.0f),
                                                            juce::jmax ((float) H * displayScale, 0.0f)));

    // A panel shorter than the header gives it all the height, and the page area then clamps to
    // zero instead of going negative.
    const int hdr = juce::jmin (H, headerHeight);
    pages.setBounds (2, hdr + 1, juce::jmax (W - 4, 0), juce::jmax (H - hdr - 2, 0));
    selector.setBounds (2, 2, juce::jmax (W - 4, 0), juce::jmax (hdr - 4, 0));

    const int h = juce::jmax (headerHeight, 0);
    const int t = (int) ((float) h * 0.18f);
    const int free = juce::jmax (h - 2 * t, 0);
    // With a header height of 10, t is 1, free is 8, bh is 7 and bw is 8, which puts the button at
    // x 3, y 1.
    const int bh = free - juce::jmin (free, 1);
    const int bw = (int) ((float) bh * 1.2f);
    menuButton.setBounds ((int) ((float) bw * 0.38f), t, bw, bh);

    updateBackgroundImage();
}

void Torvin_AmpPanel::updateBackgroundImage()
{
    const float s = displayScale;
    const float w = (float) getWidth() * s, h = (float) getHeight() * s;
    // At least one pixel each way, because a theme change can come before the panel has a size.
    juce::Image image (juce::Image::RGB, juce::jmax (juce::roundToInt (w), 1), juce::jmax (juce::roundToInt (h), 1), true);
    {
        juce::Graphics g (image);
        g.fillAll (themeColour (1));
        const auto corner = palette->getCornerRadius();
        g.setColour (themeColour (2));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
        juce::Path header;
        header.addRoundedRectangle (0.0f, 0.0f, w, juce::jmax ((float) headerHeight * s, 0.0f), corner, corner,
                                    true, true, false, false);
        g.setColour (themeColour (4));
        g.fillPath (header);
    }
    backgroundImage.setImage (image);
    // The image is in physical pixels: at scale 2 a 300-wide panel renders 600 pixels, shown at
    // half size.
    backgroundImage.setTransform (juce::AffineTransform::scale (1.0f / s));
}

void Torvin_AmpPanel::applyColourTheme()
{
    panelColour = themeColour (1).getARGB();
    pages.themeIndex = themeIndex;
    pages.applyColourTheme();
    selector.themeIndex = themeIndex;
    selector.applyColourTheme();
    VxCLAF_SvgButton::setMenuColours (menuButton, themeColour (4), themeColour (5));
    updateBackgroundImage();
    repaint();
}

void Torvin_AmpPanel::setValuePopupEnabled (bool on)
{
    pages.setValuePopupEnabled (on);
}

void Torvin_AmpPanel::initialiseParameters()
{
    auto& master = pages.masterPage;
    // Synchronous notification lets listeners on each control hear the change before this method
    // returns.
    master.volumeKnob.setValue (0.5, juce::sendNotificationSync);
    master.transpFinePanel.tuneBox.setValue (0.0, juce::sendNotificationSync);
    master.transpFinePanel.fineBox.setValue (0.0, juce::sendNotificationSync);
    master.voicePanel.modeBox.setSelectedItemIndex (0, juce::sendNotificationSync);
    master.voicePanel.voiceBox.setSelectedItemIndex (6, juce::sendNotificationSync);
}

void Torvin_AmpPanel::showPage (int page)
{
    // An index outside 0 to 2 hides and disables all three pages.
    for (auto [component, index] : { std::pair<juce::Component*, int> { &pages.masterPage, 0 }, { &pages.mathPage, 1 },
                                     { &pages.macroPage, 2 } })
    {
        component->setVisible (page == index);
        component->setEnabled (page == index);
    }
}
