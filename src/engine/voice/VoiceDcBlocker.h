#pragma once

// First-order DC blocker of a voice's stereo signal:
// y = x - x[n-1] + 0.996 y[n-1], per channel.
class VoiceDcBlocker
{
public:
    static constexpr float coefficient = 0.996f;

    void reset() noexcept;
    void process (float* left, float* right, int n) noexcept;

    // The stereo signals of several blockers, their channels side by side in
    // SIMD lanes; each channel comes out as process() gives it. A null
    // channel pointer leaves that channel's state alone.
    static void processMany (VoiceDcBlocker* const* blockers, float* const* left, float* const* right, int count,
                             int n) noexcept;

private:
    // Up to 16 channels eight to an AVX2 register, in whole groups of four
    // samples; the states x1 and y1 are the channels' own, in and out.
    // Returns the samples done. Only where the processor has AVX2.
    static int processWide (float* const* samples, float* x1, float* y1, int count, int n) noexcept;

    float previousInput[2] {};
    float previousOutput[2] {};
};
