/*
 * Fills a block with LFO phases, then replaces each phase in place with its value on a sine curve
 * tabulated at construction.
 */
#include "dsp/kernels/SineLfoFill.h"

#include "dsp/tables/SharedCurveTables.h"

#include <cmath>

namespace vxdsp
{
namespace
{
constexpr int sineCurve = 8;
} // namespace

SineLfoFill::SineLfoFill()
{
    // The shared bank's table, with a NaN of the curve taken as 0.
    table.initialise ([] (float x)
                      {
                          const float y = SharedCurveTables::evaluate (sineCurve, x);
                          // A NaN stored as a table point would spread to lookups interpolated
                          // from it.
                          return std::isnan (y) ? 0.0f : y;
                      },
                      SharedCurveTables::minInput (sineCurve), 1.0f, numPoints);
}

void SineLfoFill::fill (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) const noexcept
{
    fillLfoPhaseBlock (phasor, block, numSamples);

    // The clamp keeps the lookup inside the channel: 600 samples asked of a 512-sample block give
    // 512, a negative number gives 0.
    if (block.getNumChannels() > 0)
        table.process (block.getChannelPointer (0), juce::jlimit (0, (int) block.getNumSamples(), numSamples));
}
} // namespace vxdsp
