/*
 * Feeds the first channel to the scope and leaves the audio untouched; without a scope, or with a
 * block that has no channels, it does nothing.
 */
#include "engine/fx/scope/VxRackFx_OscilloEngine.h"

#include "engine/fx/scope/ScopeData.h"

VxRackFx_OscilloEngine::VxRackFx_OscilloEngine (ScopeData* s)
    : scope (s)
{
}

VxRackFx_OscilloEngine::~VxRackFx_OscilloEngine() = default;

void VxRackFx_OscilloEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();

    if (scope != nullptr && block.getNumChannels() > 0)
        scope->pushSamples (block.getSingleChannelBlock (0));
}
