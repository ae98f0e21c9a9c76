/*
 * Computes how far a parameter is moved by its two modulation slots, as one number per block. Each
 * slot turns a source and a depth into a product, and the two products are summed and then
 * limited. The overloads that take a parameter read its atomic fields, shape the depths through an
 * S-curve and pass them to the plain version. Translation between source numbers and their short
 * names is also done here.
 */
#include "dsp/mod/ModulationRouting.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/mod/ModulatableParam.h"

#include <cmath>

namespace vxdsp
{

namespace
{
// The position in this list is the source number, so its order has to follow the ModSource enum;
// entry 0 stands for no source.
constexpr const char* shortNames[ModSource::numSources] {
    "", "PB", "MW", "PS", "V", "KT", "A", "R", "LFO1", "LFO2", "SAH",
    "SEQMENV1", "SEQMENV2", "SEQMENV3", "ENV1", "ENV2", "ENV3", "ENV4",
    "MATH1", "MATH2", "MACRO1", "MACRO2", "MACRO3", "MACRO4"
};

// Keeps the amount strictly inside -1..1.
constexpr float amountLimit = 0.999999f;
} // namespace

const char* ModSource::shortName (int source) noexcept
{
    return source >= 1 && source < numSources ? shortNames[source] : "";
}

int ModSource::fromShortName (const juce::String& name) noexcept
{
    if (name.isEmpty())
        return none;

    // The search starts at 1, since entry 0 is the empty name.
    for (int s = 1; s < numSources; ++s)
        if (name == shortNames[s])
            return s;

    return none;
}

float getModulationSlotValue (const juce::dsp::AudioBlock<const float>& modBlock,
                              const juce::dsp::AudioBlock<const float>& sourceValues,
                              int source, float depth) noexcept
{
    // Leaving before the source is read also keeps an infinite source value from turning a zero
    // depth into NaN.
    if (source < 1 || depth == 0.0f)
        return 0.0f;

    // Numbers that are too high fall to the last source: 40 becomes 23 and so reads channel 15.
    source = ModSource::clampSource (source);

    if (source < ModSource::firstSignalSource)
    {
        const auto index = (size_t) (source - 1);
        if (sourceValues.getNumChannels() == 0 || index >= sourceValues.getNumSamples())
            return 0.0f;
        return depth * sourceValues.getSample (0, (int) index);
    }

    const auto channel = (size_t) (source - ModSource::firstSignalSource);
    if (channel >= modBlock.getNumChannels() || modBlock.getNumSamples() == 0)
        return 0.0f;

    // This is the signed maximum, not the largest magnitude: a channel running from -0.8 to -0.2
    // yields -0.2, and with depth -0.5 the slot gives 0.1.
    const float maximum = juce::FloatVectorOperations::findMaximum (modBlock.getChannelPointer (channel),
                                                                    (int) modBlock.getNumSamples());
    return depth * maximum;
}

float getModulationAmount (const juce::dsp::AudioBlock<const float>& modBlock,
                           const juce::dsp::AudioBlock<const float>& sourceValues,
                           int source1, float depth1,
                           int source2, float depth2) noexcept
{
    // The slots are summed before the limit, so they can offset each other: 1.5 and -0.9 give 0.6,
    // where limiting each first would give about 0.1.
    const float x = getModulationSlotValue (modBlock, sourceValues, source1, depth1)
                  + getModulationSlotValue (modBlock, sourceValues, source2, depth2);

    // NaN fails every comparison and would pass through jlimit, so it is caught first; infinities
    // of opposite sign in the two slots would produce one.
    if (std::isnan (x))
        return 0.0f;
    return juce::jlimit (-amountLimit, amountLimit, x);
}

float getModulationAmount (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& sourceValues,
                           int source1, float depth1,
                           int source2, float depth2) noexcept
{
    return getModulationAmount (juce::dsp::AudioBlock<const float> (modBlock),
                                juce::dsp::AudioBlock<const float> (sourceValues),
                                source1, depth1, source2, depth2);
}

float getModulationAmount (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& sourceValues,
                           const ModulatableParam& param,
                           const SharedSCurveTables& sCurves,
                           int depthCurve) noexcept
{
    // The stored flag decides here, not the slots themselves, so updateModulationFlags has to run
    // after a source or depth changes, or a newly set slot has no effect.
    if (! param.modulated.load (std::memory_order_relaxed))
        return 0.0f;

    // Only the depths are shaped; the source values enter the product as they are.
    return getModulationAmount (modBlock, sourceValues,
                                param.source1.load (std::memory_order_relaxed),
                                shapeModDepth (sCurves, param.depth1.load (std::memory_order_relaxed), depthCurve),
                                param.source2.load (std::memory_order_relaxed),
                                shapeModDepth (sCurves, param.depth2.load (std::memory_order_relaxed), depthCurve));
}

float getModulatedValue (const juce::dsp::AudioBlock<float>& modBlock,
                         const juce::dsp::AudioBlock<float>& sourceValues,
                         const ModulatableParam& param,
                         const SharedSCurveTables& sCurves,
                         int depthCurve) noexcept
{
    // The limit applies to the amount alone, not to this sum: a value of 0.8 with an amount of 0.5
    // returns 1.3.
    return param.value.load (std::memory_order_relaxed)
         + getModulationAmount (modBlock, sourceValues, param, sCurves, depthCurve);
}
} // namespace vxdsp
