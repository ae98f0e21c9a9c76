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

// The same block again and again into a prepared processor whose chain holds
// one unit, switched on with settings that make it work on every note.
void denseMidiUnitBlock (benchmark::State& state, const char* order, Settings settings)
{
    const int numEvents = (int) state.range (0);

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    prepareForWholeBlocks (processor, sampleRate, blockSize);

    for (const auto& [id, value] : settings)
        processor.setParameterValue (processor.parameterTable.indexOf (id), value);
    processor.scaleTree.setProperty ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", nullptr);
    processor.valueTreePropertyChanged (processor.scaleTree, "scale_map");
    processor.midiFxOrder = order;
    processor.midiFxHost.valueChanged (processor.midiFxOrder);

    timeWholeBlocks (state, processor, fixedDenseBlock (numEvents, blockSize), blockSize);

    state.counters["block_events"] = numEvents;
}
} // namespace

// Argument: MIDI events in the block.
#define TORVIN_DENSE_UNIT_ROW(name, order, ...)                                                              \
    BENCHMARK_CAPTURE (denseMidiUnitBlock, name, order, Settings { __VA_ARGS__ })                           \
        ->ArgName ("events")->Arg (10000)->Arg (30000)->UseManualTime()->Unit (benchmark::kMillisecond)

TORVIN_DENSE_UNIT_ROW (octave, "MIDIFX:10", { "fx_oct", 1.0f });
TORVIN_DENSE_UNIT_ROW (transpose, "MIDIFX:20", { "fx_tp", 5.0f });
TORVIN_DENSE_UNIT_ROW (harmonizer, "MIDIFX:30", { "fx_harm_pshift1", 7.0f });
TORVIN_DENSE_UNIT_ROW (scaler, "MIDIFX:40", { "fx_scale_root", 2.0f });
TORVIN_DENSE_UNIT_ROW (velocity, "MIDIFX:50", { "fx_vel_rnghi", 0.6f }, { "fx_vel_rnglo", 0.2f });
TORVIN_DENSE_UNIT_ROW (noteChance, "MIDIFX:60", { "fx_chance_ch", 0.5f });
TORVIN_DENSE_UNIT_ROW (noteEcho, "MIDIFX:70", { "fx_necho_onoff", 1.0f });
TORVIN_DENSE_UNIT_ROW (arpeggiator, "MIDIFX:80", { "fx_arpunit1_onoff", 1.0f });
