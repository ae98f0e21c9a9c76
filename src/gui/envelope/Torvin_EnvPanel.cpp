/*
 * Stacks four envelope units under a header strip and passes theme, popup and reset requests on to
 * them. The constructor binds each unit to its parameters and ends with a first layout through
 * updateUnitVisibility(), which the page selector also calls on a change. The header is a rendered
 * image that depends on size, display scale and theme, so both resized() and applyColourTheme()
 * render it again.
 */
#include "gui/envelope/Torvin_EnvPanel.h"

#include "gui/toolkit/SectionTitleImage.h"

Torvin_EnvPanel::Torvin_EnvPanel (juce::AudioProcessorValueTreeState& state)
{
    panelColour = themeColour (1).getARGB();

    addAndMakeVisible (backgroundImage);
    backgroundImage.toBack();

    for (int i = 0; i < 4; ++i)
    {
        addAndMakeVisible (units[i]);
        units[i].attachParameters (state, i);
    }

    addAndMakeVisible (pageSelector);
    pageSelector.attachToParameter (state, "envdispmode");

    addAndMakeVisible (menuButton);
    menuButton.setButtonText ("Menu");
    svgButtonLook->styleMenuButton (menuButton, themeColour (4));
    menuButton.onClick = [this] { showInitialiseMenu (&menuButton); };

    updateUnitVisibility();
}

Torvin_EnvPanel::~Torvin_EnvPanel()
{
    menuButton.setLookAndFeel (nullptr);
}

void Torvin_EnvPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // Read before the two image steps that use it, so bounds and rendered pixels agree on the
    // scale.
    displayScale = SectionTitleImage::mainDisplayScale();
    SectionTitleImage::setBoundingBox (backgroundImage, W, H, displayScale);

    const int hdr = juce::jmin (H, headerHeight);
    const int areaW = juce::jmax (W - 8, 0);
    const int areaH = juce::jmax (H - hdr - 8, 0);
    // Four units and three gaps of 2 pixels are centred in the area. At a height of 600 with a
    // header of 10, areaH is 582 and u is 142; the units start at 18, 162, 306 and 450 and end at
    // 592.
    const int u = (int) ((float) areaH * 0.245f);
    const int y0 = hdr + 4 + (areaH - 4 * u - 6) / 2;
    for (int i = 0; i < 4; ++i)
        units[i].setBounds (4, y0 + i * (u + 2), areaW, u);

    // The menu sits in the header strip as in the filter section, so that
    // "Initialize" can be reached.
    const int mm = (int) ((float) headerHeight * 0.18f);
    // With a header of 10 the margin is 1, the button 7 high and 8 wide, at x 3.
    const int mh = juce::jmax (juce::jmax (juce::jmin (headerHeight, H) - 2 * mm, 0) - 1, 0);
    const int mw = (int) (1.2f * (float) mh);
    menuButton.setBounds ((int) ((float) mw * 0.38f), mm, mw, mh);

    updateBackgroundImage();
}

void Torvin_EnvPanel::updateBackgroundImage()
{
    SectionTitleImage::show (backgroundImage,
                             SectionTitleImage::render (getWidth(), getHeight(), headerHeight, displayScale, *palette, themeIndex, "ENVELOPE"),
                             displayScale);
}

void Torvin_EnvPanel::applyColourTheme()
{
    panelColour = themeColour (1).getARGB();
    VxCLAF_SvgButton::setMenuColours (menuButton, themeColour (4), themeColour (5));

    // The selector takes its own themeIndex in applyColourTheme(), so it has to be set first.
    pageSelector.themeIndex = themeIndex;
    pageSelector.applyColourTheme();
    for (auto& unit : units)
        unit.setColourTheme (themeIndex);

    updateBackgroundImage();
    repaint();
}

void Torvin_EnvPanel::setValuePopupEnabled (bool on)
{
    for (auto& unit : units)
        for (auto& knob : unit.knobs)
            knob.setValuePopupEnabled (on);
}

void Torvin_EnvPanel::initialiseParameters()
{
    for (auto& unit : units)
        unit.initialiseValues();
}

void Torvin_EnvPanel::updateUnitVisibility()
{
    // Every page value shows all four units in their fixed slots.
    for (auto& unit : units)
    {
        unit.resized();
        unit.setVisible (true);
    }
    resized();
}
