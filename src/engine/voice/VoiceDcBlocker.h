#pragma once

// First-order DC blocker of a voice's stereo signal:
// y = x - x[n-1] + 0.996 y[n-1], per channel.
class VoiceDcBlocker
{
public:
    static constexpr float coefficient = 0.996f;

    void reset() noexcept;
    void process (float* left, float* right, int n) noexcept;

private:
    float previousInput[2] {};
    float previousOutput[2] {};
};
