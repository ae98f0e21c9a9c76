/*
 * Samples the wave shapes into tables at construction, so a lookup costs just two clamps and an
 * interpolation; out-of-range input uses the nearest end.
 */
#include "gui/modsrc/LfoDisplayShapeTables.h"

#include "dsp/mod/LfoShapes.h"

LfoDisplayShapeTables::LfoDisplayShapeTables()
{
    for (int w = 0; w < numWaves; ++w)
        tables[(size_t) w].initialise (vxdsp::makeLfoShape (vxdsp::lfoShapeTypeForWave (w)), 0.0f, 1.0f,
                                       (size_t) tablePoints);
}

float LfoDisplayShapeTables::lookup (int wave, float phase) const noexcept
{
    return tables[(size_t) juce::jlimit (0, numWaves - 1, wave)].processSample (juce::jlimit (0.0f, 1.0f, phase));
}
