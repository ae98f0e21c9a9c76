#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

class OscData;

// Builds the band-limited levels of the user wavetables that changed: each
// table's spectrum is cut in halves, level by level, and every level is
// written into the slot's spare storage, which the audio thread then takes
// over without waiting. Runs on whichever thread changed the tables; builders
// take turns.
class UserWavetableBuilder
{
public:
    static constexpr int tableLength = 2048;
    static constexpr int maxLevels = 20;

    explicit UserWavetableBuilder (OscData& oscData);

    // Builds every table marked for a rebuild, until none is left marked.
    void rebuildDirty();

private:
    int buildBandLimitedLevels (double* re, double* im);
    double storeWavetableLevel (double* re, double* im, double gain, double maxIncrement);

    OscData& oscData;
    juce::CriticalSection buildLock;
    // Channel 0 holds the cycle (reversed), 1 the real parts of its spectrum, 2 and 3 one level's.
    juce::AudioBuffer<double> scratch { 4, tableLength };
    int currentSlot = 0;
    std::array<float, tableLength> levelSamples {};
};
