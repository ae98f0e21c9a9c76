#include "HeldNoteTimer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace torvinhost
{

HeldNoteTimer::Result HeldNoteTimer::run (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                                          const Settings& settings)
{
    Result result;

    const auto numChannels = juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    const int windowSamples = juce::jmax (1, (int) (0.1 * sampleRate));
    double windowSquares = 0.0;
    int windowLength = 0;
    bool anyTimedWindow = false;

    auto strike = [&]
    {
        for (int k = 0; k < settings.numKeys; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, settings.firstKey + settings.keySpacing * k, settings.velocity), 0);
    };

    auto blocksFor = [&] (double seconds)
    {
        return juce::jmax (1, (int) std::ceil (seconds * sampleRate / blockSize));
    };

    // Counted from the first key-down, over settling and timed runs alike.
    // Each key is struck again in a block of its own, the keys spread evenly
    // over the period, as a player repeats the notes of a chord: struck all
    // at once, the keys' new notes would find every voice still fading.
    const auto restrikeBlocks = settings.restrikeSeconds > 0.0 ? blocksFor (settings.restrikeSeconds) : 0;
    int blocksSinceStrike = 0;

    // Renders blocks and returns the wall time of their processBlock calls only.
    auto render = [&] (int blocks, bool timed)
    {
        double wall = 0.0;

        for (int b = 0; b < blocks; ++b)
        {
            if (restrikeBlocks > 0)
            {
                blocksSinceStrike = (blocksSinceStrike + 1) % restrikeBlocks;

                // A key goes up and down again in one block.
                for (int k = 0; k < settings.numKeys; ++k)
                    if (k * restrikeBlocks / settings.numKeys == blocksSinceStrike)
                    {
                        const int key = settings.firstKey + settings.keySpacing * k;
                        midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
                        midi.addEvent (juce::MidiMessage::noteOn (1, key, settings.velocity), 0);
                    }
            }

            block.clear();
            const auto start = std::chrono::steady_clock::now();
            plugin.processBlock (block, midi);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            wall += took.count();
            midi.clear();

            for (int ch = 0; ch < juce::jmin (2, block.getNumChannels()); ++ch)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto s = block.getSample (ch, i);
                    result.finite = result.finite && std::isfinite (s);
                    result.peak = juce::jmax (result.peak, (double) std::abs (s));
                    windowSquares += (double) s * s;
                }
            }

            windowLength += blockSize;
            if (windowLength >= windowSamples)
            {
                const auto rms = std::sqrt (windowSquares / (2.0 * windowLength));
                result.loudestWindowRms = juce::jmax (result.loudestWindowRms, rms);
                if (timed)
                    result.quietestTimedWindowRms = anyTimedWindow ? juce::jmin (result.quietestTimedWindowRms, rms) : rms;
                anyTimedWindow = anyTimedWindow || timed;
                windowSquares = 0.0;
                windowLength = 0;
            }
        }

        return wall;
    };

    strike();
    render (blocksFor (settings.settleSeconds), false);

    const auto blocksPerRun = blocksFor (settings.secondsPerRun);
    result.audioSecondsPerRun = (double) blocksPerRun * blockSize / sampleRate;

    std::vector<double> walls;
    for (int r = 0; r < juce::jmax (1, settings.runs); ++r)
        walls.push_back (render (blocksPerRun, true));

    // The median run (the lower middle one of an even count).
    std::sort (walls.begin(), walls.end());
    result.medianWallSeconds = walls[(walls.size() - 1) / 2];

    // Runs shorter than a window count their unfinished one.
    if (! anyTimedWindow && windowLength > 0)
        result.quietestTimedWindowRms = std::sqrt (windowSquares / (2.0 * windowLength));

    midi.clear();

    for (int k = 0; k < settings.numKeys; ++k)
        midi.addEvent (juce::MidiMessage::noteOff (1, settings.firstKey + settings.keySpacing * k), 0);

    block.clear();
    plugin.processBlock (block, midi);
    return result;
}

} // namespace torvinhost
