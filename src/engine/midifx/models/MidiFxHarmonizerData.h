#pragma once

#include <array>
#include "models/MidiFxDataModelBase.h"

// Harmonizer unit: up to six shifted copies of every note.
class MidiFxHarmonizerData : public MidiFxDataModelBase
{
public:
    static constexpr const char* stateType = "MidiFX_Harmonizer";
    static constexpr int numVoices = 6;

    MidiFxHarmonizerData();

    void initialise() override;

    std::array<std::atomic<float>, numVoices> pitchShift;     // semitones -36..36
    std::array<std::atomic<float>, numVoices> velocityFactor; // 0.01..2
    std::atomic<bool> changed { true };  // cleared by the engine when it rebuilds its voices
};
