/*
 * Builds, themes, restores and lays out the reverb's controls and turns their values into text.
 * The eight number boxes are registered with the base panel, which gets the first turn when
 * attaching, resetting and loading. Decay is different: it is a plain slider whose two modulation
 * slots live in a separate pair, so the overrides here attach, reset, restore, enable and colour
 * that pair themselves. Slider, pair and saved state are tied together by one parameter id.
 */
#include "gui/fxrack/VxRackFx_ReverbPanel.h"
#include "gui/laf/GuiColourPalette.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_DelayPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"
#include "params/ParameterIds.h"

using Helpers = VxRackFx_PanelHelpers;

namespace
{
// Used ahead of the floor and int conversions below, because converting NaN or infinity to int is
// undefined.
double finiteOr0 (double v)
{
    return std::isfinite (v) ? v : 0.0;
}

// Darkens by truncating each colour channel and keeps alpha: 200 at 0.7692308 becomes 153. The
// factor must stay within 0 to 1, or a channel could leave the 8-bit range.
juce::Colour scaled (juce::Colour c, double f)
{
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) (int) ((double) v * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// The knob, the modulation pair and the saved keys derived from this id must agree, or decay and
// its modulation come apart.
const juce::String decayId ("fx_reverb_dec");
} // namespace

VxRackFx_ReverbPanel::VxRackFx_ReverbPanel (FxDataModelBase* modelIn)
    : VxRackFx_UnitPanel (modelIn, "Reverb", "fx_reverb_", 1.31111)
{
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
    };
    // The pointer comparison makes the mix box the one bipolar box in this list.
    for (const auto& b : { Box { &preDelayBox, "Sets the pre delay time" }, Box { &dampBox, "Sets the high damp factor" },
                           Box { &gainBox, "Sets the gain level" },
                           Box { &highPassBox, "Sets the cutoff frequency of the feedback highpass filter" },
                           Box { &lowPassBox, "Sets the cutoff frequency of the feedback lowpass filter" },
                           Box { &mixBox, "Sets the mix level" }, Box { &rateBox, "Sets the modulation speed" },
                           Box { &depthBox, "Sets the modulation depth" } })
        Helpers::addStyledNumbBox (*this, *b.box, b.tooltip, b.box == &mixBox);
    mixBox.addExpCurveButton();

    addAndMakeVisible (decaySlider);
    decaySlider.setTooltip ("Sets the decay time");
    decaySlider.setLookAndFeel (&sliderLook.get());
    decaySlider.setSliderStyle (juce::Slider::LinearHorizontal);
    decaySlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    decaySlider.setRotaryParameters (1.05f * juce::MathConstants<float>::pi, 2.95f * juce::MathConstants<float>::pi, true);
    // Holding Ctrl or Alt during a drag swaps between normal and velocity-based movement.
    decaySlider.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true,
                                           (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier
                                                                        | juce::ModifierKeys::altModifier));

    addAndMakeVisible (caption);
    caption.setText ("Decay", juce::dontSendNotification);
    caption.setLookAndFeel (&labelLook.get());
    caption.getProperties().set ("fontsize", 0.99);
    caption.getProperties().set ("fontface", "SemiBold");
    caption.setEditable (false);
    caption.setJustificationType (juce::Justification::centredLeft);
    caption.setTooltip ("Sets the decay time");
    caption.setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));

    addAndMakeVisible (decayPair);
    for (auto& slot : decayPair.slots)
        VxStyleProperties::writeNumber (slot.amountKnob, "fontsize", 1.5);

    // The last argument is the value the box starts from; mix at 0.25 therefore reads "75 / 25".
    registerNumbBox (preDelayBox, "fx_reverb_pre", preDelayToText, false, 0.0f);
    registerNumbBox (dampBox, "fx_reverb_damp", hundredthsToText, false, 0.5f);
    registerNumbBox (rateBox, "fx_reverb_rate", modRateToText, false, 0.1f);
    registerNumbBox (depthBox, "fx_reverb_dep", [] (double v) { return hundredthsToText (v) + " %"; }, false, 0.1f);
    registerNumbBox (gainBox, "fx_reverb_gain", gainToText, false, 0.0f);
    registerNumbBox (highPassBox, "fx_reverb_hp", highPassToText, false, 0.0f);
    registerNumbBox (lowPassBox, "fx_reverb_lp", lowPassToText, false, 1.0f);
    registerNumbBox (mixBox, "fx_reverb_mix", Helpers::dryWetToText, false, 0.25f);
    registerKnob (decaySlider, decayId, {}, 0.5f, 0.5f);
    // Needs the controls set up above. Inside the constructor this call resolves to this class's
    // version, even if a subclass overrides it.
    applyColourTheme();
}

// The caption must drop its look here: labelLook is declared after it and is therefore destroyed
// before it.
VxRackFx_ReverbPanel::~VxRackFx_ReverbPanel()
{
    releaseControls();
    caption.setLookAndFeel (nullptr);
}

void VxRackFx_ReverbPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    decaySlider.setParameterId (decayId);
    decayPair.attachToParameters (state, decayId);
}

// Floors where percentToText rounds, so 0.999 shows 99 and not 100.
juce::String VxRackFx_ReverbPanel::hundredthsToText (double v)
{
    return juce::String ((int) std::floor (100.0 * finiteOr0 (v)));
}

// Cuts to hundredths of a millisecond: a curve value of 0.1 gives 5005.1, floored to 5005 and
// shown as 50.05 ms.
juce::String VxRackFx_ReverbPanel::preDelayToText (double v)
{
    const double c = VxRackFx_DelayPanel::exp20Curve (finiteOr0 (v));
    return juce::String (std::floor (0.50051 * c * 100000.0) * 0.01) + " ms";
}

// The offset keeps the text at 0.08 Hz when the curve gives 0; a curve value of 0.5 gives 4.045,
// cut to 4.04 Hz.
juce::String VxRackFx_ReverbPanel::modRateToText (double v)
{
    const double x = 7.93 * VxRackFx_DelayPanel::exp20Curve (finiteOr0 (v)) + 0.08;
    return juce::String (std::floor (100.0 * x) * 0.01) + " Hz";
}

// Full scale is 12 dB, so 0.5 reads as 6 dB, in steps of a hundredth.
juce::String VxRackFx_ReverbPanel::gainToText (double v)
{
    return juce::String (std::floor (1200.0 * finiteOr0 (v)) * 0.01) + " dB";
}

juce::String VxRackFx_ReverbPanel::highPassToText (double v)
{
    return VxRackFx_DelayPanel::sweepToText (v, 20.0, 1300.0);
}

juce::String VxRackFx_ReverbPanel::lowPassToText (double v)
{
    return VxRackFx_DelayPanel::sweepToText (v, 300.0, 19901.0);
}

// Themes 4, 7 and 8 get dark text; theme 6 and unlisted numbers fall back to the light grey the
// constructor also uses.
juce::Colour VxRackFx_ReverbPanel::captionColourFor (int theme)
{
    switch (theme)
    {
        case 1: case 2: case 3: return juce::Colour (0xffb5b5b5);
        case 4: return juce::Colour (0xff252525);
        case 5: return juce::Colour (0xffb0b0b0);
        case 7: case 8: return juce::Colour (0xff303030);
        default: return juce::Colour (0xffdddddd);
    }
}

// Themes 1 to 3 and the default start from role 54, the others from role 43. Those using scaled
// get a darker outline: in theme 4 a channel of 100 becomes 74.
juce::Colour VxRackFx_ReverbPanel::pairOutlineFor (int theme) const
{
    switch (theme)
    {
        case 1: case 2: case 3: return GuiColourPalette::towardsWhite (themeColour (54), 0.8333333);
        case 4: return scaled (themeColour (43), 0.7407407);
        case 5: case 6: case 7: case 8: case 12: case 15: return scaled (themeColour (43), 0.7692308);
        case 11: return GuiColourPalette::towardsWhite (themeColour (43), 0.7692308);
        case 13: case 14: case 16: return scaled (themeColour (43), 0.8333333);
        default: return GuiColourPalette::towardsWhite (themeColour (54), 0.952381);
    }
}

void VxRackFx_ReverbPanel::applyColourTheme()
{
    decaySlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    decaySlider.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (51));
    decaySlider.setColour (juce::Slider::thumbColourId, themeColour (31));
    decaySlider.setColour (juce::Slider::trackColourId, themeColour (31));
    decaySlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff101010));
    decaySlider.setColour (juce::Slider::textBoxHighlightColourId, themeColour (31));
    decaySlider.setColour (juce::Slider::backgroundColourId, themeColour (43));
    caption.setColour (juce::Label::backgroundColourId, themeColour (43));
    caption.setColour (juce::Label::textColourId, captionColourFor (themeIndex));
    decayPair.setBackgroundColour (themeColour (43));
    decayPair.setOutlineColour (pairOutlineFor (themeIndex));
    // The base class runs last, after the controls this class colours itself.
    VxRackFx_UnitPanel::applyColourTheme();
}

void VxRackFx_ReverbPanel::initialiseUnit()
{
    VxRackFx_UnitPanel::initialiseUnit();
    // These slots belong to the decay pair, not to a number box, so they are cleared separately
    // after the base reset.
    for (auto& slot : decayPair.slots)
    {
        slot.setDepth (0.0);
        slot.setSource (0.0);
    }
}

// An invalid tree changes nothing. In a valid one, a missing or non-finite slot value counts as 0,
// so modulation from an earlier state does not linger.
void VxRackFx_ReverbPanel::loadUnitState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;
    VxRackFx_UnitPanel::loadUnitState (state);
    auto number = [&state] (const juce::String& key)
    {
        const double v = state.hasProperty (key) ? state.getProperty (key).toString().getDoubleValue() : 0.0;
        return std::isfinite (v) ? v : 0.0;
    };
    for (int n = 1; n <= 2; ++n)
    {
        // Parameter ids count the slots from 1, the array from 0.
        auto& slot = decayPair.slots[n - 1];
        slot.setDepth (number (ParameterIds::modDepth (decayId, n)));
        slot.setSource (number (ParameterIds::modSource (decayId, n)));
        slot.updateSourceDisplay();
    }
}

void VxRackFx_ReverbPanel::setUnitEnabled (bool on)
{
    decayPair.setEnabled (on);
    VxRackFx_UnitPanel::setUnitEnabled (on);
}

// Splits the body into a decay strip above and a framed block of two rows of four boxes below.
// Sizes are truncated to whole pixels and held at 0 or more, so a tiny body gives empty bounds,
// not negative ones. The comments below trace a body of 300 by 200 at the origin.
void VxRackFx_ReverbPanel::layoutBody()
{
    // Cleared before the early return, so a minimised unit keeps no old frame.
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto b = bodyArea.toNearestInt();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const int mv = juce::jlimit (2, 10, (int) (0.022 * h)), mh = juce::jlimit (2, 10, (int) (0.018 * w));
    const int inner = juce::jmax (0, w - 2 * mh);
    const int x1 = x + mh + juce::jmin (1, inner), y1 = y + mv;
    const int W = inner - juce::jmin (1, inner), H = juce::jmax (0, h - 2 * mv);
    // With margins of 4 and 5, W is 289 and H is 192; the lower block takes 138 and the decay
    // strip keeps 54.
    const int Hl = juce::jmin (H, (int) (0.72 * H)), Hu = H - Hl;
    const int g = juce::jmin (Hl, juce::jlimit (2, 8, (int) (0.03 * Hl)));
    const int yl = y1 + Hu + g, Hc = Hl - g;
    bodyShape.addRoundedRectangle ((float) x1 + 1.0f, (float) yl + 1.0f, (float) juce::jmax (0, W - 2),
                                   (float) juce::jmax (0, Hc - 2), 2.0f);

    const int mg = (int) (0.05 * Hc);
    const int Hc2 = juce::jmax (0, Hc - 2 * mg);
    const int K = juce::jmin (Hc2, (int) (0.5 * Hc2));
    const int B = juce::jmax (0, K - 5);
    const int D = juce::jmax (0, (int) (0.22 * W));
    // Box width D is 63, which leaves 37 pixels; a fifth of that gives a gap of 7. The remaining
    // 16 are halved by xL, so the columns start at 14, 84, 154 and 224.
    const int G = (int) (0.2 * (W - 4 * D));
    const int xL = x1 + (W - 4 * D - 3 * G) / 2;
    const int row1 = yl + mg + 2;
    const int Sr = juce::jmax (0, Hc2 - K - 4);
    // Centres the lower boxes in the space left under the first row. In the trace the rows start
    // at 70 and 132, with boxes 56 high.
    const int row2 = yl + mg + K + 2 + juce::jmin (Sr, 1) + (Sr - juce::jmin (Sr, 1)) / 2 - B / 2;
    VxModulatableNumbBox2* top[] = { &preDelayBox, &dampBox, &rateBox, &depthBox };
    VxModulatableNumbBox2* bottom[] = { &highPassBox, &lowPassBox, &gainBox, &mixBox };
    for (int i = 0; i < 4; ++i)
    {
        top[i]->setBounds (xL + i * (D + G), row1, D, B);
        bottom[i]->setBounds (xL + i * (D + G), row2, D, B);
    }

    const int R = juce::jmax (0, W - 4), U = juce::jmax (0, Hu - 4), yt = y1 + 2;
    const int T = juce::jmin (U, (int) (0.35 * U));
    const int q = juce::jmin (U - T, (int) (0.18 * (U - T)));
    const int side = (int) (0.15 * R);
    decaySlider.setBounds (x1 + 2 + side, yt + T + q, juce::jmax (0, R - 2 * side), juce::jmax (0, U - T - q));
    const int n = juce::jmin (R, (int) (0.33 * R));
    const int p = juce::jmax (0, n - juce::jmin (n, 1));
    const int pairWidth = p - juce::jmin (p, (int) (0.4 * p));
    // Right-aligned with the slider, so the slider's bounds must be set first: the slider spans 50
    // to 251 and the 56-pixel pair starts at 195.
    decayPair.setBounds (decaySlider.getRight() - pairWidth, yt, pairWidth, T);
    const int captionInset = (int) (0.1 * T);
    caption.setBounds (decaySlider.getX(), yt + captionInset, juce::jmax (0, R - n - 2), juce::jmax (0, T - 2 * captionInset));
}
