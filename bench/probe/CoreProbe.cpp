// The speed of the core a bench runs on, apart from any plug-in: a pass of
// SIMD arithmetic over a block that fits the core's L2 cache, and a chain of
// dependent scalar steps. A host that shares the physical core with other work
// at times slows the first far more than the second; the bench prints both
// next to its rows, so that a slow spell of the machine shows as such.
//   usage: torvin-coreprobe [--runs N]
// Prints one line: the median ns per float of the L2 pass, then ns per
// scalar step, tab-separated.
#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double nanosSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::nano> (Clock::now() - start).count();
}

// x = x * a + b over the block, four independent vectors per step.
double l2Pass (std::vector<float>& block, int passes)
{
    const __m128 a = _mm_set1_ps (0.999f), b = _mm_set1_ps (1.0e-3f);
    const auto start = Clock::now();
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i + 16 <= block.size(); i += 16)
        {
            float* f = block.data() + i;
            for (int k = 0; k < 16; k += 4)
                _mm_storeu_ps (f + k, _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (f + k), a), b));
        }
    return nanosSince (start) / ((double) passes * (double) block.size());
}

double scalarChain (int steps, volatile double& sink)
{
    double s = sink;
    const auto start = Clock::now();
    for (int k = 0; k < steps; ++k)
        s = s * 0.9999 + 1.0e-4;
    sink = s;
    return nanosSince (start) / steps;
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main (int argc, char** argv)
{
    int runs = 9;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max (1, std::atoi (argv[++i]));
        else
        {
            std::fprintf (stderr, "usage: %s [--runs N]\n", argv[0]);
            return 2;
        }
    }

    std::vector<float> block ((size_t) 192 * 1024, 1.0f);   // 768 KB
    volatile double sink = 1.0;
    l2Pass (block, 4);

    std::vector<double> pass, chain;
    for (int r = 0; r < runs; ++r)
    {
        pass.push_back (l2Pass (block, 40));
        chain.push_back (scalarChain (4000000, sink));
    }

    std::printf ("%.4f\t%.4f\n", median (pass), median (chain));
    return 0;
}
