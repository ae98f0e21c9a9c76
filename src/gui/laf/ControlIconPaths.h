#pragma once

#include <juce_graphics/juce_graphics.h>

// Vector icons of the button looks, each built in its own coordinate box
// (y grows downwards) and filled with non-zero winding. The looks always fit
// an icon into the area they compute, so only shape and proportions matter.
class ControlIconPaths
{
public:
    static juce::Path power();         // 12.59..499.41 x 0..512
    static juce::Path rightTriangle(); // 0..576 x 0..1024
    static juce::Path downTriangle();  // 0..1024 x 0..576
    static juce::Path menu();          // 0..700 x 0..500
    static juce::Path pencil();        // 0..512 x 0..512
    static juce::Path reload();        // -0.49..512.01 x 19.39..492.01
    static juce::Path trash();         // 55.33..495.85 x 0..512
    static juce::Path leftChevron();   // 0..347.33 x 0..582
    static juce::Path rightChevron();  // 0..346 x 0..582
    static juce::Path undo();          // 0..8 x 0..6
    static juce::Path redo();          // 0..8 x 0..6
    static juce::Path metronome();     // 13.86..50 x 0..64
    static juce::Path die();           // 36..476 x 36..476, five open pips

    // The icon moved and stretched so that its bounds are exactly the box.
    static juce::Path placedInto (juce::Path icon, float left, float right, float top, float bottom);

    // The icon fitted into the area, proportions kept, centred both ways.
    static juce::Path fittedInto (juce::Path icon, juce::Rectangle<float> area);
};
