#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Per-control styling carried in a component's property set. The shared looks
// keep no per-control state: panels write these keys, looks read them on every
// paint, each with the look's own default when the key is absent.
class VxStyleProperties
{
public:
    // Reading rules. Every value is turned into text first, then parsed.
    // Colour: every hex digit shifts into a 32-bit accumulator, other
    // characters are skipped ("0xff202020", "ff202020" and "#ff202020" agree).
    static juce::uint32 parseColour (const juce::String& text);
    // Number: a decimal number from the start of the text; no number reads 0.
    static double parseNumber (const juce::String& text);
    // Flag: a decimal integer from the start of the text; no number reads 0.
    static int parseFlag (const juce::String& text);

    static juce::Colour readColour (const juce::Component& c, const juce::Identifier& key, const juce::String& defaultText);
    static double readNumber (const juce::Component& c, const juce::Identifier& key, double defaultValue);
    static int readFlag (const juce::Component& c, const juce::Identifier& key, int defaultValue = 0);
    static juce::String readText (const juce::Component& c, const juce::Identifier& key, const juce::String& defaultText);

    // Writing: colours as Colour::toString text, numbers as doubles, flags as
    // integers, texts as strings.
    static void writeColour (juce::Component& c, const juce::Identifier& key, juce::Colour colour);
    static void writeNumber (juce::Component& c, const juce::Identifier& key, double value);
    static void writeFlag (juce::Component& c, const juce::Identifier& key, bool on);
    static void writeText (juce::Component& c, const juce::Identifier& key, const juce::String& text);

    // Keys of the modulation slots, n counted from 1.
    static juce::Identifier modDepthKey (int n);      // "Mod" + n
    static juce::Identifier modTrackColourKey (int n); // "mod" + n + "trkcolor"
    static juce::Identifier polarityKey (int n);       // "polindex" + n

    // Font of a look that reads "fontface" and "fontsize": the named
    // embedded face at control height x fontsize pixels.
    static juce::Font readFont (const juce::Component& c, const juce::String& defaultFace, double defaultSize);
};
