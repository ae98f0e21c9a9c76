#include "engine/voice/filter/FilterLaneRunner.h"
#include "engine/voice/filter/Torvin_Synth_FilterEngine.h"
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int blockSize = 256;

// One slot with its own settings and blocks, so that slots of different
// modes, cutoffs and resonances share the runner's lanes.
struct Slot : filtertest::FilterInputs
{
    explicit Slot (int voice)
        : FilterInputs (blockSize, 99),   // no slot is displayed
          engine (&filterData, &global, voice, 0)
    {
        audio.setSize (2, blockSize);
        engine.prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
    }

    void set (const juce::String& id, float value) { ASSERT_TRUE (filterData.handlesParameter (id, value)); }

    void start()
    {
        engine.reset();
        engine.syncToNoteStart();
    }

    bool begin (int n)
    {
        return engine.beginBlock (juce::dsp::AudioBlock<float> (audio).getSubBlock (0, (size_t) n),
                                  envelopes.getReadPointer (engine.getEnvelopeSource()),
                                  juce::dsp::AudioBlock<const float> (modStore).getSubBlock (0, (size_t) n),
                                  juce::dsp::AudioBlock<const float> (sources), 60, n);
    }

    void processAlone (int n)
    {
        engine.processBlock (juce::dsp::AudioBlock<float> (audio).getSubBlock (0, (size_t) n),
                             envelopes.getReadPointer (engine.getEnvelopeSource()),
                             juce::dsp::AudioBlock<const float> (modStore).getSubBlock (0, (size_t) n),
                             juce::dsp::AudioBlock<const float> (sources), 60, n);
    }

    Torvin_Synth_FilterEngine engine;
    juce::AudioBuffer<float> audio;
};
} // namespace

// Slots run side by side in the runner's lanes give, bit for bit, what each
// slot gives alone: cutoffs that move within the block (new coefficients
// every sub-block), steady ones, resonance and drive that change from one
// block to the next, a slot without a ladder, and channels alike or apart.
TEST (FilterLaneRunner, SlotsInLanesMatchEachSlotAloneBitForBit)
{
    struct Setting
    {
        float type, pole, cutoff, resonance, sweep;   // sweep: LFO depth on the cutoff, the LFO ramping in the block
        bool channelsAlike;
    };
    const Setting settings[] = {
        { 1.0f, 2.0f, 0.5f, 0.3f, 0.4f, true },
        { 3.0f, 1.0f, 0.7f, 0.0f, 0.0f, false },
        { 2.0f, 0.0f, 0.3f, 0.9f, -0.5f, false },
        { 0.0f, 0.0f, 0.6f, 0.0f, 0.0f, true },
        { 1.0f, 0.0f, 0.6f, 0.2f, 0.0f, true },
        { 1.0f, 1.0f, 0.45f, 0.5f, 0.25f, true },
    };
    constexpr int numSlots = (int) std::size (settings);
    const int lengths[] = { 256, 200, 64, 255 };

    std::vector<std::unique_ptr<Slot>> together, alone;
    for (int s = 0; s < numSlots; ++s)
        for (auto* list : { &together, &alone })
        {
            list->push_back (std::make_unique<Slot> (s));
            auto& slot = *list->back();
            const auto& setting = settings[s];
            slot.set ("synth_filter1_type", setting.type);
            slot.set ("synth_filter1_pole", setting.pole);
            slot.set ("synth_filter1_cf", setting.cutoff);
            slot.set ("synth_filter1_reso", setting.resonance);
            slot.set ("synth_filter1_cf_modsrc1", 8.0f);
            slot.set ("synth_filter1_cf_moddep1", setting.sweep);
            slot.start();
        }

    FilterLaneRunner runner;
    juce::Random random (0x6c1d);
    for (int block = 0; block < 12; ++block)
    {
        const int n = lengths[block % 4];
        for (int s = 0; s < numSlots; ++s)
        {
            // Resonance and drive of some slots move between blocks.
            if (block == 5 && s % 2 == 0)
                for (auto* list : { &together, &alone })
                {
                    (*list)[(size_t) s]->set ("synth_filter1_reso", 0.6f);
                    (*list)[(size_t) s]->set ("synth_filter1_drive", 0.4f);
                }

            for (int i = 0; i < n; ++i)
            {
                const float ramp = (float) i / (float) n * (block % 3 == 2 ? -1.0f : 1.0f);
                const float left = 0.7f * (2.0f * random.nextFloat() - 1.0f);
                const float right = settings[s].channelsAlike ? left : 0.5f * (2.0f * random.nextFloat() - 1.0f);
                for (auto* list : { &together, &alone })
                {
                    auto& slot = *(*list)[(size_t) s];
                    slot.modStore.setSample (0, i, ramp);
                    slot.audio.setSample (0, i, left);
                    slot.audio.setSample (1, i, right);
                }
            }
        }

        for (auto& slot : together)
            ASSERT_TRUE (! slot->begin (n) || runner.add (slot->engine));
        runner.run();
        for (auto& slot : together)
            slot->engine.endBlock();

        for (auto& slot : alone)
            slot->processAlone (n);

        for (int s = 0; s < numSlots; ++s)
            for (int c = 0; c < 2; ++c)
            {
                const float* got = together[(size_t) s]->audio.getReadPointer (c);
                const float* expected = alone[(size_t) s]->audio.getReadPointer (c);
                ASSERT_FALSE (std::isnan (expected[0]));
                ASSERT_EQ (std::memcmp (got, expected, sizeof (float) * (size_t) n), 0)
                    << "slot " << s << ", channel " << c << ", block " << block;
            }
    }
}
