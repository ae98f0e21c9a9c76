#pragma once

#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"
#include "engine/midifx/host/DenseMidiBlock.h"
#include "engine/midifx/host/MidiBlockWriter.h"

#include <chrono>

// A processor made ready for whole blocks: stereo out, past its start-up
// wait, prepared.
inline void prepareForWholeBlocks (TorvinAudioProcessor& processor, double sampleRate, int blockSize)
{
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);
}

// Keys struck again and again, mostly while down, with their releases; a
// fixed seed keeps the block the same from run to run.
inline juce::MidiBuffer fixedDenseBlock (int numEvents, int blockSize)
{
    juce::Random random (20240611);
    return denseMidiBlock<MidiBlockWriter> (random, numEvents, blockSize);
}

// Whole blocks of a prepared processor, each with the same host MIDI. The
// first block, untimed, settles the processor with an empty buffer.
class WholeBlockRunner
{
public:
    WholeBlockRunner (TorvinAudioProcessor& p, const juce::MidiBuffer& blockMidi, int blockSize)
        : processor (p), hostMidi (blockMidi), buffer (2, blockSize)
    {
        midi.ensureSize ((size_t) hostMidi.data.size());
        processor.processBlock (buffer, midi);
    }

    // Seconds one block took.
    double timeOneBlock()
    {
        // The processor empties the host's buffer; refilled outside the timing.
        midi.data.clearQuick();
        midi.data.addArray (hostMidi.data);

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        return took.count();
    }

private:
    TorvinAudioProcessor& processor;
    const juce::MidiBuffer hostMidi;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

// Times whole blocks of a prepared processor, each with the same host MIDI.
inline void timeWholeBlocks (benchmark::State& state, TorvinAudioProcessor& processor,
                             const juce::MidiBuffer& hostMidi, int blockSize)
{
    WholeBlockRunner runner (processor, hostMidi, blockSize);

    for (auto _ : state)
        state.SetIterationTime (runner.timeOneBlock());
}
