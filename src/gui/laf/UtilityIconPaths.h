#pragma once

#include <juce_graphics/juce_graphics.h>

// Filled icons of the utility buttons (modulation tile eye, wave browser,
// step arrows, wave view arrows), each in its own coordinate box, y downwards,
// non-zero winding. The looks fit them into their areas with proportions
// kept.
class UtilityIconPaths
{
public:
    static juce::Path eye();              // 0..37 x 0..26: almond outline, iris ring
    static juce::Path cross();            // 0..192 square, two diagonal bars about 17 wide
    static juce::Path upChevron();        // 0..580 x 0..347
    static juce::Path downChevron();      // 0..580 x 0..347
    static juce::Path bookmark();         // 0..437 x 0..513, V-notched ribbon with a star cut out
    static juce::Path upArrow();          // 0..400 x 0..480, head over the upper 62 %, stem 43 % wide
    static juce::Path folder();           // 0..515 x 0..335, an open folder
    static juce::Path thinRightChevron(); // 0..12.7 x 0..20.9, 6 corners
    static juce::Path thinLeftChevron();  // the thin right chevron mirrored
};
