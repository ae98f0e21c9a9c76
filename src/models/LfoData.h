#pragma once

#include "models/ParameterModel.h"
#include "models/ModelFieldTable.h"
#include "models/TraceBuffer.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

struct LfoUnitRecord
{
    static constexpr int traceCapacity = 64;

    std::atomic<bool> enabled { true };
    std::atomic<int32_t> wave { 0 };
    std::atomic<int32_t> triggerMode { 0 };
    std::atomic<bool> bipolar { false };
    std::atomic<bool> oneShot { false };
    std::atomic<int32_t> sync { 0 };
    std::atomic<bool> invert { false };
    std::atomic<bool> square { false };
    std::atomic<bool> saturate { false };
    std::atomic<float> rate { 0.0f };
    std::atomic<float> phase { 0.0f };
    std::atomic<float> offset { 0.5f };
    std::atomic<float> delay { 0.0f };
    std::atomic<float> fade { 0.0f };
    std::atomic<float> level { 1.0f };
    std::atomic<bool> retrigger { false };
    TraceBuffer<float, traceCapacity> phaseTrace;
    std::atomic<bool> phaseTraceReady { false };
};

// Parameters of the LFO units and the hand-over of their phases to the
// editor.
class LfoData : public ParameterModel
{
public:
    static constexpr int numUnits = 4;
    static constexpr int numTracedUnits = 2;

    LfoData() = default;

    void initialise();
    bool holdsParameter (const juce::String& parameterId) const { return parameterIds.contains (parameterId); }
    // A change by id, or by the id's position in parameterIds (positions
    // outside the list change nothing).
    void parameterChanged (const juce::String& parameterId, float newValue);
    void parameterChangedAt (int index, float newValue) override;

    // Phase trace of units 1 and 2: synthesiser at block start and end, the
    // LFO engines in between, the editor's overlay when a trace is ready.
    void beginTraceBlock() noexcept;
    void appendPhase (int unit, float phase) noexcept;
    void endTraceBlock() noexcept;
    int takePhaseTrace (int unit, float* destination, int maxValues) noexcept;   // -1 when none

    // Editor side, message thread: every display of a unit keeps its own
    // sequence number. A ready trace is moved into the unit's snapshot (which
    // lets the engine record again); a display whose number differs from the
    // snapshot's copies it and takes the number. Several displays of one unit
    // thus all see every trace. Returns -1 when nothing is new for `lastSeen`.
    int readPhaseSnapshot (int unit, float* destination, int maxValues, uint32_t& lastSeen);

    LfoUnitRecord units[numUnits];
    juce::StringArray parameterIds;
    const juce::StringArray& getParameterIds() const noexcept override { return parameterIds; }
    std::atomic<bool> traceRecording { false };
    // Raised by every parameter change (and by the state reader); the
    // processor's display timer clears it.
    std::atomic<bool> displayChanged { false };

private:
    ModelFieldTable fields;
    struct PhaseSnapshot
    {
        std::array<float, LfoUnitRecord::traceCapacity> values {};
        int count = 0;
        uint32_t sequence = 0;
    };
    PhaseSnapshot snapshots[numTracedUnits];
    juce::SpinLock snapshotLock;

    JUCE_DECLARE_NON_COPYABLE (LfoData)
};
