#include "engine/voice/filter/LadderCore.h"
#include "engine/voice/filter/SlotOversampler.h"

#include "dsp/kernels/OversampledLadderLanes.h"
#include "dsp/kernels/SimdDispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// The one-pass lanes must give, to the bit, what up-sampling, the ladder lanes
// over the doubled rate and down-sampling give one after the other: audio and
// every state, over segments whose coefficients change in between; chained,
// followed by up- and down-sampling again with states of their own.
namespace
{
using vxdsp::OversampledLadderLanes;

struct Lane
{
    LadderCore reference, lanes;
    std::vector<float> audio, expected;
    float up[vxdsp::HalfBandLanes::maxStages] {};
    float down[vxdsp::HalfBandLanes::maxStages + 1] {};
    float chainUp[vxdsp::HalfBandLanes::maxStages] {};
    float chainDown[vxdsp::HalfBandLanes::maxStages + 1] {};
};

// Hot: driven so hard, with so much resonance, that the feedback leaves the
// saturation table's range for about a third of the samples, either way.
void setCoefficients (LadderCore& core, int index, int segment, bool hot)
{
    const float cutoff = hot ? 1500.0f * (float) (index + 1) : 60.0f * (float) ((index + 1) * (index + 2));
    core.setCutoff (cutoff * (1.0f + 0.4f * (float) segment));
    core.setResonance (hot ? 0.96f : (float) ((index + segment) % 5) * 0.24f);
    core.updateCoefficients();
}

vxdsp::HalfBandLanes::Coefficients otherDesign()
{
    vxdsp::HalfBandLanes::Coefficients c;
    for (float a : { 0.11f, 0.52f, 0.87f, 0.31f, 0.69f, 0.93f })
        c.alpha[c.numStages++] = a;
    return c;
}

struct Case
{
    int lanes, samples, segments;
    bool filter, otherDesigns;
    bool hot = false;
    bool chained = false;
};

// Columns of the chained lanes: aligned, clear of the others.
constexpr int chainedFirstLane = 96;

void expectOnePassMatchesThreeStages (int width, const Case& c)
{
    const auto other = otherDesign();
    const auto& upDesign = c.otherDesigns ? other : SlotOversampler::upCoefficients();
    const auto& downDesign = c.otherDesigns ? other : SlotOversampler::downCoefficients();
    const int firstLane = c.lanes % 2 == 0 ? 0 : OversampledLadderLanes::laneAlignment;

    std::vector<std::unique_ptr<Lane>> lanes;
    auto bank = std::make_unique<OversampledLadderLanes::Bank>();
    bank->clearLanes (0, OversampledLadderLanes::maxLanes);
    std::vector<const float*> inputs ((size_t) OversampledLadderLanes::maxLanes);
    std::vector<float*> outputs ((size_t) OversampledLadderLanes::maxLanes);

    for (int l = 0; l < c.lanes; ++l)
    {
        auto lane = std::make_unique<Lane>();
        for (auto* core : { &lane->reference, &lane->lanes })
        {
            core->setMode (1 + l % 9);
            core->setCutoffScaler (LadderCore::cutoffScalerFor (96000.0));
            core->setDrive ((c.hot ? 600.0f : 1.0f) * (1.0f + 0.7f * (float) (l % 4)));
        }
        lane->audio.resize ((size_t) c.samples);
        for (int i = 0; i < c.samples; ++i)
            lane->audio[(size_t) i] = 0.9f * std::sin (0.05f * (float) (i * (l + 2))) + (i % 23 == 0 ? 2.5f : 0.0f);
        // Far past the input stage's clip.
        if (c.samples > 5)
            lane->audio[5] = -40.0f;
        lane->expected = lane->audio;

        // States as a block before would leave them.
        for (int k = 0; k < upDesign.numStages; ++k)
            lane->up[k] = bank->up[k][firstLane + l] = 0.01f * (float) (k + l);
        for (int k = 0; k <= downDesign.numStages; ++k)
            lane->down[k] = bank->down[k][firstLane + l] = -0.02f * (float) (k + 1);
        for (int k = 0; k < upDesign.numStages && c.chained; ++k)
            lane->chainUp[k] = bank->up[k][chainedFirstLane + l] = -0.03f * (float) (k + 2 * l);
        for (int k = 0; k <= downDesign.numStages && c.chained; ++k)
            lane->chainDown[k] = bank->down[k][chainedFirstLane + l] = 0.015f * (float) (k + 1);

        inputs[(size_t) (firstLane + l)] = outputs[(size_t) (firstLane + l)] = lane->audio.data();
        lanes.push_back (std::move (lane));
    }

    // The reference: up, the ladder over each segment, down.
    const int segment = (c.samples + c.segments - 1) / c.segments;
    {
        std::vector<std::vector<float>> upsampled ((size_t) c.lanes, std::vector<float> ((size_t) (2 * c.samples)));
        std::vector<vxdsp::HalfBandLanes::Lane> halfBand;
        for (int l = 0; l < c.lanes; ++l)
            halfBand.push_back ({ lanes[(size_t) l]->expected.data(), upsampled[(size_t) l].data(), lanes[(size_t) l]->up });
        vxdsp::HalfBandLanes::upAtWidth (4, upDesign, halfBand.data(), c.lanes, c.samples);

        if (c.filter)
            for (int s = 0, start = 0; start < c.samples; ++s, start += segment)
            {
                std::vector<vxdsp::LadderLanes::Lane> ladder;
                for (int l = 0; l < c.lanes; ++l)
                {
                    auto& core = lanes[(size_t) l]->reference;
                    setCoefficients (core, l, s, c.hot);
                    ladder.push_back (core.laneFor (0, upsampled[(size_t) l].data() + 2 * start));
                }
                vxdsp::LadderLanes::processAtWidth (4, ladder.data(), c.lanes, 2 * std::min (segment, c.samples - start),
                                                    lanes[0]->reference.getInputSaturation(),
                                                    lanes[0]->reference.getFeedbackSaturation());
            }

        halfBand.clear();
        for (int l = 0; l < c.lanes; ++l)
            halfBand.push_back ({ upsampled[(size_t) l].data(), lanes[(size_t) l]->expected.data(), lanes[(size_t) l]->down });
        vxdsp::HalfBandLanes::downAtWidth (4, downDesign, halfBand.data(), c.lanes, c.samples);

        if (c.chained)
        {
            halfBand.clear();
            for (int l = 0; l < c.lanes; ++l)
                halfBand.push_back ({ lanes[(size_t) l]->expected.data(), upsampled[(size_t) l].data(), lanes[(size_t) l]->chainUp });
            vxdsp::HalfBandLanes::upAtWidth (4, upDesign, halfBand.data(), c.lanes, c.samples);
            halfBand.clear();
            for (int l = 0; l < c.lanes; ++l)
                halfBand.push_back ({ upsampled[(size_t) l].data(), lanes[(size_t) l]->expected.data(), lanes[(size_t) l]->chainDown });
            vxdsp::HalfBandLanes::downAtWidth (4, downDesign, halfBand.data(), c.lanes, c.samples);
        }
    }

    // The one pass, segment by segment.
    OversampledLadderLanes::Pass pass;
    pass.up = &upDesign;
    pass.down = &downDesign;
    pass.bank = bank.get();
    pass.inputs = inputs.data();
    pass.outputs = outputs.data();
    pass.firstLane = firstLane;
    pass.numLanes = c.lanes;
    pass.filter = c.filter;
    pass.chainedFirstLane = c.chained ? chainedFirstLane : -1;

    for (int l = 0; l < c.lanes; ++l)
        for (int k = 0; k < vxdsp::LadderLanes::stateSize; ++k)
            bank->ladder[k][firstLane + l] = lanes[(size_t) l]->lanes.getStates (0)[k];

    for (int s = 0, start = 0; start < c.samples; ++s, start += segment)
    {
        for (int l = 0; l < c.lanes && c.filter; ++l)
        {
            auto& core = lanes[(size_t) l]->lanes;
            setCoefficients (core, l, s, c.hot);
            bank->setCoefficients (firstLane + l, core.laneFor (0, nullptr));
        }
        OversampledLadderLanes::processAtWidth (width, pass, start, std::min (segment, c.samples - start),
                                                lanes[0]->lanes.getInputSaturation(), lanes[0]->lanes.getFeedbackSaturation());
    }

    for (int l = 0; l < c.lanes; ++l)
    {
        const auto& lane = *lanes[(size_t) l];
        for (int i = 0; i < c.samples; ++i)
        {
            ASSERT_FALSE (std::isnan (lane.audio[(size_t) i])) << "lane " << l << " at " << i;
            ASSERT_EQ (lane.audio[(size_t) i], lane.expected[(size_t) i]) << "lane " << l << " at " << i;
        }
        for (int k = 0; k < upDesign.numStages; ++k)
            ASSERT_EQ (bank->up[k][firstLane + l], lane.up[k]) << "lane " << l << " up state " << k;
        for (int k = 0; k <= downDesign.numStages; ++k)
            ASSERT_EQ (bank->down[k][firstLane + l], lane.down[k]) << "lane " << l << " down state " << k;
        for (int k = 0; k < upDesign.numStages && c.chained; ++k)
            ASSERT_EQ (bank->up[k][chainedFirstLane + l], lane.chainUp[k]) << "lane " << l << " chained up state " << k;
        for (int k = 0; k <= downDesign.numStages && c.chained; ++k)
            ASSERT_EQ (bank->down[k][chainedFirstLane + l], lane.chainDown[k]) << "lane " << l << " chained down state " << k;
        if (c.filter)
        {
            for (int k = 0; k < vxdsp::LadderLanes::stateSize; ++k)
                ASSERT_EQ (bank->ladder[k][firstLane + l], lane.reference.getStates (0)[k]) << "lane " << l << " ladder state " << k;
        }
    }
}
} // namespace

TEST (OversampledLadderLanes, OnePassMatchesUpLadderAndDownBitForBit)
{
    // Lane counts that fill groups and leave them part-filled; lengths below,
    // at and past the kernel's chunk and the wide transposes; both designs of
    // the slots (known to the compiler) and another one.
    const Case cases[] = {
        { 1, 1, 1, true, false },   { 3, 7, 1, true, false },   { 8, 32, 1, true, false },
        { 9, 100, 4, true, false }, { 16, 256, 8, true, false }, { 17, 45, 3, true, true },
        { 21, 70, 2, false, false }, { 5, 33, 1, false, true },  { 16, 64, 2, false, false },
        // Groups of three registers, alone and after groups of two.
        { 20, 256, 8, true, false }, { 24, 64, 2, true, false }, { 40, 96, 3, true, false },
        { 42, 50, 2, false, false },
        // A lone lane and a register of one to four lanes, which run sample by
        // sample, with and without the ladder, both designs.
        { 1, 256, 8, true, false },  { 1, 100, 3, false, false }, { 1, 45, 2, true, true },
        { 2, 70, 3, true, false },   { 4, 64, 2, false, true },   { 9, 77, 3, true, false },
        // The feedback clipped now and then: a lone lane, a register, wider groups.
        { 1, 256, 4, true, false, true }, { 3, 200, 2, true, false, true }, { 9, 128, 2, true, false, true },
        { 16, 96, 2, true, false, true },
        // Chained: a lone lane (also in pieces shorter than the samples its
        // chained pass runs behind), a register, part-filled groups of two and
        // three registers, a tail that runs narrow after wide ones; both designs.
        { 1, 256, 8, true, false, false, true }, { 1, 45, 2, true, true, false, true },
        { 1, 7, 3, true, false, false, true },
        { 3, 70, 3, true, false, false, true },  { 4, 64, 2, true, false, true, true },
        { 9, 100, 4, true, false, false, true }, { 12, 77, 3, true, true, false, true },
        { 20, 256, 8, true, false, false, true }, { 40, 96, 3, true, false, false, true },
    };

    std::vector<int> widths { vxdsp::SimdDispatch::baselineWidth };
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        widths.push_back (vxdsp::SimdDispatch::wideWidth);

    for (const int width : widths)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "width " << width << ", " << c.lanes << " lanes, " << c.samples << " samples, "
                                             << c.segments << " segments" << (c.filter ? "" : ", no ladder")
                                             << (c.otherDesigns ? ", other designs" : "") << (c.hot ? ", feedback clipped" : "")
                                             << (c.chained ? ", chained" : ""));
            expectOnePassMatchesThreeStages (width, c);
        }
}
