#pragma once

#include "models/MidiFxDataModelBase.h"

// Transpose unit: shifts every note by semitones.
class MidiFxTranspData : public MidiFxDataModelBase
{
public:
    static constexpr const char* stateType = "MidiFX_Transpose";

    MidiFxTranspData() = default;

    void initialise() override;

    std::atomic<float> semitones { 0.0f }; // -12..12
    std::atomic<bool> changed { true };    // cleared by the engine when it takes the shift
};
