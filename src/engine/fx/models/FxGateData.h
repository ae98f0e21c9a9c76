#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/fx/models/FxLevelQueue.h"
#include "models/FxDataModelBase.h"

// Data model of the noise gate unit (rack type 30); its ids start with "fx_ngate_".
class FxGateData : public FxDataModelBase
{
public:
    // Modulatable parameters in id-list order; the index into `mod`.
    enum Group : int
    {
        Threshold,
        Ratio,
        Range,
        Attack,
        Hold,
        Release,
        NumGroups
    };

    static constexpr int numParameterIds = 31;
    static constexpr const char* stateType = "AudioFX_Gate";

    FxGateData();
    ~FxGateData() override = default;

    void initialise() override;
    void parameterChanged (const juce::String& id, float value) override;
    void updateModulationFlags (int group, int unit) override;
    void writeToState() override;

    std::array<ModulatableParam, NumGroups> mod;

    // Block levels for the panel's meter. The engine appends with pushLevel
    // on the audio thread; the panel takes them with takeLevels.
    static constexpr size_t maxQueuedLevels = FxLevelQueue::maxQueuedLevels;

    // Audio thread: never waits and never allocates. Returns false when the
    // panel holds the queue at that moment (the level is dropped).
    bool pushLevel (float level) noexcept;

    // Message thread: copies the queued levels into dest (replacing its
    // content) and empties the queue, which keeps its capacity.
    void takeLevels (std::vector<float>& dest);

    // 0 (no gain reduction) .. 1, written by the engine, read by the panel.
    std::atomic<double> gainReduction { 0.0 };

private:
    FxLevelQueue levels;

    JUCE_DECLARE_NON_COPYABLE (FxGateData)
};
