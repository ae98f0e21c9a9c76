// Cost of a state load and of the first audio block after one.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"

#include <chrono>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double maxShareOfBlock = 0.1;

juce::MemoryBlock defaultChunk()
{
    TorvinAudioProcessor source;
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    return chunk;
}

// The host hands over the default state (2263 attributes, four wavetables).
void loadDefaultState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto chunk = defaultChunk();
    TorvinAudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// The first block after each load, against the time the block lasts. A load
// must leave nearly all of that time to the voices: the loaded state's
// wavetables are not built inside the block.
void firstBlockAfterLoad (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const double blockSeconds = blockSize / sampleRate;

    juce::ScopedJuceInitialiser_GUI juce;
    const auto chunk = defaultChunk();
    TorvinAudioProcessor processor;
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        processor.processBlock (buffer, midi);

    double total = 0.0, worst = 0.0;
    for (auto _ : state)
    {
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        state.SetIterationTime (took.count());
        total += took.count();
        worst = juce::jmax (worst, took.count());
    }

    const double mean = total / (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
    state.counters["mean_share_of_block"] = mean / blockSeconds;
    state.counters["worst_share_of_block"] = worst / blockSeconds;
    if (mean > maxShareOfBlock * blockSeconds)
    {
        const auto message = "the first block after a load took " + juce::String (100.0 * mean / blockSeconds, 1)
                           + " % of the time the block lasts";
        state.SkipWithError (message.toRawUTF8());
    }
}
} // namespace

BENCHMARK (loadDefaultState)->Unit (benchmark::kMillisecond);
// Every iteration loads a state first, which takes milliseconds: a fixed count.
BENCHMARK (firstBlockAfterLoad)->Arg (64)->UseManualTime()->Iterations (300)->Unit (benchmark::kMicrosecond);
