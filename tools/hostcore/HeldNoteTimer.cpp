/*
 * Measures how long an instrument takes to render while keys are held. All keys are struck, a
 * settling stretch is rendered untimed, and then equal runs are timed and reduced to medians. The
 * lambdas share the buffers, the restrike counter and the level window, which carry on across
 * settling and runs. An idle twin, if given, renders the same number of blocks, so that its time
 * can be taken off run by run.
 */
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

    // At least two channels, because the level window below is always divided by two.
    const auto numChannels = juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    auto* const twin = settings.idleTwin;
    // Without a twin the buffer has no channels, so the finite check over it does nothing.
    juce::AudioBuffer<float> twinBlock (twin != nullptr ? juce::jmax (2, twin->getTotalNumInputChannels(),
                                                                      twin->getTotalNumOutputChannels())
                                                        : 0,
                                        blockSize);
    juce::MidiBuffer twinMidi;
    int blocksRendered = 0;
    const int windowSamples = juce::jmax (1, (int) (0.1 * sampleRate));
    double windowSquares = 0.0;
    int windowLength = 0;
    bool anyTimedWindow = false;

    // Only queues the events; they reach the plug-in with the first block rendered afterwards.
    auto strike = [&]
    {
        for (int k = 0; k < settings.numKeys; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, settings.firstKey + settings.keySpacing * k, settings.velocity), 0);
    };

    // Rounds up to whole blocks, at least one: 1 s at 48000 Hz in blocks of 512 is 93.75, so 94.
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

    // Only processBlock lies between the two clock readings. The events are cleared afterwards, or
    // the next block would play them again.
    auto timeBlock = [] (juce::AudioPluginInstance& p, juce::AudioBuffer<float>& b, juce::MidiBuffer& m)
    {
        b.clear();
        const auto start = std::chrono::steady_clock::now();
        p.processBlock (b, m);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        m.clear();
        return took.count();
    };

    // Renders blocks and returns the wall time of their processBlock calls
    // only, adding the twin's to twinWall.
    auto render = [&] (int blocks, bool timed, double& twinWall)
    {
        double wall = 0.0;

        for (int b = 0; b < blocks; ++b)
        {
            if (restrikeBlocks > 0)
            {
                // Advancing before the comparison means key 0 waits a full period. With 10 blocks
                // and 4 keys, the keys fall on counts 0, 2, 5 and 7, and count 0 first comes up in
                // the tenth block.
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

            // The order alternates by a count that runs on across runs, so neither instance always
            // gets the benefit of going first.
            const bool twinFirst = twin != nullptr && blocksRendered % 2 == 1;
            if (twinFirst)
                twinWall += timeBlock (*twin, twinBlock, twinMidi);
            wall += timeBlock (plugin, block, midi);
            if (twin != nullptr && ! twinFirst)
                twinWall += timeBlock (*twin, twinBlock, twinMidi);
            ++blocksRendered;

            for (int ch = 0; ch < twinBlock.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    result.finite = result.finite && std::isfinite (twinBlock.getSample (ch, i));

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
            // Windows close only at block ends, so they can run longer than 0.1 s: at 48000 Hz
            // with blocks of 512, one closes after 10 blocks, at 5120 samples instead of 4800.
            if (windowLength >= windowSamples)
            {
                const auto rms = std::sqrt (windowSquares / (2.0 * windowLength));
                result.loudestWindowRms = juce::jmax (result.loudestWindowRms, rms);
                // The first timed window is taken as it is, since the minimum with the initial 0.0
                // would stay at zero.
                if (timed)
                    result.quietestTimedWindowRms = anyTimedWindow ? juce::jmin (result.quietestTimedWindowRms, rms) : rms;
                anyTimedWindow = anyTimedWindow || timed;
                windowSquares = 0.0;
                windowLength = 0;
            }
        }

        return wall;
    };

    // Queued before settling, so the settling blocks contain the attack and the timed runs do not.
    strike();
    double settleTwin = 0.0;
    render (blocksFor (settings.settleSeconds), false, settleTwin);

    const auto blocksPerRun = blocksFor (settings.secondsPerRun);
    // Uses the rounded block count, not the requested seconds: 94 blocks of 512 at 48000 Hz are
    // about 1.003 s.
    result.audioSecondsPerRun = (double) blocksPerRun * blockSize / sampleRate;

    std::vector<double> walls, twinWalls, above;
    for (int r = 0; r < juce::jmax (1, settings.runs); ++r)
    {
        double twinWall = 0.0;
        walls.push_back (render (blocksPerRun, true, twinWall));
        twinWalls.push_back (twinWall);
        // Differences are kept per run because their median need not equal the difference of the
        // medians. Walls of 10, 12, 20 beside 4, 7, 13 give 6, 5, 7 and a median of 6, whereas 12
        // - 7 is 5.
        above.push_back (walls.back() - twinWall);
    }

    // The median run (the lower middle one of an even count).
    const auto median = [] (std::vector<double> values)
    {
        // Sorts its own copy, so the runs stay in order for the caller. Four values give index 1,
        // five give index 2.
        std::sort (values.begin(), values.end());
        return values[(values.size() - 1) / 2];
    };
    result.medianWallSeconds = median (walls);
    if (twin != nullptr)
    {
        result.medianIdleWallSeconds = median (twinWalls);
        result.medianAboveIdleSeconds = median (above);
    }

    // Runs shorter than a window count their unfinished one.
    if (! anyTimedWindow && windowLength > 0)
        result.quietestTimedWindowRms = std::sqrt (windowSquares / (2.0 * windowLength));

    midi.clear();

    for (int k = 0; k < settings.numKeys; ++k)
        midi.addEvent (juce::MidiMessage::noteOff (1, settings.firstKey + settings.keySpacing * k), 0);

    // One last untimed block delivers the note-offs, so the keys are not left held in the caller's
    // instance.
    block.clear();
    plugin.processBlock (block, midi);
    return result;
}

} // namespace torvinhost
