/*
 * Passes ladder channels to the SSE2 or AVX2 kernel, together with plain views of the input and
 * feedback saturation tables. The views spare the kernels the table class itself.
 */
#include "dsp/kernels/LadderLanes.h"

#include "dsp/kernels/SimdDispatch.h"
#include "dsp/tables/SaturationTable.h"

#include "dsp/kernels/LadderLanesKernel.h"
#include "dsp/kernels/LanesSse2.h"

namespace vxdsp
{

void ladderLanesSse2 (const LadderLanes::Lane* lanes, int numLanes, int numSamples,
                      const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept
{
    runLadderLanes<Sse2> (lanes, numLanes, numSamples, input, feedback);
}

LadderLanes::Table LadderLanes::viewOf (const SaturationTable& table) noexcept
{
    // The values follow the field order of Table; swapping two of the floats would still compile
    // but would misplace the lookup's index or clip range.
    return { table.getPoints(), table.getPointSteps(), table.getScaler(), table.getOffset(), table.getMinimum(),
             table.getMaximum() };
}

void LadderLanes::process (const Lane* lanes, int numLanes, int numSamples,
                           const SaturationTable& inputSaturation, const SaturationTable& feedbackSaturation) noexcept
{
    processAtWidth (SimdDispatch::laneWidth(), lanes, numLanes, numSamples, inputSaturation, feedbackSaturation);
}

void LadderLanes::processAtWidth (int width, const Lane* lanes, int numLanes, int numSamples,
                                  const SaturationTable& inputSaturation, const SaturationTable& feedbackSaturation) noexcept
{
    // Returns before either table is read, leaving samples and states as they were.
    if (lanes == nullptr || numLanes <= 0 || numSamples <= 0)
        return;

    const auto in = viewOf (inputSaturation);
    const auto fb = viewOf (feedbackSaturation);

    // Both conditions must hold, so a requested width of 8 still runs four lanes where wide ones
    // are unavailable.
    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
        ladderLanesAvx2 (lanes, numLanes, numSamples, in, fb);
    else
        ladderLanesSse2 (lanes, numLanes, numSamples, in, fb);
}
} // namespace vxdsp
