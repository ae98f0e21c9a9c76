/*
 * Edits a formant unit and displays the vowel that its model reports. While the panel is shown,
 * timer 0 polls the model through takeVowel; a new vowel is clamped, kept in currentVowel and
 * drawn by the next paint. The caller has to start and stop this polling through pollWhileShown.
 * The four boxes are registered with the base class, but charSelector is not, so attaching,
 * theming, resetting, loading and enabling each pass on to it separately.
 */
#include "gui/fxrack/VxRackFx_FormantPanel.h"

#include <cmath>

#include "engine/fx/models/FxFormantData.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
double finiteOr0 (double x)
{
    // Casting NaN or infinity to int is undefined in C++, so the text functions pass their value
    // through here first.
    return std::isfinite (x) ? x : 0.0;
}
} // namespace

VxRackFx_FormantPanel::VxRackFx_FormantPanel (FxFormantData* modelIn)
    : VxRackFx_UnitPanel (modelIn, "Formant", "fx_formant_", 0.768889), formant (modelIn)
{
    VxRackFx_PanelHelpers::addStyledNumbBox (*this, vowelBox, "Sets the vowel", false);
    VxRackFx_PanelHelpers::addStyledNumbBox (*this, smoothBox, "Sets the smoothness of vowel change", false);
    VxRackFx_PanelHelpers::addStyledNumbBox (*this, dryWetBox, "Adjusts the dry/wet balance", true);
    VxRackFx_PanelHelpers::addStyledNumbBox (*this, gainBox, "Sets the output gain", false);
    VxStyleProperties::writeFlag (gainBox.mainKnob, "bipolar", true);
    addAndMakeVisible (charSelector);

    registerNumbBox (vowelBox, "fx_formant_vowel", vowelToText, false, 0.0f);
    registerNumbBox (smoothBox, "fx_formant_smth", floorPercentToText, false, 0.5f);
    registerNumbBox (dryWetBox, "fx_formant_dw", VxRackFx_PanelHelpers::dryWetToText, false, 1.0f);
    registerNumbBox (gainBox, "fx_formant_gain", gainToText, false, 0.0f);
}

void VxRackFx_FormantPanel::pollWhileShown (bool shown)
{
    if (! shown)
    {
        stopTimer (0);
        return;
    }
    // Polls once straight away so the vowel is current when the panel appears, then every 50 ms.
    timerCallback (0);
    startTimer (0, 50);
}

VxRackFx_FormantPanel::~VxRackFx_FormantPanel()
{
    stopTimer (0);
}

void VxRackFx_FormantPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    charSelector.attachToParameter (state, "fx_formant_char");
    VxRackFx_UnitPanel::attachParameters (state);
}

juce::String VxRackFx_FormantPanel::vowelName (int index)
{
    static const char* const names[] = { "A", "E", "I", "O", "U" };
    return names[juce::jlimit (0, 4, index)];
}

juce::String VxRackFx_FormantPanel::vowelToText (double x)
{
    // The factor 4.99 keeps x = 1 on index 4, while 0.5 gives 2.495 and so I. The clamp bounds the
    // cast, and vowelName limits an index that is still out of range, so x = 2 also ends at U.
    return vowelName ((int) (4.99 * juce::jlimit (-1.0, 2.0, finiteOr0 (x))));
}

juce::String VxRackFx_FormantPanel::floorPercentToText (double x)
{
    return juce::String ((int) std::floor (100.0 * finiteOr0 (x))) + " %";
}

juce::String VxRackFx_FormantPanel::gainToText (double x)
{
    // Cuts to tenths of a dB: 0.255 gives 30.6, then 30, shown as 3 dB; x = 1 is 12 dB.
    return juce::String (std::floor (120.0 * finiteOr0 (x)) * 0.1) + " dB";
}

void VxRackFx_FormantPanel::timerCallback (int timerId)
{
    // Other timer ids end here and are not passed on to the base class.
    if (timerId != 0 || formant == nullptr)
        return;
    int32_t vowel = 0;
    if (formant->takeVowel (vowel))
    {
        currentVowel = juce::jlimit (0, 4, (int) vowel);
        repaint();
    }
}

void VxRackFx_FormantPanel::layoutBody()
{
    bodyShape.clear();
    // vowelArea keeps its last bounds when minimised, so paint has to test the button as well.
    if (minimiseButton.getToggleState())
        return;
    const auto B = bodyArea.toNearestInt();
    const int bw = B.getWidth(), bh = B.getHeight();
    const int mv = juce::jlimit (2, 10, (int) (0.022 * bh)), mh = juce::jlimit (2, 10, (int) (0.031 * bw));
    const int W1 = juce::jmax (bw - 2 * mh, 0), H1 = juce::jmax (bh - 2 * mv, 0);
    const int X0 = B.getX() + mh + juce::jmin (1, W1), W2 = W1 - juce::jmin (1, W1), Y0 = B.getY() + mv;
    // The lower 70 percent becomes the plate for the four boxes; the strip above holds the
    // selector in its left quarter and the vowel display beside it.
    const int HT = juce::jmin ((int) (0.7 * H1), H1), HB = H1 - HT;
    const int c = juce::jmin ((int) (0.027 * HT), HT);
    const int YL = Y0 + HB + c, HT1 = HT - c;
    const int HT2 = HT1 - juce::jmin ((int) (0.007 * HT1), HT1);

    const int X1 = X0 + juce::jmin (1, W2), W3 = W2 - juce::jmin (1, W2), HB1 = HB - juce::jmin (1, HB);
    const int Ws = juce::jmin ((int) (0.25 * W3), W3);
    charSelector.setBounds (X1, Y0, Ws - juce::jmin (juce::jmax ((int) (0.09 * Ws), 1), Ws), HB1);
    const float wr = (float) (W3 - Ws), d = 0.05f * wr, w1 = wr - d;
    vowelArea = { (float) (X1 + Ws) + d, (float) Y0, w1 - 0.02f * w1, (float) HB1 };

    bodyShape.addRoundedRectangle ((float) X0 + 1.0f, (float) YL + 1.0f, (float) juce::jmax (W2 - 2, 0),
                                   (float) juce::jmax (HT2 - 2, 0), 2.0f);

    const int q = (int) (0.055 * HT2);
    const int H2 = juce::jmax (HT2 - 2 * q, 0);
    const int r1 = juce::jmin ((int) (0.5 * H2), H2);
    const int rest = H2 - r1;
    const int g = juce::jmax ((int) (0.05 * rest), 1);
    const int hb = rest - juce::jmin (g, rest);
    const int g1 = juce::jmin (g, r1);
    const int wb = juce::jmax ((int) (0.43 * W2), 0);
    // A third of the spare width makes the gap about equal to the two margins: W2 = 215 gives
    // boxes of 92, a gap of 10 and a left margin of 10.
    const int gx = (int) (0.333333 * (W2 - 2 * wb));
    const int x1 = X0 + (W2 - 2 * wb - gx) / 2, x2 = x1 + wb + gx;
    const int ya = YL + q;
    // With H2 = 117, r1 is 58, g is 2 and hb is 57, so the second row starts 61 pixels below ya,
    // four below the end of the first.
    const int yb = ya + (r1 - g1) / 2 + H2 + g1 - hb / 2 - r1;
    vowelBox.setBounds (x1, ya, wb, hb);
    smoothBox.setBounds (x2, ya, wb, hb);
    gainBox.setBounds (x1, yb, wb, hb);
    dryWetBox.setBounds (x2, yb, wb, hb);
}

void VxRackFx_FormantPanel::paint (juce::Graphics& g)
{
    paintBackground (g);
    if (! bodyShape.isEmpty())
    {
        g.setColour (themeColour (44));
        g.fillPath (bodyShape);
    }
    if (! minimiseButton.getToggleState() && ! vowelArea.isEmpty())
    {
        const auto r = themeColour (51);
        g.setColour (GuiColourPalette::towardsWhite (r, 0.952381));
        g.fillRoundedRectangle (vowelArea, 4.0f);
        // When disabled or powered off, the display keeps its plate but shows neither letter nor
        // outline.
        if (isEnabled() && powerButton.getToggleState())
        {
            const auto t = themeColour (31);
            g.setColour (juce::Colour ((juce::uint8) (t.getRed() * 0.7407407f), (juce::uint8) (t.getGreen() * 0.7407407f),
                                       (juce::uint8) (t.getBlue() * 0.7407407f), t.getAlpha()));
            g.setFont (VxCLAF_Base::makeFont ("Medium", 0.75f * vowelArea.getHeight()));
            g.drawFittedText (vowelName (currentVowel), vowelArea.toNearestInt(), juce::Justification::centred, 1, 0.5f);
            g.setColour (juce::Colour (0xff000000));
            g.drawRoundedRectangle (vowelArea, 4.0f, 1.0f);
        }
    }
    paintDragHighlight (g);
}

void VxRackFx_FormantPanel::applyColourTheme()
{
    VxRackFx_UnitPanel::applyColourTheme();
    charSelector.setColourTheme (themeIndex);
}

void VxRackFx_FormantPanel::initialiseUnit()
{
    VxRackFx_UnitPanel::initialiseUnit();
    charSelector.selectValue (0.0f);
}

void VxRackFx_FormantPanel::loadUnitState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;
    VxRackFx_UnitPanel::loadUnitState (state);
    // A missing or non-finite property selects 0, so the selector does not hold on to the value
    // from the previous state.
    const double v = state.getProperty ("fx_formant_char").toString().getDoubleValue();
    charSelector.selectValue (std::isfinite (v) ? (float) v : 0.0f);
}

void VxRackFx_FormantPanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    charSelector.setEnabled (on);
    // What paint draws in the vowel display depends on the enabled state and the power button, so
    // it has to be redrawn here.
    repaint();
}
