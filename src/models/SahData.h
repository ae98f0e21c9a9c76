#pragma once

#include "models/VxDataModelBase.h"

// Parameters of the sample-and-hold unit and its display value.
class SahData : public VxDataModelBase
{
public:

    SahData();
    ~SahData() override;

    void initialise() override;

    std::atomic<bool> on { true };
    std::atomic<int32_t> mode { 0 };
    std::atomic<int32_t> source { 0 };
    std::atomic<int32_t> trigger { 0 };
    std::atomic<bool> bipolar { false };
    std::atomic<bool> oneShot { false };
    std::atomic<int32_t> sync { 0 };
    std::atomic<float> rate { 0.0f };
    std::atomic<float> offset { 0.5f };
    std::atomic<float> fade { 0.0f };
    std::atomic<float> delay { 0.0f };
    std::atomic<float> smooth { 0.0f };
    std::atomic<float> level { 1.0f };
    std::atomic<bool> retrigger { false };
    // The engine's current output in display form, written by the audio
    // thread once per block and polled by the editor.
    std::atomic<float> displayValue { 0.0f };
    // Raised by one for each restart of the trace; every display keeps the
    // count it has seen, so each of them (docked and floating page) restarts.
    std::atomic<uint32_t> traceRestarts { 0 };
    // Raised by every parameter change; the processor's display timer clears it.
    std::atomic<bool> displayChanged { false };

private:
    JUCE_DECLARE_NON_COPYABLE (SahData)
};
