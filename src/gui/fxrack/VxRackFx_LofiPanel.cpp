/*
 * Builds the panel that controls bit depth, sample rate and filtering, with a mode selector and a
 * display above two rows of three boxes. The number boxes are registered with the base, which then
 * handles them. The mode selector is not registered that way, so each step of its life (attaching,
 * resetting, loading, theming and enabling) is done here beside the matching base call. The text
 * functions share one frequency sweep and one frequency formatter.
 */
#include "gui/fxrack/VxRackFx_LofiPanel.h"

#include <cmath>

#include "engine/fx/models/FxLofiData.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

using Helpers = VxRackFx_PanelHelpers;

namespace
{
double finiteOr0 (double x)
{
    return std::isfinite (x) ? x : 0.0;
}

// Interpolates evenly in pitch rather than in hertz, so lo and hi must both be above zero. Halfway
// gives the geometric mean: 20 to 1501 at 0.5 is about 173.26.
double sweep (double x, double lo, double hi)
{
    return std::exp (std::log (lo) + (std::log (hi) - std::log (lo)) * x);
}
} // namespace

VxRackFx_LofiPanel::VxRackFx_LofiPanel (FxLofiData* modelIn)
    : VxRackFx_UnitPanel (modelIn, "Lofi", "fx_lofi_", (double) 1.02667f),
      display (*this, modelIn, palette->getColour (43, 0), palette->getColour (31, 0))
{
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
    };
    for (const auto& b : { Box { &bitBox, "Sets the bit depth" }, Box { &rateBox, "Sets the samplerate of the re-sampler" },
                           Box { &qualityBox, "Sets the quantize quality. Reducing this value, quantize error will be increase" },
                           Box { &highPassBox, "Sets the cutoff frequency of the highpass" },
                           Box { &lowPassBox, "Sets the cutoff frequency of the lowpass" },
                           Box { &dryWetBox, "Sets the dry/wet balance" } })
        Helpers::addStyledNumbBox (*this, *b.box, b.tooltip, b.box == &dryWetBox);
    VxStyleProperties::writeNumber (rateBox.mainKnob, "fontsize", 0.55);
    addAndMakeVisible (display);
    addAndMakeVisible (modeSelector);

    registerNumbBox (bitBox, "fx_lofi_bit", bitDepthToText, false, 1.0f);
    registerNumbBox (rateBox, "fx_lofi_sr", sampleRateToText, false, 1.0f);
    registerNumbBox (qualityBox, "fx_lofi_qua", qualityToText, false, 1.0f);
    registerNumbBox (highPassBox, "fx_lofi_hp", highPassToText, false, 0.0f);
    registerNumbBox (lowPassBox, "fx_lofi_lp", lowPassToText, false, 1.0f);
    registerNumbBox (dryWetBox, "fx_lofi_dw", Helpers::dryWetToText, false, 1.0f);
}

VxRackFx_LofiPanel::~VxRackFx_LofiPanel() = default;

void VxRackFx_LofiPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    modeSelector.attachToParameter (state, "fx_lofi_mode");
    VxRackFx_UnitPanel::attachParameters (state);
}

// Floors at each step: 173.26 reads 173.2 Hz, and 1501 gives 150, then 1.5 kHz.
juce::String VxRackFx_LofiPanel::frequencyText (double f)
{
    if (f < 1000.0)
        return juce::String (f < 100.0 ? std::floor (100.0 * f) / 100.0 : std::floor (10.0 * f) / 10.0) + " Hz";
    return juce::String (std::floor (f / 10.0) / 100.0) + " kHz";
}

// Maps upwards from 2 bits: 0.5 gives 9.25 and reads 9 Bit.
juce::String VxRackFx_LofiPanel::bitDepthToText (double x)
{
    return juce::String (Helpers::roundHalfEven (2.0 + 14.5 * finiteOr0 (x))) + " Bit";
}

juce::String VxRackFx_LofiPanel::sampleRateToText (double x)
{
    // The top end is 44101 because the formatter floors: a sweep ending at 44100 could come out a
    // hair low and read 44.09 kHz, while 44101 reads 44.1 kHz.
    return frequencyText (sweep (finiteOr0 (x), 100.0, 44101.0));
}

juce::String VxRackFx_LofiPanel::qualityToText (double x)
{
    return juce::String ((int) std::floor (100.0 * finiteOr0 (x)));
}

juce::String VxRackFx_LofiPanel::highPassToText (double x)
{
    x = finiteOr0 (x);
    // The bottom of the range reads OFF, and so does a non-finite value, which has just become 0.
    return x == 0.0 ? juce::String ("OFF") : frequencyText (sweep (x, 20.0, 1501.0));
}

juce::String VxRackFx_LofiPanel::lowPassToText (double x)
{
    // The low-pass is off at the top of its range, so a non-finite value becomes 1 here. Using
    // finiteOr0 would show 100 Hz instead of OFF.
    if (! std::isfinite (x))
        x = 1.0;
    return x == 1.0 ? juce::String ("OFF") : frequencyText (sweep (x, 100.0, 21001.0));
}

void VxRackFx_LofiPanel::layoutBody()
{
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto split = splitTwoRowBody (0.023);
    const auto& upper = split.upper;
    const auto& grid = split.grid;
    const int W = split.width, b = split.boxHeight;

    // The mode selector takes a narrow column at the left of the display. With W = 320, c is 41
    // and the selector is 35 wide, leaving a gap of 6.
    const int c = (int) (0.13 * W);
    modeSelector.setBounds (upper.getX(), upper.getY(), c - (int) (0.15 * c), upper.getHeight());
    display.setBounds (upper.getX() + c, upper.getY(), juce::jmax (0, W - c), upper.getHeight());

    // Spreads what three columns leave over into gaps and margins. With W = 320, cw is 92 and 44
    // remain, so cg is 11 and the margin at each side is also 11.
    const int cw = juce::jmax ((int) (0.29 * W), 0);
    const int cg = (int) (0.25 * (W - 3 * cw));
    const int x1 = grid.getX() + (int) (0.5 * (W - 3 * cw - 2 * cg));
    const int row2 = split.secondRowY;
    // The arrays pair the rows by column: rate above high-pass, bit depth above low-pass, quality
    // above dry/wet.
    VxModulatableNumbBox2* top[] = { &rateBox, &bitBox, &qualityBox };
    VxModulatableNumbBox2* bottom[] = { &highPassBox, &lowPassBox, &dryWetBox };
    for (int i = 0; i < 3; ++i)
    {
        top[i]->setBounds (x1 + i * (cw + cg), grid.getY(), cw, b);
        bottom[i]->setBounds (x1 + i * (cw + cg), row2, cw, b);
    }
}

void VxRackFx_LofiPanel::applyColourTheme()
{
    display.setColourTheme (themeIndex);
    modeSelector.setColourTheme (themeIndex);
    VxRackFx_UnitPanel::applyColourTheme();
}

void VxRackFx_LofiPanel::initialiseUnit()
{
    VxRackFx_UnitPanel::initialiseUnit();
    modeSelector.selectValue (0.0f);
}

void VxRackFx_LofiPanel::loadUnitState (const juce::ValueTree& state)
{
    // An invalid tree leaves the current settings as they are.
    if (! state.isValid())
        return;
    VxRackFx_UnitPanel::loadUnitState (state);
    // A missing mode property converts to 0, the same mode initialiseUnit selects.
    modeSelector.selectValue ((float) state.getProperty ("fx_lofi_mode").toString().getIntValue());
}

void VxRackFx_LofiPanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    modeSelector.setEnabled (on);
    display.setEnabled (on);
}
