#pragma once

#include <juce_core/juce_core.h>

// Value texts of the LFO and sample-and-hold knobs, x being the parameter
// value in 0..1. Numbers are written with at most six significant digits and
// no trailing zeros.
struct ModulatorValueTexts
{
    // Free-running rate in Hz ("0.01 Hz", "20   Hz"), or with sync mode 1..3
    // the division ("1/4", "1/2T", "1/64D").
    static juce::String rate (double x, int syncMode);
    static juce::String percent (double x);   // "50%"
    static juce::String offset (double x);    // "+50", "0", "-50"
    static juce::String time (double x);      // "12.5 ms", "10 sec"
    static juce::String level (double x);     // "100"
    static juce::String number (double v);
};
