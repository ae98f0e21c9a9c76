#include "HeldNoteTimer.h"

#include <chrono>
#include <cmath>

namespace torvinhost
{

HeldNoteTimer::Result HeldNoteTimer::run (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                                          const Settings& settings)
{
    Result result;

    const auto numChannels = juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int k = 0; k < settings.numKeys; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, settings.firstKey + settings.keySpacing * k, settings.velocity), 0);

    auto render = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            block.clear();
            plugin.processBlock (block, midi);
            midi.clear();
        }
    };

    auto blocksFor = [&] (double seconds)
    {
        return juce::jmax (1, (int) std::ceil (seconds * sampleRate / blockSize));
    };

    render (blocksFor (settings.settleSeconds));

    const auto blocksPerRun = blocksFor (settings.secondsPerRun);
    result.audioSecondsPerRun = (double) blocksPerRun * blockSize / sampleRate;

    for (int r = 0; r < juce::jmax (1, settings.runs); ++r)
    {
        const auto start = std::chrono::steady_clock::now();
        render (blocksPerRun);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;

        if (r == 0 || wall.count() < result.fastestWallSeconds)
            result.fastestWallSeconds = wall.count();

        // The last block of each run stands for the run's output.
        for (int ch = 0; ch < juce::jmin (2, block.getNumChannels()); ++ch)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto s = block.getSample (ch, i);
                result.finite = result.finite && std::isfinite (s);
                result.peak = juce::jmax (result.peak, (double) std::abs (s));
            }
        }
    }

    midi.clear();

    for (int k = 0; k < settings.numKeys; ++k)
        midi.addEvent (juce::MidiMessage::noteOff (1, settings.firstKey + settings.keySpacing * k), 0);

    render (1);
    return result;
}

} // namespace torvinhost
