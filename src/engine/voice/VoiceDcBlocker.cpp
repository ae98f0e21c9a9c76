#include "engine/voice/VoiceDcBlocker.h"

void VoiceDcBlocker::reset() noexcept
{
    previousInput[0] = previousInput[1] = 0.0f;
    previousOutput[0] = previousOutput[1] = 0.0f;
}

void VoiceDcBlocker::process (float* left, float* right, int n) noexcept
{
    float* channels[2] = { left, right };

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
}
