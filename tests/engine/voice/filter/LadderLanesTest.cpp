#include "engine/voice/filter/LadderCore.h"

#include "dsp/kernels/LadderLanes.h"
#include "dsp/kernels/SimdDispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// Every lane of the SIMD ladder must compute exactly what the one-voice core
// computes: each core's two channels run as two lanes, next to other cores
// with other modes, cutoffs, resonances and drives.
namespace
{
struct Voice
{
    LadderCore core;
    juce::AudioBuffer<float> input { 2, 0 };
};

// Hot: driven so hard, with so much resonance, that the feedback leaves the
// saturation table's range for about a third of the samples, either way.
void setUp (Voice& v, int index, int numSamples, bool hot)
{
    v.core.setMode (1 + index % 9);
    v.core.setCutoffScaler (LadderCore::cutoffScalerFor (96000.0));
    v.core.setCutoff (hot ? 1500.0f * (float) (index + 1) : 80.0f * (float) (index + 1) * (float) (index + 1));
    v.core.setResonance (hot ? 0.96f : (float) (index % 5) * 0.24f);
    v.core.setDrive ((hot ? 600.0f : 1.0f) * (1.0f + 0.7f * (float) (index % 4)));
    v.core.updateCoefficients();

    v.input.setSize (2, numSamples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            v.input.setSample (c, i, 0.9f * std::sin (0.01f * (float) (i * (index + 2)) + (float) c)
                                         + (i % 37 == 0 ? 2.5f : 0.0f));
    // Oddities the input stage must turn into the core's values.
    v.input.setSample (0, 5, std::numeric_limits<float>::quiet_NaN());
    v.input.setSample (1, 9, std::numeric_limits<float>::infinity());
    v.input.setSample (1, 11, -40.0f);
}

void expectLanesMatchCores (int width, int numCores, int numSamples, bool hot = false)
{
    std::vector<std::unique_ptr<Voice>> reference, lanesVoices;
    for (int v = 0; v < numCores; ++v)
    {
        reference.push_back (std::make_unique<Voice>());
        lanesVoices.push_back (std::make_unique<Voice>());
        setUp (*reference.back(), v, numSamples, hot);
        setUp (*lanesVoices.back(), v, numSamples, hot);
    }

    // Two passes, so the second starts from the states the first wrote back.
    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<vxdsp::LadderLanes::Lane> lanes;
        for (int v = 0; v < numCores; ++v)
        {
            auto& r = *reference[(size_t) v];
            auto& l = *lanesVoices[(size_t) v];
            if (pass == 1)
            {
                for (auto* voice : { &r, &l })
                {
                    voice->core.setCutoff (voice->core.getCutoff() * 1.3f);
                    voice->core.updateCoefficients();
                }
            }
            r.core.process (juce::dsp::AudioBlock<float> (r.input), numSamples);
            for (int c = 0; c < 2; ++c)
                lanes.push_back (l.core.laneFor (c, l.input.getWritePointer (c)));
        }

        vxdsp::LadderLanes::processAtWidth (width, lanes.data(), (int) lanes.size(), numSamples,
                                            lanesVoices[0]->core.getInputSaturation(),
                                            lanesVoices[0]->core.getFeedbackSaturation());

        for (int v = 0; v < numCores; ++v)
            for (int c = 0; c < 2; ++c)
            {
                const auto& r = *reference[(size_t) v];
                const auto& l = *lanesVoices[(size_t) v];
                for (int i = 0; i < numSamples; ++i)
                {
                    ASSERT_FALSE (std::isnan (l.input.getSample (c, i))) << "core " << v << " channel " << c << " at " << i;
                    ASSERT_EQ (l.input.getSample (c, i), r.input.getSample (c, i))
                        << "width " << width << " core " << v << " channel " << c << " at " << i << " pass " << pass;
                }
                for (int k = 0; k < vxdsp::LadderLanes::stateSize; ++k)
                    ASSERT_EQ (l.core.getStates (c)[k], r.core.getStates (c)[k]) << "core " << v << " state " << k;
            }
    }
}

std::vector<int> availableWidths()
{
    std::vector<int> widths { vxdsp::SimdDispatch::baselineWidth };
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        widths.push_back (vxdsp::SimdDispatch::wideWidth);
    return widths;
}
} // namespace

TEST (LadderLanes, EveryLaneMatchesTheOneVoiceCoreBitForBit)
{
    // Core counts that fill groups exactly and leave them part-filled;
    // lengths shorter and longer than the kernel's inner chunk.
    struct Case { int cores, samples; };
    const Case cases[] = { { 1, 7 }, { 2, 64 }, { 3, 130 }, { 4, 256 }, { 9, 200 }, { 20, 512 } };

    for (const int width : availableWidths())
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "width " << width << ", " << c.cores << " cores, " << c.samples << " samples");
            expectLanesMatchCores (width, c.cores, c.samples);
        }
}

TEST (LadderLanes, LanesDrivenPastTheFeedbackTableMatchTheCore)
{
    // The feedback clipped in one lane of a register, in several or in all.
    struct Case { int cores, samples; };
    const Case cases[] = { { 1, 300 }, { 2, 256 }, { 9, 200 } };

    for (const int width : availableWidths())
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "width " << width << ", " << c.cores << " cores");
            expectLanesMatchCores (width, c.cores, c.samples, true);
        }
}

TEST (LadderLanes, NoLanesOrNoSamplesLeaveEverythingAlone)
{
    LadderCore core;
    float samples[4] { 0.5f, 0.5f, 0.5f, 0.5f };
    auto lane = core.laneFor (0, samples);
    vxdsp::LadderLanes::process (&lane, 1, 0, core.getInputSaturation(), core.getFeedbackSaturation());
    vxdsp::LadderLanes::process (&lane, 0, 4, core.getInputSaturation(), core.getFeedbackSaturation());
    vxdsp::LadderLanes::process (nullptr, 1, 4, core.getInputSaturation(), core.getFeedbackSaturation());
    for (float s : samples)
        EXPECT_EQ (s, 0.5f);
    for (int k = 0; k < vxdsp::LadderLanes::stateSize; ++k)
        EXPECT_EQ (core.getStates (0)[k], 0.0f);
}
