// Cost of one parameter change, over every catalogue row.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"

#include <vector>

namespace
{
struct Change
{
    juce::String id;
    float value;
};

std::vector<Change> everyRowAtDefault (const TorvinAudioProcessor& processor)
{
    std::vector<Change> changes;
    for (int row = 0; row < ParameterTable::numRows; ++row)
        changes.push_back ({ processor.parameterTable.parameterIds[row], processor.parameterTable.defaultValues[row] });
    return changes;
}

// The listener call the parameter state makes for each change.
void parameterChangeEveryRow (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    const auto changes = everyRowAtDefault (processor);

    for (auto _ : state)
        for (const auto& change : changes)
            processor.parameterChanged (change.id, change.value);

    const auto count = (double) state.iterations() * (double) changes.size();
    state.counters["ns_per_change"] = benchmark::Counter (count / 1.0e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
