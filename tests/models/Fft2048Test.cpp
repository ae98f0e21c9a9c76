/*
 * Compares fft2048() with a slow transform worked out straight from the definition, then checks
 * the scaling on one pure cosine. fft2048() works in place on separate real and imaginary arrays
 * of 2048 doubles, so the reference has to be computed from the input before the call overwrites
 * it.
 */
#include "models/Fft2048.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    constexpr int n = 2048;
    const double twoPi = 6.283185307179586476925286766559;

    // Sums input[t] * e^(-2*pi*i*t*k/n) for each bin k, without any scaling. The sign of the
    // exponent and the missing 1/n factor fix the convention that fft2048() has to follow.
    void directDft (const std::vector<double>& re, const std::vector<double>& im,
                    std::vector<double>& outRe, std::vector<double>& outIm)
    {
        outRe.assign (n, 0.0);
        outIm.assign (n, 0.0);

        std::vector<double> cosTable (n), sinTable (n);

        for (int i = 0; i < n; ++i)
        {
            cosTable[(size_t) i] = std::cos (-twoPi * i / n);
            sinTable[(size_t) i] = std::sin (-twoPi * i / n);
        }

        for (int k = 0; k < n; ++k)
        {
            long double sr = 0, si = 0;

            for (int t = 0; t < n; ++t)
            {
                // The factor repeats every n steps, so t * k is reduced modulo n to reuse one
                // table of n angles. With t = 3 and k = 1000, 3000 % 2048 picks entry 952.
                const auto idx = (size_t) ((long long) t * k % n);
                const double c = cosTable[idx], s = sinTable[idx];
                sr += re[(size_t) t] * c - im[(size_t) t] * s;
                si += re[(size_t) t] * s + im[(size_t) t] * c;
            }

            outRe[(size_t) k] = (double) sr;
            outIm[(size_t) k] = (double) si;
        }
    }
}

TEST (Fft2048, MatchesADirectTransform)
{
    struct Signal { const char* name; std::function<double (int)> re; std::function<double (int)> im; };
    // The imaginary impulse and the complex mix catch swapped or dropped imaginary parts, which
    // purely real input could miss. Bin 1023 sits just below the middle of the spectrum at 1024.
    const Signal signals[] = {
        { "impulse at 0", [] (int t) { return t == 0 ? 1.0 : 0.0; }, [] (int) { return 0.0; } },
        { "impulse at 5, imaginary", [] (int) { return 0.0; }, [] (int t) { return t == 5 ? 1.0 : 0.0; } },
        { "cosine of bin 3 plus offset", [] (int t) { return 0.25 + std::cos (twoPi * 3 * t / n); }, [] (int) { return 0.0; } },
        { "ramp", [] (int t) { return -1.0 + 2.0 * t / (n - 1); }, [] (int) { return 0.0; } },
        { "mixed complex", [] (int t) { return std::sin (twoPi * 17 * t / n) + 0.3 * std::cos (twoPi * 700 * t / n); },
                           [] (int t) { return 0.5 * std::sin (twoPi * 1023 * t / n) + ((t * 7919) % 13) / 13.0; } },
    };

    for (const auto& signal : signals)
    {
        std::vector<double> re (n), im (n);

        for (int t = 0; t < n; ++t)
        {
            re[(size_t) t] = signal.re (t);
            im[(size_t) t] = signal.im (t);
        }

        std::vector<double> expectedRe, expectedIm;
        directDft (re, im, expectedRe, expectedIm);

        fft2048 (re.data(), im.data());

        // Keeps the largest error over all bins, real and imaginary parts added, so a single bad
        // bin fails the signal.
        double worst = 0;

        for (int k = 0; k < n; ++k)
            worst = std::max (worst, std::abs (re[(size_t) k] - expectedRe[(size_t) k]) + std::abs (im[(size_t) k] - expectedIm[(size_t) k]));

        EXPECT_LT (worst, 1e-7) << signal.name;
    }
}

TEST (Fft2048, PureCosineLandsInItsTwoBins)
{
    std::vector<double> re (n), im (n, 0.0);

    for (int t = 0; t < n; ++t)
        re[(size_t) t] = std::cos (twoPi * 10 * t / n);

    fft2048 (re.data(), im.data());

    // A real cosine of amplitude 1 splits evenly between bin 10 and its mirror 2048 - 10 = 2038.
    // Without scaling each gets n / 2 = 1024.
    EXPECT_NEAR (re[10], 1024.0, 1e-8);
    EXPECT_NEAR (re[n - 10], 1024.0, 1e-8);
    EXPECT_NEAR (re[11], 0.0, 1e-8);
    EXPECT_NEAR (im[10], 0.0, 1e-8);
}
