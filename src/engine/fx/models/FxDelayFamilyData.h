#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// What the delay units share: ids "<prefix>onoff", "<prefix>sync",
// "<prefix>xfb", then the six modulatable groups time, lr, fb, hp, lp, mix
// (groups 0..5 of each unit's `mod`), and the ping-pong and mix-curve switches
// (each unit places those two in its own table).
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

    // The table rows every delay starts with: on/off, sync, xfb and the six
    // shared groups. Sync and xfb are written to the state before the rest.
    template <size_t N>
    std::vector<ModelField> sharedFields (std::array<vxdsp::ModulatableParam, N>& groups)
    {
        static_assert (N >= (size_t) NumSharedGroups, "a delay keeps the shared groups first");

        return {
            ModelField::onOff (idPrefix + "onoff"),
            ModelField::choice (idPrefix + "sync", syncMode).savedFirst(),
            ModelField::toggle (idPrefix + "xfb", crossFeedback).savedFirst(),
            groupField (idPrefix + "time", groups, Time),
            groupField (idPrefix + "lr", groups, LrRatio),
            groupField (idPrefix + "fb", groups, Feedback),
            groupField (idPrefix + "hp", groups, HighPass),
            groupField (idPrefix + "lp", groups, LowPass),
            groupField (idPrefix + "mix", groups, Mix)
        };
    }

    template <size_t N>
    static void setSharedDefaults (std::array<vxdsp::ModulatableParam, N>& groups) noexcept
    {
        setGroupValues (groups, { 0.5f, 0.0f, 0.5f, 0.0f, 1.0f, 0.5f });
    }

    const juce::String idPrefix;

private:
    JUCE_DECLARE_NON_COPYABLE (FxDelayFamilyData)
};
