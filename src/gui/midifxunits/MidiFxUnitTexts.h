#pragma once

#include <juce_core/juce_core.h>

// Value texts of the MIDI-effect unit panels. Non-finite values read as 0.
struct MidiFxUnitTexts
{
    static juce::String number (double v);          // at most six significant digits, no trailing zeros
    static double exp20Curve (double v);            // (20^v - 1) / 19, rational form
    static juce::String octave (double v);          // "+2", "0", "-1"
    static juce::String transpose (double v);       // "+12 st", "0 st"
    static juce::String harmonyPitch (double v);    // "+12st", "-7st"
    static juce::String percent (double v);         // floor(v x 100) "%"
    static juce::String noteNumber (double v);      // floor(v x 127.9)
    static juce::String rootName (double v);        // "C" .. "B"
    static juce::String syncedDelay (double v);     // "1/16" .. "16/16"
    static juce::String freeDelay (double v);       // "30ms" .. "1000ms"
    static juce::String timeOffset (double v);      // "+33.3%", "-16.7%"
    static juce::String repeats (double v);         // "1" .. "8"
    static juce::String echoPitch (double v);       // "+12st"

    static int rootIndex (double v);                // integer part limited to 0..11
};
