/*
 * Turns each changed wavetable into a series of levels with fewer and fewer harmonics. A cycle is
 * transformed once; each level then copies the bins it keeps, transforms them back and appends the
 * result between beginWavetableBuild() and publishWavetableBuild(). The scratch buffer, sample
 * array and current slot serve all these steps, so a whole run holds the build lock.
 */
#include "engine/voice/osc/UserWavetableBuilder.h"

#include "models/Fft2048.h"
#include "models/OscData.h"

#include <algorithm>
#include <cmath>

UserWavetableBuilder::UserWavetableBuilder (OscData& model) : oscData (model) {}

void UserWavetableBuilder::rebuildDirty()
{
    const juce::ScopedLock sl (buildLock);

    // Channel 0 holds the cycle (reversed), 1 the real parts of its spectrum.
    auto* im = scratch.getWritePointer (0);
    auto* re = scratch.getWritePointer (1);

    // A slot a writer is filling right now raises the request again; it is
    // built once the writer is done.
    while (oscData.takeRebuildRequest())
    {
        for (int slot = 0; slot < OscData::numWavetables; ++slot)
        {
            currentSlot = slot;

            if (! oscData.takeWavetableForRebuild (slot, im))
                continue;

            // The same transform serves both ways, and applying it twice turns a cycle round;
            // reversing it first restores its direction.
            std::reverse (im, im + tableLength);
            std::fill (re, re + tableLength, 0.0);
            fft2048 (re, im);

            oscData.beginWavetableBuild (slot);
            buildBandLimitedLevels (re, im);
            oscData.publishWavetableBuild (slot);
        }

        if (oscData.rebuildPending.load())
            juce::Thread::yield();
    }
}

int UserWavetableBuilder::buildBandLimitedLevels (double* re, double* im)
{
    constexpr int half = tableLength / 2;
    re[0] = im[0] = re[half] = im[half] = 0.0;

    // Stays 0 for a cycle without harmonics, which then gets no levels.
    int highest = 0;
    for (int k = half - 1; k >= 1; --k)
        if (std::abs (re[k]) + std::abs (im[k]) >= 0.000001)
        {
            highest = k;
            break;
        }

    if (highest == 0)
        return 0;

    auto* levelRe = scratch.getWritePointer (2);
    auto* levelIm = scratch.getWritePointer (3);
    // Keeps the top harmonic at or below 2/3 of the sample rate: 1023 harmonics give a limit of
    // about 0.00065. Halving the harmonics doubles it, so 1023 makes ten levels.
    double increment = (2.0 / 3.0) / highest;
    double gain = 0.0;
    int count = 0;

    for (;;)
    {
        std::fill (levelRe, levelRe + tableLength, 0.0);
        std::fill (levelIm, levelIm + tableLength, 0.0);
        for (int k = 1; k <= highest; ++k)
        {
            levelRe[k] = re[k];
            levelIm[k] = im[k];
            // Without the mirrored bins the cycle would not come back in the imaginary part alone.
            levelRe[tableLength - k] = re[tableLength - k];
            levelIm[tableLength - k] = im[tableLength - k];
        }

        gain = storeWavetableLevel (levelRe, levelIm, gain, increment);

        if (++count == maxLevels)
            break;
        highest /= 2;
        if (highest == 0)
            break;
        increment *= 2.0;
    }

    return count;
}

double UserWavetableBuilder::storeWavetableLevel (double* re, double* im, double gain, double maxIncrement)
{
    fft2048 (re, im);

    // The first level sets the gain from its peak and later ones reuse it, so loudness does not
    // jump between levels.
    if (gain == 0.0)
    {
        double peak = 0.0;
        for (int k = 0; k < tableLength; ++k)
            peak = juce::jmax (peak, std::abs (im[k]));
        gain = peak > 0.0 ? (1.0 / peak) * 0.999 : 0.0;
    }

    for (int k = 0; k < tableLength; ++k)
        levelSamples[(size_t) k] = (float) (gain * im[k]);

    oscData.appendBuiltWavetableLevel (levelSamples.data(), maxIncrement, currentSlot);
    return gain;
}
