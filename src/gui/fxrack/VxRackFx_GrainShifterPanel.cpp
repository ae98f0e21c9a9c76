/*
 * Sets up the five-box pitch shifter panel on the shared shifter base and formats its values. Each
 * box has its own text function, while the read-out joins tune and fine into one figure in
 * semitones. Both routes floor their values, so the read-out matches what the two boxes show.
 */
#include "gui/fxrack/VxRackFx_GrainShifterPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
// Replaces NaN and infinity with 0, because converting either to int is undefined behaviour.
double finiteOr0 (double x)
{
    return std::isfinite (x) ? x : 0.0;
}
} // namespace

// Tune and Fine must stay the first two rows, since readoutTexts reads boxes[0] and boxes[1]. The
// cell list leaves { 1, 1 } free between Grain Size and Dry/Wet.
VxRackFx_GrainShifterPanel::VxRackFx_GrainShifterPanel (FxDataModelBase* modelIn)
    : VxRackFx_ShifterPanel (modelIn, "Pitch Shifter", "PITCH SHIFTER", "fx_grainshift_", 1.02667,
                             { { "Tune", "tune", "Sets the pitch shift value, -12 to +12 semitones", semitonesToText, 0.0f,
                                 false, true, true },
                               { "Fine", "fine", "Sets the pitch shift value, -50 to +50 cents", centsToText, 0.0f, false, true,
                                 true },
                               { "Pitch Rnd", "prnd", "Sets the randomness level of the pitch shift", floorPercentToText, 0.0f,
                                 false, false, false },
                               { "Grain Size", "grain", "Sets the grain length", grainToText, 0.5f, false, false, false },
                               { "Dry/Wet", "dw", "Sets the dry/wet balance", VxRackFx_PanelHelpers::dryWetToText, 1.0f, true,
                                 false, false } },
                             { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 } }, 3)
{
    // Tune is held directly in semitones, unlike Fine, whose value is a fraction that the text
    // functions scale by 50.
    VxStyleProperties::writeNumber (boxes[0]->mainKnob, "maxval", 12.0);
    restartReadout (100);
}

juce::StringArray VxRackFx_GrainShifterPanel::readoutTexts()
{
    return { pitchText (boxes[0]->mainKnob.getValue(), boxes[1]->mainKnob.getValue()) };
}

// Floors rather than rounds: 3.9 reads +3 st and -0.5 reads -1 st.
juce::String VxRackFx_GrainShifterPanel::semitonesToText (double x)
{
    x = finiteOr0 (x);
    return juce::String (x > 0.0 ? "+" : "") + juce::String ((int) std::floor (x)) + " st";
}

juce::String VxRackFx_GrainShifterPanel::centsToText (double x)
{
    return juce::String ((int) std::floor (50.0 * finiteOr0 (x))) + " cent";
}

juce::String VxRackFx_GrainShifterPanel::floorPercentToText (double x)
{
    return juce::String ((int) std::floor (100.0 * finiteOr0 (x))) + " %";
}

// Works in tenths of a millisecond, from 5 ms at 0 to 100 ms at 1. For 0.5 the sum is 525, which
// reads 52.5 ms.
juce::String VxRackFx_GrainShifterPanel::grainToText (double x)
{
    return juce::String (std::floor (950.0 * finiteOr0 (x) + 50.0) / 10.0) + " ms";
}

juce::String VxRackFx_GrainShifterPanel::pitchText (double tune, double fine)
{
    // Fine becomes hundredths of a semitone: tune 3 with fine -0.5 gives f = -0.25 and reads +2.75
    // st. When f is 0 the sum is whole, so .00 is added to keep two decimals.
    const double f = std::floor (50.0 * finiteOr0 (fine)) / 100.0;
    const double s = std::floor (finiteOr0 (tune)) + f;
    return juce::String (s > 0.0 ? "+" : "") + juce::String (s) + (f == 0.0 ? ".00" : "") + " st";
}
