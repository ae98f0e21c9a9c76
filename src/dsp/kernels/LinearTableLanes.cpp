/*
 * Tabulates a function at evenly spaced points and reads it back by linear interpolation, one
 * sample at a time or a block in place. initialise must run first: until then processSample gives
 * 0 and the block calls leave the samples as they are. The reads pass a View that points into
 * data, so it holds only until the table is rebuilt.
 */
#include "dsp/kernels/LinearTableLanes.h"

#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/LinearTableLanesKernel.h"
#include "dsp/kernels/SimdDispatch.h"

#include <juce_core/juce_core.h>

namespace vxdsp
{
void linearTableSse2 (const LinearTableLanes::View& t, float* samples, int count) noexcept
{
    linearTableLanes<Sse2> (t, samples, count);
}

void LinearTableLanes::initialise (const std::function<float (float)>& f, float newMinInput, float newMaxInput, int numPoints)
{
    numPoints = juce::jmax (2, numPoints);
    minInput = newMinInput;
    maxInput = newMaxInput;
    // Maps an input to a table index: -1..1 with 5 points gives scaler 2 and offset 2, so 0.5
    // reads index 3. The range must not be empty, or this divides by zero.
    scaler = (float) (numPoints - 1) / (maxInput - minInput);
    offset = -minInput * scaler;

    // The points and the guard point past the end, as the framework's table has them.
    data.assign ((size_t) numPoints + 1, 0.0f);
    for (int i = 0; i < numPoints; ++i)
        data[(size_t) i] = f (juce::jlimit (minInput, maxInput,
                                            juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), minInput, maxInput)));
    // An input at maxInput lands on the last point, and the interpolation still reads the one
    // after it.
    data[(size_t) numPoints] = data[(size_t) numPoints - 1];
}

float LinearTableLanes::processSample (float input) const noexcept
{
    if (! isInitialised())
        return 0.0f;
    return linearTableSample ({ data.data(), minInput, maxInput, scaler, offset }, input);
}

void LinearTableLanes::process (float* samples, int count) const noexcept
{
    processAtWidth (SimdDispatch::laneWidth(), samples, count);
}

void LinearTableLanes::processAtWidth (int width, float* samples, int count) const noexcept
{
    if (samples == nullptr || count <= 0 || ! isInitialised())
        return;

    const View view { data.data(), minInput, maxInput, scaler, offset };
    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
        linearTableAvx2 (view, samples, count);
    else
        linearTableSse2 (view, samples, count);
}
} // namespace vxdsp
