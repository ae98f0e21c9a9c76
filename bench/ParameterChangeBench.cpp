// Cost of one parameter change, over every catalogue row.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"

#include <vector>

namespace
{
// Two values of each row, a quarter and three quarters of its range (or its
// ends when those meet), so that every write is a change.
struct Change
{
    juce::String id;
    float values[2];
};

std::vector<Change> everyRowBackAndForth (const TorvinAudioProcessor& processor)
{
    std::vector<Change> changes;
    for (int row = 0; row < ParameterTable::numRows; ++row)
    {
        const auto& range = processor.parameterTable.ranges.getReference (row);
        auto low = range.convertFrom0to1 (0.25f), high = range.convertFrom0to1 (0.75f);
        if (low == high)
        {
            low = range.start;
            high = range.end;
        }
        if (low != high)
            changes.push_back ({ processor.parameterTable.parameterIds[row], { low, high } });
    }
    return changes;
}

// The listener call the parameter state makes for each change.
void parameterChangeEveryRow (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    const auto changes = everyRowBackAndForth (processor);
    int side = 0;

    for (auto _ : state)
    {
        for (const auto& change : changes)
            processor.parameterChanged (change.id, change.values[side]);
        side ^= 1;
    }

    const auto count = (double) state.iterations() * (double) changes.size();
    state.counters["ns_per_change"] = benchmark::Counter (count / 1.0e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rows"] = (double) changes.size();
    state.SetItemsProcessed ((int64_t) count);
}

// A host's set of a normalised value, through the parameter state to the models.
void hostParameterSetEveryRow (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    auto& parameters = processor.getParameters();
    float normalised = 0.25f;

    for (auto _ : state)
    {
        for (auto* parameter : parameters)
            parameter->setValue (normalised);
        normalised = 1.0f - normalised;
    }

    const auto count = (double) state.iterations() * (double) parameters.size();
    state.counters["ns_per_change"] = benchmark::Counter (count / 1.0e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed ((int64_t) count);
}
} // namespace

BENCHMARK (parameterChangeEveryRow)->Unit (benchmark::kMillisecond);
BENCHMARK (hostParameterSetEveryRow)->Unit (benchmark::kMillisecond);
