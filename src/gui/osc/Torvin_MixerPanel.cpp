/*
 * Shows a level knob and a pan knob for each mixer row beneath a title band with a menu button.
 * Four tables indexed by row supply parameter ids, captions and default levels, so one loop index
 * ties a row's data to its knobs. Frame, band and title text are not painted live:
 * renderBackground draws them into an image, and both resized and applyColourTheme must call it to
 * keep that image current.
 */
#include "gui/osc/Torvin_MixerPanel.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxStyleProperties.h"

#include <cmath>

namespace
{
int tr (float v) { return (int) v; }
int nn (int v) { return juce::jmax (0, v); }

// The four tables share one row order, and numRows must not exceed their length. Inserting or
// moving a row means changing them together.
const char* const levelIds[] = { "synth_mixer_osc1", "synth_mixer_osc2", "synth_mixer_osc3", "synth_mixer_noise" };
const char* const panIds[] = { "synth_mixer_osc1pan", "synth_mixer_osc2pan", "synth_mixer_osc3pan", "synth_mixer_noisepan" };
const char* const captions[] = { "Osc1", "Osc2", "Osc3/Sub", "Noise" };
// On initialising, only the first row is at full level; the others start silent.
const float levelDefaults[] = { 1.0f, 0.0f, 0.0f, 0.0f };
} // namespace

Torvin_MixerPanel::Torvin_MixerPanel()
{
    setOpaque (true);
    addAndMakeVisible (backgroundImage);
    // The image covers the panel, so it lets mouse clicks pass through.
    backgroundImage.setInterceptsMouseClicks (false, false);
    for (int i = 0; i < numRows; ++i)
    {
        auto& level = levels[i];
        addAndMakeVisible (level);
        level.setCaption (captions[i]);
        // The third caption is the longest and gets a smaller font.
        level.setCaptionFontSize (i == 2 ? 1.15 : 1.3);
        level.setTooltip ("Controls the volume level of the oscillator");
        themeKnob (level, 16);

        auto& pan = pans[i];
        addAndMakeVisible (pan);
        pan.setCaption ("Pan");
        pan.setCaptionFontSize (1.3);
        pan.setTooltip ("Controls the pan position of the oscillator");
        pan.setCentreRange (0.0, 0.02);
        pan.mainKnob.getProperties().set ("iscenter", 1);
        themeKnob (pan, 15);
    }

    addAndMakeVisible (menuButton);
    menuButton.setButtonText ("Menu");
    menuButton.setLookAndFeel (&menuLook.get());
    menuButton.setTooltip ("Menu: ");
    menuButton.getProperties().set ("svgname", "menu");
    VxStyleProperties::writeNumber (menuButton, "scale", 0.8);
    menuButton.onClick = [this] { showInitialiseMenu (&menuButton); };
    applyColourTheme();
}

Torvin_MixerPanel::~Torvin_MixerPanel()
{
    // The callback captures this, so it is dropped before the panel's members go.
    menuButton.onClick = nullptr;
    menuButton.setLookAndFeel (nullptr);
}

juce::String Torvin_MixerPanel::levelText (double v)
{
    // Rounds down to a whole percentage, so 0.759 shows 75 and 100 appears only at full level.
    return juce::String ((long long) std::floor (100.0 * v));
}

// Shows a position from 0 to 1 as a side and a number. Position 0 gives 65 - 1, so L: 64; position
// 1 gives 63 + 1, so R: 64; 0.75 gives 32.5, cut to R: 32. Only exactly 0.5 shows C.
juce::String Torvin_MixerPanel::panText (double v)
{
    if (v == 0.5)
        return "C";
    if (v < 0.5)
        return "L: " + juce::String (65 - (long long) (126.0 * v + 1.0));
    return "R: " + juce::String ((long long) (63.0 * (2.0 * v - 1.0) + 1.0));
}

void Torvin_MixerPanel::themeKnob (VxModulatableKnob& knob, int thumbRole)
{
    knob.setOutlineColour (themeColour (26));
    knob.setBackgroundColour (themeColour (2));
    knob.setTextColour (themeColour (17));
    knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (18));
    knob.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (thumbRole));
}

void Torvin_MixerPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numRows; ++i)
    {
        levels[i].attachToParameters (state, levelIds[i]);
        // Assigned after attaching, because JUCE's slider attachments install a text function of
        // their own that would replace an earlier one. The lambda captures nothing, so it does not
        // depend on the panel's lifetime.
        levels[i].mainKnob.textFromValueFunction = [] (double v) { return levelText (v); };
    }
    for (int i = 0; i < numRows; ++i)
    {
        pans[i].attachToParameters (state, panIds[i]);
        pans[i].mainKnob.textFromValueFunction = [] (double v) { return panText (v); };
    }
}

void Torvin_MixerPanel::initialiseParameters()
{
    for (int i = 0; i < numRows; ++i)
    {
        levels[i].initialise (levelDefaults[i]);
        pans[i].initialise (0.5f);
    }
}

void Torvin_MixerPanel::setValuePopupEnabled (bool on)
{
    for (int i = 0; i < numRows; ++i)
    {
        levels[i].setValuePopupEnabled (on);
        pans[i].setValuePopupEnabled (on);
    }
}

void Torvin_MixerPanel::applyColourTheme()
{
    menuButton.setColour (juce::TextButton::buttonOnColourId, themeColour (4));
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (4));
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (5));
    menuButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    for (int i = 0; i < numRows; ++i)
    {
        themeKnob (levels[i], 16);
        themeKnob (pans[i], 15);
    }
    // The colours are baked into the image, so a repaint alone would still show the old theme.
    renderBackground();
    repaint();
}

void Torvin_MixerPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // With no primary display the previous scale is kept.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayScale = (float) display->scale;
    const int Tt = juce::jmin (titleHeight, H);
    const int c = tr (0.5f * (float) nn (W - 8));
    const int m = juce::jmax (1, tr (0.05f * (float) c));
    const int kw = nn (c - 2 * m);
    const int Hc = nn (H - Tt - 8);
    const int kh = tr (0.23f * (float) Hc);
    const int g = tr (0.015f * (float) Hc);
    // Centres the four rows and three gaps in the space below the title. For Hc = 410, rows of 94
    // and gaps of 6 use 394, and half of the remaining 16 goes above the first row.
    const int y0 = Tt + 4 + (Hc - 4 * kh - 3 * g) / 2;
    for (int i = 0; i < numRows; ++i)
    {
        levels[i].setBounds (4 + m, y0 + i * (kh + g), kw, kh);
        pans[i].setBounds (c + 4 + m, y0 + i * (kh + g), kw, kh);
    }
    const int a = tr (0.18f * (float) nn (titleHeight));
    const int hb = nn (titleHeight - 2 * a - 1);
    const int wb = tr (1.2f * (float) hb);
    menuButton.setBounds (tr (0.38f * (float) wb), a, wb, hb);
    renderBackground();
}

// Draws at physical pixel size and scales back down, which keeps edges and text sharp on dense
// displays. At a scale of 1.5, a width of 200 gives a 300 pixel image shown at two thirds. A scale
// that is not positive counts as 1, which also protects the division below.
void Torvin_MixerPanel::renderBackground()
{
    const float s = displayScale > 0.0f ? displayScale : 1.0f;
    const float W = (float) getWidth() * s, H = (float) getHeight() * s;
    // At least one pixel each way, since the constructor gets here through applyColourTheme before
    // the panel has a size.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (W)), juce::jmax (1, juce::roundToInt (H)), true);
    {
        // The inner scope ends the Graphics object, finishing the drawing before the image is
        // handed over.
        juce::Graphics g (image);
        g.fillAll (themeColour (1));
        const float r = palette->getCornerRadius();
        g.setColour (themeColour (2));
        g.fillRoundedRectangle (0.0f, 0.0f, W, H, r);
        const float band = juce::jmax (0.0f, (float) titleHeight * s);
        juce::Path title;
        // Rounds only the top corners, so the band follows the frame above and meets the body with
        // a straight edge.
        title.addRoundedRectangle (0.0f, 0.0f, W, band, r, r, true, true, false, false);
        g.setColour (themeColour (4));
        g.fillPath (title);
        if (band > 0.0f && W > 0.0f)
            VxCLAF_Base::drawFittedText (g, "MIXER", "SemiBold", juce::Rectangle<float> (0.0f, 0.0f, W, band).toNearestInt().toFloat(),
                                         0.6f, themeColour (7), juce::Justification::centred);
    }
    backgroundImage.setImage (image);
    backgroundImage.setTransform (juce::AffineTransform::scale (1.0f / s));
    backgroundImage.toBack();
}
