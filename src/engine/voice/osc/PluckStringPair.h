#pragma once

#include "dsp/kernels/TptOnePole.h"
#include "engine/voice/osc/TptBellFilter.h"
#include "engine/voice/osc/VxPluckPosFilter.h"
#include "engine/voice/osc/VxPluckResonator.h"

// The chain of a plucked string (DC blocker, treble emphasis, pick-position
// comb, string loop, body emphasis) with its state in plain values; run()
// takes the two strings of a voice together in the lanes of SSE2 registers,
// each lane doing what processSample() does, in the same order; runTwo()
// takes two voices' pairs, in AVX2 registers where the processor has them.
class PluckStringPair
{
public:
    struct String
    {
        vxdsp::TptOnePole dcBlocker;
        TptBellFilter::State treble;
        VxPluckPosFilter::State position;
        VxPluckResonator::State loop;
        TptBellFilter::State body;

        float processSample (float x) noexcept
        {
            x = dcBlocker.highPassSample (x);
            x = treble.processSample (x);
            x = position.processSample (x);
            x = loop.processSample (x);
            return body.processSample (x);
        }
    };

    // Runs a over aData and b over bData, n samples each, in place.
    static void run (String& a, float* aData, String& b, float* bData, int n) noexcept;
    // run() for two pairs, a[j] and b[j] over aData[j] and bData[j], stepped
    // together in one loop.
    static void runTwo (String* const* a, float* const* aData, String* const* b, float* const* bData, int n) noexcept;
    // runTwo() at a given lane width: 4 (SSE2) or 8 (AVX2, only where the
    // processor has it); the same samples either way.
    static void runTwoAtWidth (int width, String* const* a, float* const* aData, String* const* b,
                               float* const* bData, int n) noexcept;

private:
    // The AVX2 form of runTwo(): both pairs in one register.
    static void runTwoWide (String* const* a, float* const* aData, String* const* b, float* const* bData, int n) noexcept;
};
