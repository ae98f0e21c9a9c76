#pragma once

#include <array>
#include "models/MidiFxDataModelBase.h"

// Note-echo unit: delay, repeat count, pitch step and the eight echo steps.
class MidiFxNoteEchoData : public MidiFxDataModelBase
{
public:
    static constexpr const char* stateType = "MidiFX_NoteEcho";
    static constexpr int numSteps = 8;

    MidiFxNoteEchoData();

    void initialise() override;

    // The unit's on/off switch under the name the echo engine uses.
    std::atomic<bool>& echoOn { enabled };

    std::atomic<float> syncTime { 0.0f };   // 0..15: 1 to 16 sixteenths
    std::atomic<float> freeTime { 0.0f };   // 0..1
    std::atomic<bool> sync { true };
    std::atomic<float> offset { 0.0f };     // -1..1
    std::atomic<float> repeats { 0.0f };    // 0..7
    std::atomic<float> pitchStep { 0.0f };  // -12..12
    std::array<std::atomic<float>, numSteps> stepVelocity;
    std::array<std::atomic<bool>, numSteps> stepOn;
    std::array<std::atomic<float>, numSteps> stepShift;
};
