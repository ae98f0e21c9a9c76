#pragma once

#include "dsp/mod/ModulatableParam.h"
#include "models/VxDataModelBase.h"

struct EnvelopeParams
{
    std::atomic<float> velocity { 0.0f };
    std::atomic<float> attackShape { 0.5f };
    std::atomic<float> decayReleaseShape { 0.5f };
    vxdsp::ModulatableParam attack;
    vxdsp::ModulatableParam decay;
    vxdsp::ModulatableParam sustain;
    vxdsp::ModulatableParam release;
};

// The four ADSR envelopes of every voice: ampenv, modenv1, modenv2, modenv3.
class EnvData : public VxDataModelBase
{
public:
    static constexpr int numEnvelopes = 4;

    EnvData();
    ~EnvData() override;

    void initialise() override;
    // Group 0 attack, 1 decay, 2 sustain, 3 release of envelope 0..3 (after
    // initialise), or nullptr.
    vxdsp::ModulatableParam* getStage (int group, int envelope) noexcept;

    EnvelopeParams envelopes[numEnvelopes];

private:
    JUCE_DECLARE_NON_COPYABLE (EnvData)
};
