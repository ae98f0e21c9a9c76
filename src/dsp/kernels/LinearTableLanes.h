#pragma once

#include <functional>
#include <vector>

namespace vxdsp
{

// A linearly interpolated function table that gives per sample exactly what
// juce::dsp::LookupTableTransform gives for the same function, range and
// size, but reads whole blocks in SIMD lanes (4 with SSE2, 8 with AVX2).
class LinearTableLanes
{
public:
    // Samples f over minInput..maxInput at numPoints points (allocates).
    void initialise (const std::function<float (float)>& f, float minInput, float maxInput, int numPoints);

    bool isInitialised() const noexcept { return data.size() > 1; }

    // The input clamped to the range, then interpolated.
    float processSample (float input) const noexcept;

    // processSample on each sample, in place.
    void process (float* samples, int count) const noexcept;
    // The same at a given width (4 or 8; 8 only where the processor has it).
    void processAtWidth (int width, float* samples, int count) const noexcept;

    struct View
    {
        const float* data;
        float minInput, maxInput, scaler, offset;
    };

private:
    std::vector<float> data;
    float minInput = 0.0f, maxInput = 1.0f, scaler = 0.0f, offset = 0.0f;
};

void linearTableSse2 (const LinearTableLanes::View& table, float* samples, int count) noexcept;
void linearTableAvx2 (const LinearTableLanes::View& table, float* samples, int count) noexcept;
} // namespace vxdsp
