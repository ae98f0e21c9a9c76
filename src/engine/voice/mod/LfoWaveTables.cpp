/*
 * Fills each wave table from its shape function, and a tanh curve divided by tanh (1.5) so that -1
 * and 1 map to themselves.
 */
#include "engine/voice/mod/LfoWaveTables.h"

#include "dsp/mod/LfoShapes.h"

#include <cmath>

LfoWaveTables::LfoWaveTables()
{
    for (int w = 0; w < numWaves; ++w)
        waves[(size_t) w].initialise (vxdsp::makeLfoShape (vxdsp::lfoShapeTypeForWave (w)));

    const float norm = std::tanh (1.5f);
    saturation.initialise ([norm] (float x) { return std::tanh (1.5f * x) / norm; }, -1.0f, 1.0f, (size_t) tablePoints);
}
