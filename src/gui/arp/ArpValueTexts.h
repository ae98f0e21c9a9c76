#pragma once

#include <juce_core/juce_core.h>

// Value texts of the arpeggiator's number boxes and note lists.
class ArpValueTexts
{
public:
    // (20^x - 1) / 19 through the [4/4] Pade form of e^a, in double precision.
    static double exp20CurveDouble (double x);

    static juce::String stepCountToText (double value);     // "16"
    static juce::String percentToText (double value);       // "50 %"
    static juce::String signedPercentToText (double value); // "+25 %", "-30 %", "0 %"
    static juce::String semitoneToText (double value);      // "+5 st"
    static juce::String arpRateToText (double value);       // "3.74 Hz"

    // Name of MIDI note n with the octave offset of the host (-2 for most
    // hosts: note 60 reads "C3", note 0 "-C2").
    static juce::String noteName (int note, int octaveOffset);
    // The octave offset of the host the plug-in runs in.
    static int hostOctaveOffset();
};
