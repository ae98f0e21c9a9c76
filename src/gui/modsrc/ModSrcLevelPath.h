#pragma once

#include <juce_graphics/juce_graphics.h>

// The level bar of a modulation-source tile for value v in the bar rectangle:
// unipolar from the bar's left edge, bipolar from its centre (left for
// negative values). A value that is not a finite number draws nothing.
juce::Path computeModSrcLevelPath (float v, juce::Rectangle<int> bar, bool bipolar);
