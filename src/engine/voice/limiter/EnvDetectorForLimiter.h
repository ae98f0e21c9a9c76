/*
 * Keeps a time and a sample rate together with the coefficient derived from them; both setters
 * recompute it through the virtual updateCoefficient, so a derived class can put its own formula
 * in place.
 */
#pragma once

// One-pole envelope time constant for the master limiter's side chain.
class EnvDetectorForLimiter
{
public:
    EnvDetectorForLimiter (float timeSeconds, float sampleRateHz);
    virtual ~EnvDetectorForLimiter() = default;

    virtual void setTime (float timeSeconds);
    virtual float getTime() const noexcept { return time; }
    virtual void setSampleRate (float sampleRateHz);
    virtual float getSampleRate() const noexcept { return sampleRate; }
    virtual void updateCoefficient();

    float getCoefficient() const noexcept { return coefficient; }

protected:
    float sampleRate = 44100.0f;
    float time = 0.001f;
    float coefficient = 0.0f;
};
