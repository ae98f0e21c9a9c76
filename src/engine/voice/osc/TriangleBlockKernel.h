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
// dt is finite (a register well clear of the corners is known to without
// working out t1 and t2).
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
    // Farther than this from 0.25 and 0.75 a phase is clear of both corners
    // whatever t1 and t2 round to (their roundings are below 1e-7).
    const Reg clear = V::set1 (dt + 1.0e-6f);
    const Reg absMask = V::set1 (-0.0f);

    for (; i + W <= numSamples; i += W)
    {
        // Registers in range (no NaN) and clear of the corners, in a loop of
        // their own, are the naive wave.
        if (finiteDt)
        {
            for (; i + W <= numSamples; i += W)
            {
                const Reg phase = V::loadu (phases + i);
                const Reg near = V::orBits (V::orBits (V::notGreaterEqual (phase, zero), V::greaterEqual (phase, one)),
                                            V::orBits (V::notGreaterEqual (V::andNotBits (absMask, V::sub (phase, quarter)), clear),
                                                       V::notGreaterEqual (V::andNotBits (absMask, V::sub (phase, threeQuarters)),
                                                                           clear)));
                if (V::anySet (near))
                    break;
                V::storeu (out + i, V::add (zero, Lanes::naive (phase)));
            }
            if (i + W > numSamples)
                break;
        }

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
