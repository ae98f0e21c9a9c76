#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// What the delay units share: ids "<prefix>onoff", "<prefix>sync",
// "<prefix>xfb", then the six modulatable groups time, lr, fb, hp, lp, mix
// (groups 0..5 of each unit's `mod`), and the ping-pong and mix-curve switches.
class FxDelayFamilyData : public FxDataModelBase
{
public:
    ~FxDelayFamilyData() override = default;

    std::atomic<int32_t> syncMode { 0 }; // "<prefix>sync"
    std::atomic<bool> crossFeedback { false }; // "<prefix>xfb"
    std::atomic<bool> pingPong { false }; // "<prefix>ppong"
    std::atomic<bool> mixCurve { false }; // "<prefix>mix_exp"

    // The shared modulatable groups, first in every delay's `mod`.
    enum SharedGroup : int
    {
        Time,
        LrRatio,
        Feedback,
        HighPass,
        LowPass,
        Mix,
        NumSharedGroups
    };

protected:

    explicit FxDelayFamilyData (const char* unitIdPrefix) : idPrefix (unitIdPrefix) {}

    // Resets moduleState and parameterIds, then lists the shared leading ids
    // (indices 0..32).
    void beginSharedIds (const juce::Identifier& stateType);

    // Stores sync (index 1), xfb (2) or an entry of the shared groups (3..32);
    // returns false for any other index.
    template <size_t N>
    bool storeSharedParam (std::array<vxdsp::ModulatableParam, N>& groups, int index, float value)
    {
        static_assert (N >= (size_t) NumSharedGroups, "a delay keeps the shared groups first");

        switch (index)
        {
            case 1: syncMode.store (toChoice (value), std::memory_order_relaxed); return true;
            case 2: crossFeedback.store (toSwitch (value), std::memory_order_relaxed); return true;
            default: break;
        }

        return storeInGroupRun (groups, index, 3, 0, NumSharedGroups, value);
    }

    template <size_t N>
    static void setSharedDefaults (std::array<vxdsp::ModulatableParam, N>& groups) noexcept
    {
        setGroupValues (groups, { 0.5f, 0.0f, 0.5f, 0.0f, 1.0f, 0.5f });
    }

    // Writes sync, xfb and ppong.
    void writeSharedSwitches();

    template <size_t N>
    void writeSharedGroups (const std::array<vxdsp::ModulatableParam, N>& groups)
    {
        writeModulatedParams (idPrefix, { "time", "lr", "fb", "hp", "lp", "mix" }, groups);
    }

    const juce::String idPrefix;

private:
    JUCE_DECLARE_NON_COPYABLE (FxDelayFamilyData)
};
