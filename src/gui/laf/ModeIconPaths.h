#pragma once

#include <juce_graphics/juce_graphics.h>

// Filled icons of the LFO switches, the vector path modes, the phase link and
// the direction selectors, each built in its own coordinate box (y grows
// downwards, non-zero winding). The looks fit them into their areas with
// proportions kept, so only shape and proportions matter.
class ModeIconPaths
{
public:
    // LFO and sample-and-hold switches ("Sync" takes ControlIconPaths::metronome).
    static juce::Path phase();      // -1.95..275.30 x -1.95..273.35, ring crossed by a bar
    static juce::Path squared();    // 0.25..61.74 x 0..51.98, bold x with a superscript 2
    static juce::Path fuelPump();   // 29.69..270.63 x -0.82..299.50
    static juce::Path plugJoined(); // 0..512 x 169.72..342.28
    static juce::Path plugApart();  // 0..512 x 99.64..257.67

    // Vector oscillator path modes and phase link.
    static juce::Path pathOnce();      // 0..448 x 0..768, play to the end
    static juce::Path pathLoop();      // 0..34.83 x 0..41.17, two arrows round a circle
    static juce::Path pathBackForth(); // 0..46.5 x 0..44, right arrow over left arrow
    static juce::Path link();          // -2.48..514.49 x -2.68..514.67, two chain links

    // Direction selectors.
    static juce::Path clockwiseArrow(); // ring about (8.105, 8.646), head at the upper right
    static juce::Path rightChevron();   // 0..346 x 0..582, rounded ends
    static juce::Path leftChevron();    // the right chevron mirrored
};
