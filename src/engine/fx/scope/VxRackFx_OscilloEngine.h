#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"

class ScopeData;

// The rack's oscilloscope (type 34): passes the signal unchanged and copies
// the first channel of each block into the processor's scope. It has no
// on/off switch of its own; the unit's power acts on the display.
class VxRackFx_OscilloEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_OscilloEngine (ScopeData* scope);
    ~VxRackFx_OscilloEngine() override;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}
    void clearBuffers() override {}

private:
    ScopeData* scope;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_OscilloEngine)
};
