#pragma once

#include <juce_core/juce_core.h>

// Note-value texts of a tempo-synced position x in 0..1; type 0 plain,
// 1 triplet ("T"), 2 dotted ("D"). The short form spans "1/128" to "1/1",
// the long form "1/128" to "8/1".
juce::String syncRateToText (int type, double x);
juce::String syncRateToTextLong (int type, double x);
