#pragma once

#include <atomic>
#include <cstdint>

namespace vxdsp
{

// One modulatable parameter as the data models keep it: its value and its two
// modulation slots. Every field is written whole by the parameter listener and
// read by the engines without a lock.
struct ModulatableParam
{
    std::atomic<float> value { 0.0f };
    std::atomic<float> depth1 { 0.0f };
    std::atomic<float> depth2 { 0.0f };
    std::atomic<int32_t> source1 { 0 };
    std::atomic<int32_t> source2 { 0 };
    std::atomic<bool> modulated { false };
    // 0 no slot active, 1 slot 1, 2 slot 2, 3 both.
    std::atomic<int32_t> slotMask { 0 };

    // A slot is active when it has a source and its depth is not 0
    // (a depth that is not a number counts as non-zero).
    static bool isSlotActive (int32_t source, float depth) noexcept
    {
        return source > 0 && ! (depth == 0.0f);
    }

    void updateModulationFlags() noexcept
    {
        const bool s1 = isSlotActive (source1.load (std::memory_order_relaxed), depth1.load (std::memory_order_relaxed));
        const bool s2 = isSlotActive (source2.load (std::memory_order_relaxed), depth2.load (std::memory_order_relaxed));
        slotMask.store ((s1 ? 1 : 0) + (s2 ? 2 : 0), std::memory_order_relaxed);
        modulated.store (s1 || s2, std::memory_order_relaxed);
    }
};
} // namespace vxdsp
