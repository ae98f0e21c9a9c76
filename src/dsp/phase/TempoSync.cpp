/*
 * Turns a knob position into one of eleven note lengths, and that length into a rate in Hz. The
 * multiplier and name tables share one index, so their entries must stay in the same order.
 */
#include "dsp/phase/TempoSync.h"

#include <cmath>

namespace vxdsp
{

namespace
{
constexpr int numDivisions = 11;

constexpr float multipliers[numDivisions] {
    16.0f, 8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f
};

constexpr const char* divisionNames[numDivisions] {
    "16/1", "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64"
};
} // namespace

int tempoSyncDivisionIndex (float position) noexcept
{
    const double scaled = (double) position * 10.9;
    if (! (scaled > -1.0 && scaled < (double) numDivisions))
        return -1; // also NaN
    return (int) scaled; // truncation: small negative positions give 0
}

const char* tempoSyncDivisionName (int index) noexcept
{
    return index >= 0 && index < numDivisions ? divisionNames[index] : "";
}

float tempoSyncRate (float position, int syncType, float bpm) noexcept
{
    const float factor = syncType == 1 ? 0.666667f : (syncType == 2 ? 1.5f : 1.0f);
    const float bar = 60.0f / bpm * 4.0f;
    const int index = tempoSyncDivisionIndex (position);

    if (index < 0)
        return 1.0f;

    // Position 0.5 gives index 5, half a bar: at 120 bpm a bar lasts 2 s, so the straight rate is
    // 1 Hz and the triplet rate 1.5 Hz.
    const float rate = 1.0f / (bar * multipliers[index] * factor);
    return std::isfinite (rate) ? rate : 1.0f;
}
} // namespace vxdsp
