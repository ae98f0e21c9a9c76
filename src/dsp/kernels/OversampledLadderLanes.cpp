#include "dsp/kernels/OversampledLadderLanes.h"

#include "dsp/kernels/SimdDispatch.h"
#include "dsp/tables/SaturationTable.h"

#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/OversampledLadderLanesKernel.h"

#include <cstring>

namespace vxdsp
{
void oversampledLadderSse2 (const OversampledLadderLanes::Pass& pass, int start, int numSamples,
                            const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept
{
    // A lone lane runs in the low float of a register: the same operations
    // as in a register of four, less the three silent lanes' table reads,
    // transposes and dropped output.
    if (pass.numLanes == 1)
        runOversampledLadder<Sse2Single> (pass, start, numSamples, input, feedback);
    else
        runOversampledLadder<Sse2> (pass, start, numSamples, input, feedback);
}

namespace
{
void coefficientsOf (const LadderLanes::Lane& v, float* values) noexcept
{
    const float all[OversampledLadderLanes::numCoefficients] = { v.drive, v.gain, v.drive2, v.gain2, v.feedback,
                                                                 v.compensation, v.dcPole, v.a1, v.b0, v.b1, v.mix[0],
                                                                 v.mix[1], v.mix[2], v.mix[3], v.mix[4] };
    std::memcpy (values, all, sizeof (all));
}
} // namespace

void OversampledLadderLanes::Bank::setCoefficients (int lane, const LadderLanes::Lane& v) noexcept
{
    float values[numCoefficients];
    coefficientsOf (v, values);
    for (int k = 0; k < numCoefficients; ++k)
        coefficients[k][lane] = values[k];
}

void OversampledLadderLanes::Bank::clearLanes (int first, int last) noexcept
{
    for (int l = first; l < last; ++l)
    {
        for (auto& column : coefficients)
            column[l] = 0.0f;
        for (auto& column : ladder)
            column[l] = 0.0f;
        for (auto& column : up)
            column[l] = 0.0f;
        for (auto& column : down)
            column[l] = 0.0f;
    }
}

void OversampledLadderLanes::process (const Pass& pass, int start, int numSamples,
                                      const SaturationTable& inputSaturation, const SaturationTable& feedbackSaturation) noexcept
{
    processAtWidth (SimdDispatch::laneWidth(), pass, start, numSamples, inputSaturation, feedbackSaturation);
}

void OversampledLadderLanes::processAtWidth (int width, const Pass& pass, int start, int numSamples,
                                             const SaturationTable& inputSaturation,
                                             const SaturationTable& feedbackSaturation) noexcept
{
    if (pass.bank == nullptr || pass.up == nullptr || pass.down == nullptr || pass.inputs == nullptr || pass.outputs == nullptr
        || pass.numLanes <= 0 || numSamples <= 0 || start < 0 || pass.firstLane < 0
        || pass.firstLane % laneAlignment != 0 || pass.firstLane + pass.numLanes > maxLanes
        || (pass.chainedFirstLane >= 0 && (pass.chainedFirstLane % laneAlignment != 0
                                           || pass.chainedFirstLane + pass.numLanes > maxLanes))
        || pass.up->numStages <= 0 || pass.up->numStages > HalfBandLanes::maxStages
        || pass.down->numStages <= 0 || pass.down->numStages > HalfBandLanes::maxStages)
        return;

    const auto in = LadderLanes::viewOf (inputSaturation);
    const auto fb = LadderLanes::viewOf (feedbackSaturation);

    if (width < SimdDispatch::wideWidth || ! SimdDispatch::wideLanesAvailable())
    {
        oversampledLadderSse2 (pass, start, numSamples, in, fb);
        return;
    }

    // A last group of at most four lanes (up to four voices of one filter
    // stage) runs four wide: a wide register that is half silence costs more
    // than a narrow one that is full. The AVX2 file runs it, and a lone lane,
    // in SSE2's registers. A lane computes the same at either width.
    const int tail = pass.numLanes % SimdDispatch::wideWidth;
    if (tail == 0 || tail > SimdDispatch::baselineWidth || pass.numLanes == tail)
    {
        oversampledLadderAvx2 (pass, start, numSamples, in, fb);
        return;
    }

    Pass wide = pass;
    wide.numLanes = pass.numLanes - tail;
    oversampledLadderAvx2 (wide, start, numSamples, in, fb);

    Pass narrow = pass;
    narrow.firstLane = pass.firstLane + pass.numLanes - tail;
    narrow.numLanes = tail;
    if (pass.chainedFirstLane >= 0)
        narrow.chainedFirstLane = pass.chainedFirstLane + pass.numLanes - tail;
    oversampledLadderAvx2 (narrow, start, numSamples, in, fb);
}
} // namespace vxdsp
