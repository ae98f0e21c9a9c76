#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the tremolo/auto-pan unit (rack type 23); its ids start with "fx_trepan_".
class FxTrePanData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Rate,
        PhaseOffset,
        Start,
        Shape,
        Depth,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_TrePan";

    FxTrePanData();
    ~FxTrePanData() override = default;

    void initialise() override;

    std::atomic<int32_t> wave { 0 }; // "fx_trepan_wave"
    std::atomic<int32_t> syncMode { 0 }; // "fx_trepan_sync"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

    // Host position in quarter notes in the block where the transport
    // starts; -1 in every other block. Written by the processor.
    std::atomic<double> transportStartPosition { -1.0 };

    // Repaint tick for the wave display: raised by the engine and the panel,
    // cleared by the display.
    std::atomic<bool> waveDisplayDirty { true };

private:
    JUCE_DECLARE_NON_COPYABLE (FxTrePanData)
};
