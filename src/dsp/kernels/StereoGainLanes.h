#pragma once

namespace vxdsp
{

// A mono signal spread to a stereo pair by gains: per sample
// v = left x weight, left = v x gainLeft x scale, right = v x gainRight x scale,
// multiplied in that order, in SIMD lanes where the processor has them.
class StereoGainLanes
{
public:
    // One gain pair for the whole block.
    static void applyFixed (float* left, float* right, float weight, float gainLeft, float gainRight, float scale,
                            int count) noexcept;
    // A gain pair per sample.
    static void applyBlock (float* left, float* right, float weight, const float* gainLeft, const float* gainRight,
                            float scale, int count) noexcept;

    // The same at a given width (4 or 8; 8 only where the processor has it).
    static void applyFixedAtWidth (int width, float* left, float* right, float weight, float gainLeft, float gainRight,
                                   float scale, int count) noexcept;
    static void applyBlockAtWidth (int width, float* left, float* right, float weight, const float* gainLeft,
                                   const float* gainRight, float scale, int count) noexcept;
};

// The eight-lane forms: take the whole lanes and return the samples done.
int stereoGainFixedAvx2 (float* left, float* right, float weight, float gainLeft, float gainRight, float scale,
                         int count) noexcept;
int stereoGainBlockAvx2 (float* left, float* right, float weight, const float* gainLeft, const float* gainRight,
                         float scale, int count) noexcept;
} // namespace vxdsp
