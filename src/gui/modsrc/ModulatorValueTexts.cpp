/*
 * Turns normalised knob positions into display strings. A non-finite input counts as 0 in every
 * formatter, and results are floored rather than rounded, so a text never shows a step the knob
 * has not reached. The free-running rate first passes through a shared curve table.
 */
#include "gui/modsrc/ModulatorValueTexts.h"

#include "dsp/tables/SharedCurveTables.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr const char* divisions[] = { "16/1", "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };

double finiteOrZero (double x)
{
    return std::isfinite (x) ? x : 0.0;
}
} // namespace

juce::String ModulatorValueTexts::number (double v)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", finiteOrZero (v));
    return text;
}

juce::String ModulatorValueTexts::rate (double x, int syncMode)
{
    x = finiteOrZero (x);
    if (syncMode >= 1 && syncMode <= 3)
    {
        // The factor 10.9 spreads the eleven divisions over the knob while x = 1 still gives index
        // 10; x = 0.5 gives floor(5.45) = 5, "1/2".
        const int i = juce::jlimit (0, 10, (int) std::floor (x * 10.9));
        return juce::String (divisions[i]) + (syncMode == 2 ? "T" : syncMode == 3 ? "D" : "");
    }
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    const double c = curves->lookup (4, (float) juce::jlimit (0.0, 1.0, x));
    // Hundredths of a hertz: a curve value of 0 gives 0.01, and 1 gives 2000 * 0.01 = 20.
    const double f = std::floor (c * 1999.0 + 1.0) * 0.01;
    return number (f).paddedRight (' ', 5) + "Hz";
}

juce::String ModulatorValueTexts::percent (double x)
{
    return number (std::floor (finiteOrZero (x) * 100.0)) + "%";
}

juce::String ModulatorValueTexts::offset (double x)
{
    x = finiteOrZero (x);
    return juce::String (x > 0.5 ? "+" : "") + number (std::floor (x * 200.0 - 100.0));
}

juce::String ModulatorValueTexts::time (double x)
{
    x = juce::jlimit (0.0, 1.0, finiteOrZero (x));
    // At x = 1 this gives 10001 ms, which the last line turns into floor(1000.1) * 0.01 = 10 sec.
    const double t = std::floor (std::pow (x, 6.1) * 1000100.0) * 0.01;
    if (t < 1000.0)
        return number (t) + " ms";
    return number (std::floor (t * 0.1) * 0.01) + " sec";
}

juce::String ModulatorValueTexts::level (double x)
{
    return number (std::floor (finiteOrZero (x) * 100.0));
}
