// torvin-voicebench: loads an instrument plug-in through the offline host, holds
// a chord and times whole blocks. Prints one tab-separated line:
//   label  voices  ns-per-voice-sample  realtime-factor  peak  level  level-drop
// level is the RMS of the quietest timed 0.1 s in dBFS, level-drop how far that
// lies below the loudest 0.1 s since the keys went down, in dB.

#include "HeldNoteTimer.h"
#include "OfflineHost.h"
#include "ToolArgument.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>

namespace
{

struct Options
{
    juce::String plugin;
    juce::String label;
    juce::StringArray sets;
    int keys = 20;
    int voices = 16;
    double rate = 48000.0;
    int block = 256;
    double seconds = 1.0;
    int runs = 5;
    int waitMs = 2100;
    double restrike = 0.0;
};

void printUsage()
{
    std::cout <<
        "usage: torvin-voicebench --plugin PATH [options]\n"
        "  --plugin PATH        .vst3 bundle or VST2 .so to load\n"
        "  --label TEXT         name of the row (default: the plug-in's name)\n"
        "  --set NAME=VALUE     set a parameter (name, id or host index) in its own units; repeatable\n"
        "  --keys N             held keys, two semitones apart from C2 (default 20)\n"
        "  --voices N           voices that sound while they are held (default 16)\n"
        "  --rate R             sample rate (default 48000)\n"
        "  --block N            block size (default 256)\n"
        "  --seconds S          audio per timed run (default 1)\n"
        "  --runs N             timed runs; the median counts (default 5)\n"
        "  --wait MS            message-loop time before rendering (default 2100)\n"
        "  --restrike S         strike every key again each S seconds (default 0: held throughout)\n";
}

// Returns an error text, or an empty string when the arguments are good.
juce::String parseArguments (int argc, char** argv, Options& o)
{
    const auto parseError = ToolArgument::parse (argc, argv, ToolArgument::everyOptionTakesAValue,
                                                 [&] (const ToolArgument& option)
    {
        const auto& arg = option.name;
        const auto& value = option.value;
        juce::String error;

        if (arg == "--plugin")          o.plugin = value;
        else if (arg == "--label")      o.label = value;
        else if (arg == "--set")        o.sets.add (value);
        else if (arg == "--keys")       error = option.whole (0, 128, o.keys);
        else if (arg == "--voices")     error = option.whole (1, 128, o.voices);
        else if (arg == "--rate")       error = option.number (8000.0, 768000.0, o.rate);
        else if (arg == "--block")      error = option.whole (1, 65536, o.block);
        else if (arg == "--seconds")    error = option.number (0.01, 600.0, o.seconds);
        else if (arg == "--runs")       error = option.whole (1, 1000, o.runs);
        else if (arg == "--wait")       error = option.whole (0, 60000, o.waitMs);
        else if (arg == "--restrike")   error = option.number (0.0, 600.0, o.restrike);
        else                            error = "unknown option " + arg.quoted();

        return error;
    });

    if (parseError.isNotEmpty())
        return parseError;

    if (o.plugin.isEmpty())
        return "--plugin PATH is required";

    return {};
}

int fail (const juce::String& message)
{
    std::cerr << "torvin-voicebench: " << message << std::endl;
    return 1;
}

int run (const Options& o)
{
    torvinhost::OfflineHost host;
    juce::String error;

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.plugin);

    if (! host.load (file, o.rate, o.block, error))
        return fail (error);

    for (const auto& assignment : o.sets)
    {
        const auto name = assignment.upToLastOccurrenceOf ("=", false, false).trim();
        const auto valueText = assignment.fromLastOccurrenceOf ("=", false, false).trim();

        if (! assignment.contains ("=") || name.isEmpty() || ! ToolArgument::isNumber (valueText))
            return fail ("--set needs NAME=NUMBER, not " + assignment.quoted());

        if (! host.setParameter (name, valueText.getDoubleValue(), error))
            return fail (error);
    }

    auto& plugin = *host.getInstance();
    plugin.setNonRealtime (false);
    plugin.prepareToPlay (o.rate, o.block);

    // The plug-in's timers take the settings in before the keys go down.
    torvinhost::OfflineHost::pumpMessages (o.waitMs);

    torvinhost::HeldNoteTimer::Settings settings;
    settings.numKeys = o.keys;
    settings.secondsPerRun = o.seconds;
    settings.runs = o.runs;
    settings.restrikeSeconds = o.restrike;

    const auto result = torvinhost::HeldNoteTimer::run (plugin, o.rate, o.block, settings);
    plugin.releaseResources();

    if (! result.finite)
        return fail ("the plug-in produced samples that are not finite");

    const auto label = o.label.isNotEmpty() ? o.label : host.getIdentity().name;

    std::cout << label << '\t' << o.voices << '\t'
              << juce::String (result.nanosecondsPerVoiceSample (o.voices, o.rate), 2) << '\t'
              << juce::String (result.realtimeFactor(), 2) << '\t'
              << juce::String (result.peak, 4) << '\t'
              << juce::String (juce::Decibels::gainToDecibels (result.quietestTimedWindowRms, -200.0), 1) << '\t'
              << juce::String (juce::Decibels::gainToDecibels (result.quietestTimedWindowRms, -200.0)
                               - juce::Decibels::gainToDecibels (result.loudestWindowRms, -200.0), 1) << std::endl;
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    return ToolArgument::runTool<Options> (argc, argv, parseArguments, printUsage, fail, run);
}
