#pragma once

#include <array>
#include "models/MidiFxDataModelBase.h"

// Note-chance unit: the chance, the target range and the twelve target keys.
class MidiFxNoteChanceData : public MidiFxDataModelBase
{
public:
    static constexpr const char* stateType = "MidiFX_Chance";
    static constexpr int numKeys = 12;

    MidiFxNoteChanceData();

    void initialise() override;

    std::atomic<float> chance { 1.0f };
    std::atomic<float> targetHigh { 1.0f };
    std::atomic<float> targetLow { 0.0f };
    std::array<std::atomic<bool>, numKeys> keyEnabled;  // pitch class k, from the multiples of 12
    std::atomic<bool> maskChanged { true };             // cleared by the engine when it copies the keys
};
