#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The eight LFO waveform icons: open paths on the box (0, 0, 100, 100), y
// downwards, in the order "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown",
// "RectUp", "Rnd". Built once, read only; shared by the waveform button
// looks through juce::SharedResourcePointer.
class LfoShapeIconSet
{
public:
    static constexpr int numIcons = 8;

    LfoShapeIconSet();

    // Icon i; an index outside 0..7 gives icon 0.
    const juce::Path& get (int index) const;

private:
    std::array<juce::Path, numIcons> icons;

    JUCE_DECLARE_NON_COPYABLE (LfoShapeIconSet)
};
