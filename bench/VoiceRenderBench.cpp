// Rendering cost of held voices through the whole processor.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"

namespace
{
void renderHeldVoices (benchmark::State& state)
{
    const int mode = (int) state.range (0);
    const int blockSize = (int) state.range (1);
    const int keys = 20;
    const double sampleRate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    processor.setParameterValue (processor.parameterTable.indexOf ("oscmode"), (float) mode);
    processor.setParameterValue (processor.parameterTable.indexOf ("synth_voicemode"), 0.0f);
    processor.setParameterValue (processor.parameterTable.indexOf ("synth_voicenumb"), 14.0f); // 20 voices
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int v = 0; v < keys; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * v, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    midi.clear();

    // Warm-up: let every voice reach its sustained state.
    for (int i = 0; i < (int) (sampleRate / blockSize); ++i)
        processor.processBlock (buffer, midi);

    // Poly keeps at most voice number + 2 held notes sounding (16 with all 20
    // voices); the others were faded out to make room. Count what sounds.
    const int voices = juce::jmax (1, processor.synthesiser.getNumActiveVoices());

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double samples = (double) state.iterations() * blockSize;
    state.counters["seconds_per_voice_sample"] = benchmark::Counter (samples * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
    state.counters["sounding_voices"] = voices;
    state.SetItemsProcessed ((int64_t) samples);
}
} // namespace

// Arguments: oscillator mode, block size.
BENCHMARK (renderHeldVoices)
    ->ArgNames ({ "oscmode", "block" })
    ->Args ({ 0, 64 })->Args ({ 0, 512 })
    ->ArgsProduct ({ { 0, 1, 2, 3, 4, 5 }, { 256 } })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
