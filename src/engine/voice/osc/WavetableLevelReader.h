#pragma once

#include "models/OscData.h"

#include <juce_dsp/juce_dsp.h>

// A voice's view of one user wavetable's level list and of the processor's
// level storage (channel i = level i, 2048 samples plus a copy of sample 0).
// Reads a block of phases as wave samples from the level that suits the
// block's increment.
class WavetableLevelReader
{
public:
    static constexpr int capacity = UserWavetableSlot::maxLevels;

    void setLevelView (juce::dsp::AudioBlock<float> view) noexcept { levelView = view; }

    // Takes the slot's level count and views its level entries and the
    // storage they describe (audio thread, the thread that swaps it; the
    // entries are read in place until the next call, so the slot must
    // outlive the reader's use of them).
    void takeLevels (const UserWavetableSlot& slot) noexcept;

    // Level 0, or the first level whose limit exceeds the increment (at most
    // the last level).
    void chooseLevel (double increment) noexcept;

    // Replaces each phase (0..1) by the linearly interpolated sample of the
    // current level; zeros when there is no usable level.
    void readWave (float* samples, int count) const noexcept;
    // The current level's samples and size, or null (size 0) when readWave gives zeros.
    const float* currentTable (int& size) const noexcept;

    int getLevelCount() const noexcept { return levelCount; }
    int getCurrentLevel() const noexcept { return currentLevel; }
    double getLastIncrement() const noexcept { return lastIncrement; }

private:
    double lastIncrement = 0.0;
    int currentLevel = 0;
    int levelCount = 0;
    // The slot's entries; only the first levelCount are read.
    const WavetableLevel* levels = nullptr;
    juce::dsp::AudioBlock<float> levelView;
};
