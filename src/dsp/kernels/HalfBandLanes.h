#pragma once

namespace vxdsp
{

// The twice over-sampling half-band polyphase IIR (two paths of cascaded
// first-order allpass sections) for many channels side by side, one per SIMD
// lane (4 with SSE2, 8 with AVX2). Every lane computes exactly what the
// framework's two-times polyphase IIR stage computes per channel.
class HalfBandLanes
{
public:
    static constexpr int maxStages = 16;

    // The sections' coefficients: the direct path's first, then the delayed
    // path's; the direct path has numStages - numStages / 2 of them.
    struct Coefficients
    {
        float alpha[maxStages] {};
        int numStages = 0;
    };

    // Up: input numSamples values, output 2 numSamples, state numStages values.
    // Down: input 2 numSamples values, output numSamples, state numStages
    // values and the delayed path's previous output.
    struct Lane
    {
        const float* input = nullptr;
        float* output = nullptr;
        float* state = nullptr;
    };

    static void up (const Coefficients& coefficients, const Lane* lanes, int numLanes, int numSamples) noexcept;
    static void down (const Coefficients& coefficients, const Lane* lanes, int numLanes, int numSamples) noexcept;

    // The same at a given width (4 or 8; 8 only where the processor has it).
    static void upAtWidth (int width, const Coefficients& coefficients, const Lane* lanes, int numLanes, int numSamples) noexcept;
    static void downAtWidth (int width, const Coefficients& coefficients, const Lane* lanes, int numLanes, int numSamples) noexcept;

    // Sets every allpass state within 1e-8 of 0 to 0, as the framework does
    // after each block.
    static void snapToZero (float* state, int numStates) noexcept;
};

void halfBandUpSse2 (const HalfBandLanes::Coefficients&, const HalfBandLanes::Lane*, int, int) noexcept;
void halfBandDownSse2 (const HalfBandLanes::Coefficients&, const HalfBandLanes::Lane*, int, int) noexcept;
void halfBandUpAvx2 (const HalfBandLanes::Coefficients&, const HalfBandLanes::Lane*, int, int) noexcept;
void halfBandDownAvx2 (const HalfBandLanes::Coefficients&, const HalfBandLanes::Lane*, int, int) noexcept;
} // namespace vxdsp
