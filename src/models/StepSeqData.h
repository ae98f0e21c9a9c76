#pragma once

#include "models/StateText.h"
#include "models/TraceBuffer.h"
#include "models/VxDataModelBase.h"

#include <array>

struct StepSeqUnitParams
{
    static constexpr int numSteps = 32;
    static constexpr int tableSize = 1024;
    static constexpr int traceCapacity = 64;
    // currentStep before the engine has reported any step.
    static constexpr int32_t noStep = -2;

    std::atomic<bool> enabled { true };
    std::atomic<int32_t> triggerMode { 0 };
    std::atomic<bool> bipolar { false };
    std::atomic<bool> oneShot { false };
    std::atomic<bool> sustainOn { false };
    std::atomic<float> sustainPos { 0.5f };
    std::atomic<int32_t> direction { 0 };
    std::atomic<int32_t> startStep { 0 };
    std::atomic<int32_t> endStep { 15 };
    std::atomic<int32_t> sync { 0 };
    std::atomic<float> rate { 0.0f };
    std::atomic<float> gate { 1.0f };
    std::atomic<float> shuffle { 0.0f };
    std::atomic<float> delay { 0.0f };
    std::atomic<float> fade { 0.0f };
    std::atomic<float> smooth { 0.0f };
    std::atomic<bool> retrigger { false };
    std::atomic<float> stepValues[numSteps] {};
    // Written by the audio thread, polled by the editor's step display.
    std::atomic<int32_t> currentStep { noStep };
    // Both tables are guarded by StepSeqData::lock.
    std::array<float, tableSize> envelopeTable {};
    std::array<float, tableSize> savedEnvelopeTable {};
    mutable StateText::Cache savedText;
    std::atomic<int32_t> tableVersion { 0 };
    TraceBuffer<int32_t, traceCapacity> stepTrace;
    TraceBuffer<float, traceCapacity> envelopeTrace;
};

// The three SEQ/MEnv units: sequencer and envelope parameters, step values,
// the drawn envelope tables with their state text, and the position traces.
class StepSeqData : public VxDataModelBase
{
public:
    static constexpr int tableBytes = StepSeqUnitParams::tableSize * 4;
    static constexpr float tableMinimum = 0.00000001f;

    StepSeqData();
    ~StepSeqData() override;

    void initialise() override;

    // State text of unit n's saved table (non-finite values written as 0).
    juce::String getStepTableText (int n) const;
    // Replaces both tables of unit n from a text of exactly 4,096 bytes;
    // values are kept in 1e-8 .. 1 (non-finite gives 1e-8). An empty text, a
    // text of another size and a malformed text leave the tables as they are.
    // Returns true when the tables were replaced.
    bool loadStepTableText (const juce::String& text, int n);

    // The editor's drawn shape: stored only with exactly tableSize values;
    // raises tableVersion after the tables are complete.
    bool replaceEnvelopeTable (const float* values, int numValues, int n);

    // Envelope engine, audio thread: copies unit n's table when the lock is
    // free and reports the version it copied. Returns false, copying nothing,
    // when the editor or the state reader is writing the table.
    bool tryCopyEnvelopeTable (int n, float* destination, int32_t& copiedVersion) const noexcept;

    void copySavedEnvelopeTable (int n, float* destination) const;

    // Position traces of all units: synthesiser at block start and end, the
    // engines in between, the editor when ready.
    void beginTraceBlock() noexcept;
    void appendStep (int n, int32_t step) noexcept;
    void appendEnvelopePosition (int n, float position) noexcept;
    void endTraceBlock() noexcept;
    bool takeTraces (int n, int32_t* steps, int& numSteps, float* positions, int& numPositions, int maxValues) noexcept;

    // Editor side, message thread: a ready block of traces is moved into the
    // snapshots of all three units at once (which lets the engine record
    // again), so no unit's display hides a block from another's. Each display
    // keeps its own sequence number and copies its unit's snapshot when the
    // number differs; returns false when nothing is new for `lastSeen`.
    bool readTraceSnapshot (int n, int32_t* steps, int& numSteps, float* positions, int& numPositions,
                            int maxValues, uint32_t& lastSeen);

    int32_t numUnits = 3;
    int32_t tableSize = StepSeqUnitParams::tableSize;
    StepSeqUnitParams units[3];
    std::atomic<bool> traceReady { false };
    std::atomic<bool> traceRecording { false };
    // Raised by every parameter change; the processor's display timer clears it.
    std::atomic<bool> displayChanged { false };

private:
    struct TraceSnapshot
    {
        std::array<int32_t, StepSeqUnitParams::traceCapacity> steps {};
        std::array<float, StepSeqUnitParams::traceCapacity> positions {};
        int numSteps = 0, numPositions = 0;
    };
    TraceSnapshot snapshots[3];
    uint32_t snapshotSequence = 0;
    juce::SpinLock snapshotLock;

    static bool isUnit (int n) noexcept { return n >= 0 && n < 3; }
    static float clampTableValue (float value) noexcept;

    JUCE_DECLARE_NON_COPYABLE (StepSeqData)
};
