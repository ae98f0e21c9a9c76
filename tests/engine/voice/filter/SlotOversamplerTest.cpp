/*
 * Feeds the same generated signal to the lane-based half-band resampler and to the framework's
 * over-sampler and demands equal samples on the way up and on the way down. A slot hands over up
 * to three up lanes, two for audio and one for the cutoff, and two down lanes. The lanes of all
 * slots are gathered into one array, run in one kernel call, and then each slot finishes its own
 * part. Filter states stay in the slots from block to block, so a fault in one block also disturbs
 * the blocks after it.
 */
#include "engine/voice/filter/SlotOversampler.h"

#include "dsp/kernels/SimdDispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// The slot's over-sampling in lanes must give the framework's 2x polyphase
// IIR over-sampler's samples to the bit, block after block (the states are
// snapped to zero after each block as the framework does).
namespace
{
using Framework = juce::dsp::Oversampling<float>;

struct Slot
{
    SlotOversampler lanes;
    std::unique_ptr<Framework> audio, cutoff;
    // The lanes overwrite work and the framework overwrites reference, so both must start each
    // block with the same samples.
    juce::AudioBuffer<float> work, reference, cutoffValues;
};

void fill (Slot& s, int index, int block, int n)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
        {
            const float t = (float) (block * n + i);
            // A tone that dies away into the range where states snap to zero.
            const float level = block < 2 ? 0.8f : 1.0e-9f;
            // Frequency depends on the slot and phase on the channel, so lanes swapped by mistake
            // would show. The unit pulse at sample 3 of the first block needs at least four
            // samples, which the shortest case, 5, still has.
            const float x = level * std::sin (0.03f * t * (float) (index + 1) + (float) c) + (i == 3 && block == 0 ? 1.0f : 0.0f);
            s.work.setSample (c, i, x);
            s.reference.setSample (c, i, x);
        }
    for (int i = 0; i < n; ++i)
        s.cutoffValues.setSample (0, i, 0.5f + 0.4f * std::sin (0.002f * (float) (block * n + i) * (float) (index + 1)));
}

void expectLanesMatchTheFramework (int width, int numSlots, int n)
{
    std::vector<std::unique_ptr<Slot>> slots;
    for (int k = 0; k < numSlots; ++k)
    {
        auto s = std::make_unique<Slot>();
        s->lanes.prepare (n);
        s->audio = std::make_unique<Framework> ((size_t) 2, (size_t) 1, Framework::filterHalfBandPolyphaseIIR, false);
        s->cutoff = std::make_unique<Framework> ((size_t) 1, (size_t) 1, Framework::filterHalfBandPolyphaseIIR, false);
        s->audio->initProcessing ((size_t) n);
        s->cutoff->initProcessing ((size_t) n);
        s->work.setSize (2, n);
        s->reference.setSize (2, n);
        s->cutoffValues.setSize (1, n);
        slots.push_back (std::move (s));
    }

    for (int block = 0; block < 4; ++block)
    {
        // Three up lanes and two down lanes per slot: six slots make 18 and 12. The counters hold
        // the next free entry, since each add call returns how many lanes it wrote.
        std::vector<vxdsp::HalfBandLanes::Lane> up ((size_t) numSlots * 3), down ((size_t) numSlots * 2);
        int upCount = 0, downCount = 0;
        for (int k = 0; k < numSlots; ++k)
        {
            auto& s = *slots[(size_t) k];
            fill (s, k, block, n);
            upCount += s.lanes.addUpLanes (up.data() + upCount, juce::dsp::AudioBlock<float> (s.work), 2,
                                           s.cutoffValues.getReadPointer (0), n);
        }
        vxdsp::HalfBandLanes::upAtWidth (width, SlotOversampler::upCoefficients(), up.data(), upCount, n);

        for (int k = 0; k < numSlots; ++k)
        {
            auto& s = *slots[(size_t) k];
            // Finishing comes after the kernel has run over the gathered lanes and before the
            // up-sampled rows are read.
            s.lanes.finishUp();
            juce::dsp::AudioBlock<float> referenceBlock (s.reference);
            const auto upAudio = s.audio->processSamplesUp (referenceBlock);
            const auto upCutoff = s.cutoff->processSamplesUp (juce::dsp::AudioBlock<const float> (s.cutoffValues));
            const auto mine = s.lanes.getUpAudio (n);
            for (int i = 0; i < 2 * n; ++i)
            {
                for (int c = 0; c < 2; ++c)
                {
                    ASSERT_FALSE (std::isnan (mine.getSample (c, i)));
                    ASSERT_EQ (mine.getSample (c, i), upAudio.getSample (c, i)) << "slot " << k << " up " << c << " at " << i << " block " << block;
                }
                ASSERT_EQ (s.lanes.getUpCutoff()[i], upCutoff.getSample (0, i)) << "slot " << k << " cutoff at " << i << " block " << block;
            }
            // The down lanes write into work, the buffer the block came from, so the slot
            // resamples in place just as the framework does with reference.
            downCount += s.lanes.addDownLanes (down.data() + downCount, juce::dsp::AudioBlock<float> (s.work), 2);
            s.audio->processSamplesDown (referenceBlock);
        }
        vxdsp::HalfBandLanes::downAtWidth (width, SlotOversampler::downCoefficients(), down.data(), downCount, n);

        for (int k = 0; k < numSlots; ++k)
        {
            auto& s = *slots[(size_t) k];
            s.lanes.finishDown();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (s.work.getSample (c, i), s.reference.getSample (c, i)) << "slot " << k << " down " << c << " at " << i << " block " << block;
        }
    }
}
} // namespace

TEST (SlotOversampler, LanesMatchTheFrameworkOversamplerBitForBit)
{
    std::vector<int> widths { vxdsp::SimdDispatch::baselineWidth };
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        widths.push_back (vxdsp::SimdDispatch::wideWidth);

    struct Case { int slots, samples; };
    const Case cases[] = { { 1, 5 }, { 3, 64 }, { 6, 200 } };

    for (const int width : widths)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "width " << width << ", " << c.slots << " slots, " << c.samples << " samples");
            expectLanesMatchTheFramework (width, c.slots, c.samples);
        }
}

TEST (SlotOversampler, DesignsFitTheLanes)
{
    for (const auto* c : { &SlotOversampler::upCoefficients(), &SlotOversampler::downCoefficients() })
    {
        // Both bounds are strict: a design with exactly maxStages stages fails as well.
        EXPECT_GT (c->numStages, 1);
        EXPECT_LT (c->numStages, vxdsp::HalfBandLanes::maxStages);
    }
}
