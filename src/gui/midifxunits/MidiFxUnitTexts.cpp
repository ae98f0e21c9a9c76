/*
 * Turns parameter values into display texts, one stateless function per kind of value. Input
 * passes through finiteOrZero before it is converted, so NaN and infinity read as 0 and do not
 * reach an integer cast.
 */
#include "gui/midifxunits/MidiFxUnitTexts.h"

#include <cmath>
#include <cstdio>

namespace
{
double finiteOrZero (double v) { return std::isfinite (v) ? v : 0.0; }
// Only the plus has to be added; negative numbers bring their own minus.
juce::String sign (double v) { return v > 0.0 ? "+" : ""; }
} // namespace

juce::String MidiFxUnitTexts::number (double v)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", finiteOrZero (v));
    return text;
}

double MidiFxUnitTexts::exp20Curve (double v)
{
    // Replaces e^a, with a = v * ln 20, by a quotient of two fourth-degree polynomials. It is
    // exact at v = 0 and slightly low at v = 1, about 0.99896.
    const double a = finiteOrZero (v) * std::log (20.0);
    const double p = (((a + 20.0) * a + 180.0) * a + 840.0) * a + 1680.0;
    const double q = (((a - 20.0) * a + 180.0) * a - 840.0) * a + 1680.0;
    return (p / q - 1.0) / 19.0;
}

juce::String MidiFxUnitTexts::octave (double v)
{
    v = finiteOrZero (v);
    return sign (v) + juce::String ((int) v);
}

juce::String MidiFxUnitTexts::transpose (double v)
{
    v = finiteOrZero (v);
    return sign (v) + juce::String ((int) v) + " st";
}

juce::String MidiFxUnitTexts::harmonyPitch (double v)
{
    v = finiteOrZero (v);
    return sign (v) + juce::String ((int) v) + "st";
}

juce::String MidiFxUnitTexts::percent (double v)
{
    return juce::String ((int) std::floor (finiteOrZero (v) * 100.0)) + "%";
}

juce::String MidiFxUnitTexts::noteNumber (double v)
{
    // The factor lies just below 128, so 1.0 gives 127 and not 128.
    return juce::String ((int) std::floor (finiteOrZero (v) * 127.9));
}

int MidiFxUnitTexts::rootIndex (double v)
{
    v = finiteOrZero (v);
    // Limits are tested before the cast, so a huge value cannot overflow the int and rootName
    // stays inside its table.
    return v <= 0.0 ? 0 : (v >= 11.0 ? 11 : (int) v);
}

juce::String MidiFxUnitTexts::rootName (double v)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[rootIndex (v)];
}

juce::String MidiFxUnitTexts::syncedDelay (double v)
{
    return juce::String ((int) finiteOrZero (v) + 1) + "/16";
}

juce::String MidiFxUnitTexts::freeDelay (double v)
{
    // Works in tenths of a millisecond: v = 0 gives 300 and "30ms", v = 1 gives about 10000.9, cut
    // to 10000, and "1000ms".
    return number (std::floor (exp20Curve (v) * 9711.0 + 300.0) * 0.1) + "ms";
}

juce::String MidiFxUnitTexts::timeOffset (double v)
{
    v = finiteOrZero (v);
    // floor rounds towards minus infinity: -0.5 gives -166.5, then -167, shown as "-16.7%".
    return sign (v) + number (std::floor (v * 33.3 * 10.0) * 0.1) + "%";
}

juce::String MidiFxUnitTexts::repeats (double v)
{
    return juce::String ((int) finiteOrZero (v) + 1);
}

juce::String MidiFxUnitTexts::echoPitch (double v)
{
    return harmonyPitch (v);
}
