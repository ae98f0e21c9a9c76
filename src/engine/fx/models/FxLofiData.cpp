/*
 * Binds the lo-fi unit's parameters and passes two display values from the audio thread to the
 * panel. Both publish methods and takeDisplay share one lock and one flag, so a change to either
 * value makes takeDisplay deliver both.
 */
#include "engine/fx/models/FxLofiData.h"

FxLofiData::FxLofiData()
{
    setGroupValues (mod, { 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f });
}

void FxLofiData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_lofi_onoff"),
        groupField ("fx_lofi_sr", mod, Rate),
        groupField ("fx_lofi_bit", mod, Bits),
        groupField ("fx_lofi_qua", mod, Quality),
        groupField ("fx_lofi_hp", mod, HighPass),
        groupField ("fx_lofi_lp", mod, LowPass),
        groupField ("fx_lofi_dw", mod, DryWet),
        ModelField::choice ("fx_lofi_mode", mode)
    });
}

bool FxLofiData::publishDisplayLevels (int32_t levels) noexcept
{
    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    displayLevels.store (levels, std::memory_order_relaxed);
    displayChanged.store (true, std::memory_order_release);
    return true;
}

bool FxLofiData::publishDisplaySampleRate (int32_t sampleRate) noexcept
{
    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    displaySampleRate.store (sampleRate, std::memory_order_relaxed);
    displayChanged.store (true, std::memory_order_release);
    return true;
}

bool FxLofiData::takeDisplay (int32_t& sampleRate, int32_t& levels)
{
    // Tested without the lock, so an idle poll never makes a publish fail. The flag starts true:
    // with nothing published, the first call delivers 44100 and 65535.
    if (! displayChanged.load (std::memory_order_acquire))
        return false;

    const juce::ScopedLock sl (displayLock);
    sampleRate = displaySampleRate.load (std::memory_order_relaxed);
    levels = displayLevels.load (std::memory_order_relaxed);
    // Cleared while the lock is held; otherwise a publish between copy and clear would lose its
    // notice.
    displayChanged.store (false, std::memory_order_release);
    return true;
}
