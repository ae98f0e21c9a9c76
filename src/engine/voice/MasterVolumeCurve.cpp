#include "engine/voice/MasterVolumeCurve.h"

#include <cmath>

float MasterVolumeCurve::exactGain (float x) noexcept
{
    if (x == 0.5f)
        return 1.0f;
    if (! (x > 0.0f))
        return 0.0f;

    const float dB = x < 0.5f ? 60.0f * std::pow (2.0f * x, 0.2f) - 60.0f
                              : 12.0f * std::pow (2.0f * x - 1.0f, 1.8f);
    if (! (dB > -100.0f))
        return 0.0f;

    const float gain = std::pow (10.0f, dB * 0.05f);
    return std::isfinite (gain) ? gain : 0.0f;
}

MasterVolumeCurve::MasterVolumeCurve()
{
    table.initialise ([] (float x) { return exactGain (x); }, 0.0f, 1.0f, 128);
}

float MasterVolumeCurve::gainAt (float x) const noexcept
{
    // The fader's centre is unity: the interpolated table would give about
    // 0.995 there, between its two neighbouring points.
    if (! std::isfinite (x) || x == 0.5f)
        return 1.0f;
    return table.processSample (x);
}
