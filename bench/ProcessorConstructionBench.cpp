// Cost of constructing the processor, as a host does for each plug-in instance.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"

#include <memory>

namespace
{
void constructProcessor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;

    for (auto _ : state)
    {
        auto processor = std::make_unique<TorvinAudioProcessor>();
        benchmark::DoNotOptimize (processor.get());

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK (constructProcessor)->Unit (benchmark::kMillisecond);
