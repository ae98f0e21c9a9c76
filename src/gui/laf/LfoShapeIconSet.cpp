/*
 * Fills the icon array in the constructor, partly by sampling curves and partly from fixed corner
 * points, and get then only looks up. The paths are bare centre lines without thickness.
 */
#include "gui/laf/LfoShapeIconSet.h"

#include "gui/laf/IconPathTools.h"

#include <cmath>

LfoShapeIconSet::LfoShapeIconSet()
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // Half a sine period: an arch from the bottom left over the top.
    auto& sine = icons[0];
    // Sample 50 reaches the top at x 50, y 0; the last one, 99, stops at about x 109.8, y 90.1,
    // just above the start height.
    sine.startNewSubPath (-11.0f, 93.0f);
    for (int i = 0; i < 100; ++i)
        sine.lineTo (-11.0f + 1.22f * (float) i, 93.0f - 93.0f * std::sin ((float) i * pi * 0.01f));

    icons[1] = IconPathTools::polyline ({ { 0.0f, 93.0f }, { 50.0f, 20.0f }, { 100.0f, 93.0f } });
    icons[2] = IconPathTools::polyline ({ { 0.0f, 93.0f }, { 100.0f, 20.0f } });

    // S-shaped rise: two power-2.5 halves meeting at the middle.
    auto& up = icons[3];
    up.startNewSubPath (0.0f, 93.0f);
    // k is about 2.83 and makes each half reach 0.5 at t = 0.5, so the halves meet without a jump
    // at y 56.5.
    const float k = std::pow (0.5f, -1.5f);
    for (int i = 1; i < 100; ++i)
    {
        const float t = (float) i * 0.01f;
        const float g = i < 50 ? k * std::pow (t, 2.5f) : 1.0f - k * std::pow (1.0f - t, 2.5f);
        up.lineTo ((float) i, 93.0f - 73.0f * g);
    }

    icons[4] = IconPathTools::polyline ({ { 0.0f, 93.0f }, { 25.0f, 37.0f }, { 75.0f, 76.0f }, { 100.0f, 20.0f } });
    icons[5] = IconPathTools::polyline ({ { 10.0f, 85.0f }, { 50.0f, 85.0f }, { 50.0f, 25.0f }, { 90.0f, 25.0f } });

    const float a = 100.0f * 0.333333f, b = 100.0f * 0.666666f;
    icons[6] = IconPathTools::polyline ({ { 0.0f, 93.0f }, { a, 93.0f }, { a, 56.5f }, { b, 56.5f }, { b, 20.0f }, { 100.0f, 20.0f } });

    // Four levels 73 / 3 apart: 93, about 68.7, about 44.3 and 20.
    const float c = 20.0f + 73.0f * 0.666666f, d = 20.0f + 73.0f * 0.333333f;
    icons[7] = IconPathTools::polyline ({ { 0.0f, 93.0f }, { 25.0f, 93.0f }, { 25.0f, c }, { 50.0f, c }, { 50.0f, d }, { 75.0f, d },
                           { 75.0f, 20.0f }, { 100.0f, 20.0f } });
}

const juce::Path& LfoShapeIconSet::get (int index) const
{
    // Falls back to icon 0 instead of clamping, so 8 gives icon 0, not 7.
    return icons[(size_t) (index >= 0 && index < numIcons ? index : 0)];
}
