// Cost of one dense block of MIDI through the whole processor with each
// MIDI-effect unit alone in the chain.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"
#include "WholeBlockTiming.h"

#include <utility>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

using Settings = std::vector<std::pair<const char*, float>>;

// A prepared processor whose chain holds one unit, switched on with settings
// that make it work on every note.
void prepareUnit (TorvinAudioProcessor& processor, const char* order, const Settings& settings)
{
    prepareForWholeBlocks (processor, sampleRate, blockSize);

    for (const auto& [id, value] : settings)
        processor.setParameterValue (processor.parameterTable.indexOf (id), value);
    processor.scaleTree.setProperty ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", nullptr);
    processor.valueTreePropertyChanged (processor.scaleTree, "scale_map");
    processor.midiFxOrder = order;
    processor.midiFxHost.valueChanged (processor.midiFxOrder);
}

// The same block again and again into a processor with the unit.
void denseMidiUnitBlock (benchmark::State& state, const char* order, Settings settings)
{
    const int numEvents = (int) state.range (0);

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    prepareUnit (processor, order, settings);

    timeWholeBlocks (state, processor, fixedDenseBlock (numEvents, blockSize), blockSize);

    state.counters["block_events"] = numEvents;
}

// How the unit's cost grows with the block: a block of 10 000 events and one
// three times as dense, each into a processor of its own, timed in turn so
// that both meet the same spells of the machine.
void denseMidiUnitGrowth (benchmark::State& state, const char* order, Settings settings)
{
    constexpr int sparse = 10000, dense = 30000;

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor sparseProcessor, denseProcessor;
    prepareUnit (sparseProcessor, order, settings);
    prepareUnit (denseProcessor, order, settings);

    WholeBlockRunner sparseRunner (sparseProcessor, fixedDenseBlock (sparse, blockSize), blockSize);
    WholeBlockRunner denseRunner (denseProcessor, fixedDenseBlock (dense, blockSize), blockSize);
    double sparseSeconds = 0.0, denseSeconds = 0.0;

    for (auto _ : state)
    {
        const double a = sparseRunner.timeOneBlock(), b = denseRunner.timeOneBlock();
        sparseSeconds += a;
        denseSeconds += b;
        state.SetIterationTime (a + b);
    }

    const auto blocks = (double) state.iterations();
    state.counters["sparse_ms"] = blocks > 0 ? 1000.0 * sparseSeconds / blocks : 0.0;
    state.counters["dense_ms"] = blocks > 0 ? 1000.0 * denseSeconds / blocks : 0.0;
    state.counters["growth"] = sparseSeconds > 0.0 ? denseSeconds / sparseSeconds : 0.0;
}
} // namespace

// Argument: MIDI events in the block.
#define TORVIN_DENSE_UNIT_ROW(name, order, ...)                                                              \
    BENCHMARK_CAPTURE (denseMidiUnitBlock, name, order, Settings { __VA_ARGS__ })                           \
        ->ArgName ("events")->Arg (10000)->UseManualTime()->Unit (benchmark::kMillisecond);                 \
    BENCHMARK_CAPTURE (denseMidiUnitGrowth, name, order, Settings { __VA_ARGS__ })                          \
        ->UseManualTime()->Unit (benchmark::kMillisecond)

TORVIN_DENSE_UNIT_ROW (octave, "MIDIFX:10", { "fx_oct", 1.0f });
TORVIN_DENSE_UNIT_ROW (transpose, "MIDIFX:20", { "fx_tp", 5.0f });
TORVIN_DENSE_UNIT_ROW (harmonizer, "MIDIFX:30", { "fx_harm_pshift1", 7.0f });
TORVIN_DENSE_UNIT_ROW (scaler, "MIDIFX:40", { "fx_scale_root", 2.0f });
TORVIN_DENSE_UNIT_ROW (velocity, "MIDIFX:50", { "fx_vel_rnghi", 0.6f }, { "fx_vel_rnglo", 0.2f });
TORVIN_DENSE_UNIT_ROW (noteChance, "MIDIFX:60", { "fx_chance_ch", 0.5f });
TORVIN_DENSE_UNIT_ROW (noteEcho, "MIDIFX:70", { "fx_necho_onoff", 1.0f });
TORVIN_DENSE_UNIT_ROW (arpeggiator, "MIDIFX:80", { "fx_arpunit1_onoff", 1.0f });
