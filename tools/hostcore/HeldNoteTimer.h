#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace torvinhost
{

// Times a loaded instrument while it holds a chord: every key goes down in the
// first block, the voices settle, then whole blocks are rendered against the
// clock. Keys that die away on their own (plucked strings) can be struck again
// at a fixed interval, so that what is timed sounds at full level. Runs on the
// calling thread; the plug-in must be prepared by the caller.
class HeldNoteTimer
{
public:
    struct Settings
    {
        int firstKey = 36;
        int keySpacing = 2;
        int numKeys = 20;
        juce::uint8 velocity = 100;
        double settleSeconds = 1.0;     // rendered before timing starts
        double secondsPerRun = 1.0;     // audio rendered per timed run
        int runs = 5;                   // the median run counts
        double restrikeSeconds = 0.0;   // every key struck again this often; 0: held throughout
        // A second, prepared instance that holds no keys: it renders a block
        // beside each of the timed one's, first every other block, so that
        // both see the same spells of the machine. Its time is the idle cost.
        juce::AudioPluginInstance* idleTwin = nullptr;
    };

    struct Result
    {
        double medianWallSeconds = 0.0;     // of one run, the median of the runs
        // With an idle twin: its wall time beside each run, and the median of
        // the runs' differences (the timed instance's less the twin's).
        double medianIdleWallSeconds = 0.0;
        double medianAboveIdleSeconds = 0.0;
        double audioSecondsPerRun = 0.0;
        double peak = 0.0;                  // from the first key-down on
        // RMS over windows of 0.1 s: the loudest from the first key-down on, and
        // the quietest of the timed runs.
        double loudestWindowRms = 0.0;
        double quietestTimedWindowRms = 0.0;
        bool finite = true;

        // Audio seconds per wall second.
        double realtimeFactor() const noexcept
        {
            return medianWallSeconds > 0.0 ? audioSecondsPerRun / medianWallSeconds : 0.0;
        }

        // The share of one core that the held keys cost above the idle twin, in %.
        double percentOfCoreAboveIdle() const noexcept
        {
            return audioSecondsPerRun > 0.0 ? 100.0 * medianAboveIdleSeconds / audioSecondsPerRun : 0.0;
        }

        double nanosecondsPerVoiceSample (int voices, double sampleRate) const noexcept
        {
            const auto voiceSamples = audioSecondsPerRun * sampleRate * (double) voices;
            return voiceSamples > 0.0 ? medianWallSeconds * 1.0e9 / voiceSamples : 0.0;
        }
    };

    static Result run (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, const Settings& settings);
};

} // namespace torvinhost
