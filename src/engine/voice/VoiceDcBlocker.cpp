#include "engine/voice/VoiceDcBlocker.h"

#include <cstring>

void VoiceDcBlocker::reset() noexcept
{
    previousInput[0] = previousInput[1] = 0.0f;
    previousOutput[0] = previousOutput[1] = 0.0f;
}

void VoiceDcBlocker::process (float* left, float* right, int n) noexcept
{
    // Both channels the same to the bit, samples and states: one is filtered
    // and copied.
    const bool same = left != nullptr && right != nullptr && n > 0
                      && std::memcmp (previousInput, previousInput + 1, sizeof (float)) == 0
                      && std::memcmp (previousOutput, previousOutput + 1, sizeof (float)) == 0
                      && std::memcmp (left, right, sizeof (float) * (size_t) n) == 0;

    float* channels[2] = { left, same ? nullptr : right };

    for (int c = 0; c < 2; ++c)
    {
        float* samples = channels[c];
        if (samples == nullptr)
            continue;

        float x1 = previousInput[c];
        float y1 = previousOutput[c];

        for (int i = 0; i < n; ++i)
        {
            const float x = samples[i];
            const float y = x - x1 + coefficient * y1;
            x1 = x;
            y1 = y;
            samples[i] = y;
        }

        previousInput[c] = x1;
        previousOutput[c] = y1;
    }

    if (same)
    {
        std::memcpy (right, left, sizeof (float) * (size_t) n);
        previousInput[1] = previousInput[0];
        previousOutput[1] = previousOutput[0];
    }
}
