/*
 * Computes an in-place 2048-point complex FFT: a bit-reversal permutation comes first, then eleven
 * butterfly stages that leave the spectrum in natural order.
 */
#include "models/Fft2048.h"

#include <cmath>
#include <utility>

void fft2048 (double* re, double* im) noexcept
{
    constexpr int size = 2048;

    if (re == nullptr || im == nullptr)
        return;

    // Bit-reversed reordering (companion index j is 1-based).
    int j = 1;

    for (int i = 1; i < size; ++i)
    {
        // Swapping only when i < j exchanges each pair once; a second swap would undo the first.
        if (i < j)
        {
            std::swap (re[i - 1], re[j - 1]);
            std::swap (im[i - 1], im[j - 1]);
        }

        // Adds one to the reversed index from its top bit down, clearing set bits as the carry
        // moves on: j runs 1, 1025, 513, 1537.
        int step = size / 2;

        while (step >= 1 && step < j)
        {
            j -= step;
            step /= 2;
        }

        j += step;
    }

    // Radix-2 stages with half-span 1, 2, 4, ..., 1024.
    for (int half = 1; half < size; half *= 2)
    {
        const double angle = 3.14159265358979323846 / (double) half;
        const double stepRe = std::cos (angle);
        const double stepIm = -std::sin (angle);
        double wRe = 1.0;
        double wIm = 0.0;

        for (int k = 0; k < half; ++k)
        {
            for (int a = k; a < size; a += 2 * half)
            {
                const int b = a + half;
                const double tRe = wRe * re[b] - wIm * im[b];
                const double tIm = wRe * im[b] + wIm * re[b];
                re[b] = re[a] - tRe;
                im[b] = im[a] - tIm;
                re[a] += tRe;
                im[a] += tIm;
            }

            // The wIm line still needs the old wRe, so the new real part waits in nextRe.
            const double nextRe = wRe * stepRe - wIm * stepIm;
            wIm = wRe * stepIm + wIm * stepRe;
            wRe = nextRe;
        }
    }
}
