#include "engine/voice/dsp/NanGuards.h"
#include "engine/voice/osc/OscModHelpers.h"

#include "engine/fx/base/AddModSource.h"
#include "engine/voice/dsp/tables/CurveFunctions.h"
#include "engine/voice/mod/ModulationRouting.h"
#include "models/ModulatableParam.h"

namespace oscmod
{
float modulationOf (const ModulatableParam& param, const SharedSCurveTables& sCurves, int depthCurve,
                    const juce::dsp::AudioBlock<float>& modBlock,
                    const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept
{
    const auto n = (size_t) juce::jlimit (0, (int) modBlock.getNumSamples(), numSamples);
    const auto head = n > 0 ? modBlock.getSubBlock (0, n) : juce::dsp::AudioBlock<float>();
    return getModulationAmount (head, noteSources, param, sCurves, depthCurve);
}

void addModSlots (juce::dsp::AudioBlock<float>& block, const ModulatableParam& param,
                  const SharedSCurveTables& sCurves,
                  const juce::dsp::AudioBlock<float>& noteSources,
                  const juce::dsp::AudioBlock<float>& modBlock) noexcept
{
    const int mask = param.slotMask.load (std::memory_order_relaxed);
    if ((mask & 1) != 0)
        addModSource (block, noteSources, modBlock, param.source1.load (std::memory_order_relaxed),
                      shapeModDepth (sCurves, param.depth1.load (std::memory_order_relaxed), 0));
    if ((mask & 2) != 0)
        addModSource (block, noteSources, modBlock, param.source2.load (std::memory_order_relaxed),
                      shapeModDepth (sCurves, param.depth2.load (std::memory_order_relaxed), 0));
}
} // namespace oscmod
