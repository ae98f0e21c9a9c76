#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Five small shapes on a 100 x 100 box that the knob looks use as hover
// frames: 0 corner marks with arms of 10, 1 corner marks with arms of 20,
// 2 empty, 3 corner marks 10 high and 15 wide, 4 a closed triangle pointing
// down. Built once, read only.
class KnobIndicatorPaths
{
public:
    static constexpr int numPaths = 5;

    KnobIndicatorPaths();

    const juce::Path& get (int index) const;

private:
    std::array<juce::Path, numPaths> paths;
};
