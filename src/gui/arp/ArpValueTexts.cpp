/*
 * Formats control values and MIDI notes as display text, with the rate passing through an
 * exponential curve first.
 */
#include "gui/arp/ArpValueTexts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

double ArpValueTexts::exp20CurveDouble (double x)
{
    // Since a is x times ln 20, e^a equals 20^x. At x = 0 both polynomials are 1680, so the result
    // is exactly 0; at x = 1 it is close to 1.
    const double a = std::log (20.0) * x;
    const double p = (((a + 20.0) * a + 180.0) * a + 840.0) * a + 1680.0;
    const double q = (((a - 20.0) * a + 180.0) * a - 840.0) * a + 1680.0;
    return (p / q - 1.0) / 19.0;
}

juce::String ArpValueTexts::stepCountToText (double value)
{
    // The value counts from 0, so 15 reads "16".
    return juce::String ((int) (value + 1.0));
}

juce::String ArpValueTexts::percentToText (double value)
{
    return juce::String ((int) (value * 100.0)) + " %";
}

juce::String ArpValueTexts::signedPercentToText (double value)
{
    return (value > 0.0 ? "+" : "") + juce::String ((int) (value * 100.0)) + " %";
}

juce::String ArpValueTexts::semitoneToText (double value)
{
    return (value > 0.0 ? "+" : "") + juce::String ((int) value) + " st";
}

juce::String ArpValueTexts::arpRateToText (double value)
{
    // Rounds down to hundredths; a value of 0 gives 0.1 Hz.
    const double r = std::floor ((exp20CurveDouble (value) * 19.928 + 0.1) * 100.0) * 0.01;
    return juce::String (r) + " Hz";
}

juce::String ArpValueTexts::noteName (int note, int octaveOffset)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The clamp keeps the name index valid. Note 61 with offset -1 gives octave 5 - 1 = 4 and name
    // 1, so "C#4".
    const int n = juce::jlimit (0, 127, note);
    const int octave = n / 12 + octaveOffset;
    return (octave < 0 ? "-" : "") + juce::String (names[n % 12]) + juce::String (std::abs (octave));
}

int ArpValueTexts::hostOctaveOffset()
{
    // Note 60 reads C4 with -1, C5 with 0 and C3 with -2.
    const juce::PluginHostType host;
    if (host.isProTools() || host.isSonar() || host.isReaper())
        return -1;
    if (host.isFruityLoops())
        return 0;
    return -2;
}
