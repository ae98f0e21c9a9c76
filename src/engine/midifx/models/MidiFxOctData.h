#pragma once

#include "models/MidiFxDataModelBase.h"

// Octave unit: shifts every note by whole octaves.
class MidiFxOctData : public MidiFxDataModelBase
{
public:
    static constexpr const char* stateType = "MidiFX_Octave";

    MidiFxOctData() = default;

    void initialise() override;

    std::atomic<float> octave { 0.0f };   // -2..2
    std::atomic<bool> changed { true };   // cleared by the engine when it takes the octave
};
