/*
 * Turns a time in seconds and a sample rate into a one-pole feedback coefficient, worked out again
 * whenever either is set.
 */
#include "engine/voice/limiter/EnvDetectorForLimiter.h"

#include <cmath>

EnvDetectorForLimiter::EnvDetectorForLimiter (float timeSeconds, float sampleRateHz)
    : sampleRate (sampleRateHz > 0.0f ? sampleRateHz : 44100.0f),
      time (timeSeconds)
{
    // Not virtual here: a derived class computes its own coefficient in its
    // constructor.
    EnvDetectorForLimiter::updateCoefficient();
}

void EnvDetectorForLimiter::setTime (float timeSeconds)
{
    time = timeSeconds;
    updateCoefficient();
}

void EnvDetectorForLimiter::setSampleRate (float sampleRateHz)
{
    sampleRate = sampleRateHz;
    updateCoefficient();
}

void EnvDetectorForLimiter::updateCoefficient()
{
    // 1 ms at 44100 Hz gives exp (-1 / 44.1), about 0.978; a time of 0 gives 0, which passes as
    // finite.
    const double c = std::exp (-1.0 / ((double) time * (double) sampleRate));
    coefficient = std::isfinite (c) ? (float) c : 0.97f;
}
