#include "engine/fx/reverb/ModulatedAllpass.h"

#include <cmath>

ModulatedAllpass::ModulatedAllpass()
{
    shapeTable.initialise ([] (float x)
    {
        constexpr float twoPi = juce::MathConstants<float>::twoPi;
        return 0.46f - 0.5f * std::cos (twoPi * x) + 0.04f * std::cos (2.0f * twoPi * x);
    }, 0.0f, 1.0f, 128);
}

void ModulatedAllpass::setup (float rate, float seconds, float g)
{
    sampleRate = rate;
    time = seconds;
    coefficient = g;
    const float F = juce::jmax (sampleRate, 1000.0f);
    bufferLength = juce::jmax (1, (int) (F * time));
    excursion = 16.0f / F;
    centre = time - excursion;
    // The sample `bufferLength` steps back and the one before it are read
    // before the write, so the ring keeps two more slots.
    size = bufferLength + 2;
    buffer.calloc ((size_t) size);
    position = 0;
}

void ModulatedAllpass::clear() noexcept
{
    if (buffer != nullptr)
        juce::FloatVectorOperations::clear (buffer.get(), size);
    position = 0;
    phase = 0.0f;
}
