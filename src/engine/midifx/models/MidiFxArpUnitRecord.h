#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <juce_data_structures/juce_data_structures.h>

// The lowest held notes (up to four) as the engine publishes them for the
// panel's display. The engine writes, the panel reads a consistent snapshot;
// neither side waits for the other.
struct ArpHeldNoteDisplay
{
    static constexpr int maxNotes = 4;

    // Audio thread (single writer).
    void publish (const int* notes, int count) noexcept
    {
        count = (notes == nullptr || count < 0) ? 0 : (count > maxNotes ? maxNotes : count);
        version.fetch_add (1, std::memory_order_acq_rel);   // odd: being written
        for (int i = 0; i < maxNotes; ++i)
            entries[(size_t) i].store (i < count ? notes[i] : 0, std::memory_order_relaxed);
        numNotes.store (count, std::memory_order_relaxed);
        version.fetch_add (1, std::memory_order_release);   // even: complete
    }

    // Any thread. Answers the number of notes copied into dest, or -1 when no
    // consistent snapshot could be taken (the writer kept publishing).
    int read (std::array<int, maxNotes>& dest) const noexcept
    {
        for (int attempt = 0; attempt < 64; ++attempt)
        {
            const auto before = version.load (std::memory_order_acquire);
            if ((before & 1u) != 0)
                continue;

            const int count = numNotes.load (std::memory_order_relaxed);
            for (int i = 0; i < maxNotes; ++i)
                dest[(size_t) i] = entries[(size_t) i].load (std::memory_order_relaxed);

            std::atomic_thread_fence (std::memory_order_acquire);
            if (version.load (std::memory_order_relaxed) == before)
                return count;
        }
        return -1;
    }

    std::array<std::atomic<int32_t>, maxNotes> entries {};
    std::atomic<int32_t> numNotes { 0 };
    std::atomic<uint32_t> version { 0 };
};

// The fields of one arpeggiator unit. Parameter fields are written by the
// parameter listener and read by the engine once per block; the engine clears
// the change flags it acts on.
struct MidiFxArpUnitRecord
{
    static constexpr int numSteps = 32;

    MidiFxArpUnitRecord()
    {
        for (int i = 0; i < numSteps; ++i)
        {
            const auto s = (size_t) i;
            stepPitch[s].store (0.0f);
            stepOn[s].store (true);
            stepSlide[s].store (false);
            stepVelocity[s].store (0.9f);
            stepGate[s].store (1.0f);
            stepOctave[s].store (0.0f);
            stepProbability[s].store (1.0f);
            stepMod[s].store (0.0f);
            stepNoteMask[s].store (0u);
        }
    }

    // Note flag j (0 = lowest held note) of a step note mask: byte j of the word.
    static bool noteFlag (uint32_t word, int j) noexcept
    {
        return j >= 0 && j < 4 && ((word >> (8 * j)) & 0xffu) != 0;
    }

    static uint32_t makeNoteMask (bool f0, bool f1, bool f2, bool f3) noexcept
    {
        return (f0 ? 1u : 0u) | (f1 ? 1u << 8 : 0u) | (f2 ? 1u << 16 : 0u) | (f3 ? 1u << 24 : 0u);
    }

    std::atomic<bool> unitOn { false };
    std::atomic<bool> hold { false };
    std::atomic<int32_t> syncMode { 0 };      // 0 free, 1 tempo, 2 host position
    std::atomic<int32_t> arpMode { 0 };
    std::atomic<int32_t> pattern { 0 };       // 0..12
    std::atomic<int32_t> speed { 0 };         // 0..29
    std::atomic<float> rate { 0.0f };
    std::atomic<int32_t> stepCount { 16 };    // 2..32
    std::atomic<float> octaves { 1.0f };      // 1..4
    std::atomic<int32_t> pitchShift { 0 };
    std::atomic<float> velIn { 1.0f };
    std::atomic<float> gate { 1.0f };
    std::atomic<float> shuffle { 0.0f };
    std::atomic<int32_t> noteLow { 0 };
    std::atomic<int32_t> noteHigh { 127 };
    std::atomic<int32_t> snap { 0 };
    std::atomic<int32_t> mode2Note { 0 };
    std::atomic<int32_t> currentStep { -1 };  // written by the engine for the step lights

    std::atomic<bool> patternChanged { false };
    std::atomic<bool> holdChanged { false };
    std::atomic<bool> rangeChanged { false };
    std::atomic<bool> transportStopped { false };

    std::array<std::atomic<float>, numSteps> stepPitch;        // semitones -12..12
    std::array<std::atomic<bool>, numSteps> stepOn;
    std::array<std::atomic<bool>, numSteps> stepSlide;
    std::array<std::atomic<float>, numSteps> stepVelocity;
    std::array<std::atomic<float>, numSteps> stepGate;
    std::array<std::atomic<float>, numSteps> stepOctave;       // octaves -2..2
    std::array<std::atomic<float>, numSteps> stepProbability;
    std::array<std::atomic<float>, numSteps> stepMod;
    std::array<std::atomic<uint32_t>, numSteps> stepNoteMask;  // four note flags per step

    ArpHeldNoteDisplay heldNoteDisplay;
    std::atomic<bool> displayChanged { false };

    juce::ValueTree unitTree;   // the unit's child of the module tree
};

using ArpUnitData = MidiFxArpUnitRecord;
