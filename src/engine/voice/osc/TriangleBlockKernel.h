#pragma once

// polyBlampTriangle a register of lanes at a time, generic over the lane type
// (LanesSse2.h, LanesAvx2.h). Included only by the files that instantiate it
// for one instruction set (internal linkage).

#include "dsp/kernels/TriangleLanes.h"
#include "engine/voice/osc/OscKernels.h"

#include <cmath>

namespace
{
// From sample i on, whole registers of phases; returns the samples done. Bit
// for bit the scalar result: a register with a phase outside [0, 1) takes the
// scalar form, one with no phase near a corner adds +0 to the naive wave when
// dt is finite.
template <class V>
int renderTriangleRegisters (float* out, const float* phases, int i, int numSamples, float dt) noexcept
{
    using Reg = typename V::Reg;
    using Lanes = vxdsp::TriangleLanesOf<V>;
    constexpr int W = V::width;

    const Reg dtv = V::set1 (dt);
    const Reg oneMinusDt = V::set1 (1.0f - dt);
    const Reg quarter = V::set1 (0.25f);
    const Reg threeQuarters = V::set1 (0.75f);
    const Reg four = V::set1 (4.0f);
    const Reg one = V::set1 (1.0f);
    const Reg zero = V::set1 (0.0f);
    const bool finiteDt = std::isfinite (dt);

    for (; i + W <= numSamples; i += W)
    {
        const Reg phase = V::loadu (phases + i);
        if (V::anySet (V::orBits (V::notGreaterEqual (phase, zero), V::greaterEqual (phase, one))))
        {
            for (int k = i; k < i + W; ++k)
                out[k] = polyBlampTriangle (phases[k], dt);
            continue;
        }

        const Reg t1 = Lanes::fractionBelowTwo (V::add (phase, quarter));
        const Reg t2 = Lanes::fractionBelowTwo (V::add (phase, threeQuarters));
        const Reg wave = Lanes::naive (phase);

        const Reg nearCorner = V::orBits (V::orBits (V::lessThan (t1, dtv), V::greaterThan (t1, oneMinusDt)),
                                          V::orBits (V::lessThan (t2, dtv), V::greaterThan (t2, oneMinusDt)));
        if (finiteDt && ! V::anySet (nearCorner))
        {
            V::storeu (out + i, V::add (zero, wave));
            continue;
        }

        const Reg corners = V::sub (Lanes::polyBlamp (t1, dtv, oneMinusDt), Lanes::polyBlamp (t2, dtv, oneMinusDt));
        V::storeu (out + i, V::add (V::mul (V::mul (corners, four), dtv), wave));
    }
    return i;
}
} // namespace
