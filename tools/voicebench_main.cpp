// torvin-voicebench: loads an instrument plug-in through the offline host, holds
// a chord and times whole blocks. Prints one tab-separated line:
//   label  voices  ns-per-voice-sample  realtime-factor  peak  level  level-drop
// level is the RMS of the quietest timed 0.1 s in dBFS, level-drop how far that
// lies below the loudest 0.1 s since the keys went down, in dB.
// With --idle-twin a second instance with the same settings holds no keys and
// renders beside each timed block; the line ends in one more column: the share
// of one core (%) the keys cost above that twin, the median over the runs.
// With --count-voices it prints "label  sounding-keys" instead: how many of the
// held keys still sound once the chord has settled, told from outside the
// plug-in, or -1 when its output differs between two identical renders.

#include "HeldNoteTimer.h"
#include "OfflineHost.h"
#include "ToolArgument.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>
#include <vector>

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
    bool countVoices = false;
    bool idleTwin = false;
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
        "  --restrike S         strike every key again each S seconds (default 0: held throughout)\n"
        "  --idle-twin          time an idle instance beside the held one, block by block, and print the\n"
        "                       share of a core the keys cost above it\n"
        "  --count-voices       count the held keys that sound instead of timing (each key left out in turn)\n";
}

// Returns an error text, or an empty string when the arguments are good.
juce::String parseArguments (int argc, char** argv, Options& o)
{
    const auto takesValue = [] (const juce::String& name) { return name != "--count-voices" && name != "--idle-twin"; };
    const auto parseError = ToolArgument::parse (argc, argv, takesValue,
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
        else if (arg == "--count-voices") o.countVoices = true;
        else if (arg == "--idle-twin")  o.idleTwin = true;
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

// A fresh instance with the options' settings; false with a message.
bool loadWithSettings (torvinhost::OfflineHost& host, const Options& o, juce::String& error)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.plugin);

    if (! host.load (file, o.rate, o.block, error))
        return false;

    for (const auto& assignment : o.sets)
    {
        const auto name = assignment.upToLastOccurrenceOf ("=", false, false).trim();
        const auto valueText = assignment.fromLastOccurrenceOf ("=", false, false).trim();

        if (! assignment.contains ("=") || name.isEmpty() || ! ToolArgument::isNumber (valueText))
        {
            error = "--set needs NAME=NUMBER, not " + assignment.quoted();
            return false;
        }

        if (! host.setParameter (name, valueText.getDoubleValue(), error))
            return false;
    }

    return true;
}

// The settled end of a render of the chord (of one key of it alone when
// `onlyKey` is not -1), both channels one after the other, from a fresh instance.
bool renderChord (const Options& o, int onlyKey, std::vector<double>& tail, juce::String& error)
{
    torvinhost::OfflineHost host;
    if (! loadWithSettings (host, o, error))
        return false;

    torvinhost::OfflineHost::pumpMessages (o.waitMs);

    const torvinhost::HeldNoteTimer::Settings keys;
    juce::MidiMessageSequence midi;
    for (int k = 0; k < o.keys; ++k)
        if (onlyKey < 0 || onlyKey == k)
            midi.addEvent (juce::MidiMessage::noteOn (1, keys.firstKey + keys.keySpacing * k, keys.velocity), 0.0);

    constexpr double seconds = 1.5, tailSeconds = 0.25;
    const auto audio = host.render (midi, seconds);
    const int start = audio.getNumSamples() - (int) (tailSeconds * o.rate);

    tail.clear();
    for (int c = 0; c < 2; ++c)
        for (int i = juce::jmax (0, start); i < audio.getNumSamples(); ++i)
            tail.push_back (audio.getSample (c, i));

    return true;
}

// Holds the chord, and each key alone, in fresh instances, and fits the chord's
// settled output as a sum of the lone keys' outputs: a key that sounds in the
// chord has a weight near the others', one without a voice near 0. Returns the
// number of keys weighted above half the largest, or -1 when two renders differ
// (a plug-in that starts its voices at random phases cannot be told apart).
int countSoundingKeys (const Options& o, juce::String& error)
{
    std::vector<double> chord, again;
    if (! renderChord (o, -1, chord, error) || ! renderChord (o, -1, again, error))
        return -2;

    double energy = 0.0, difference = 0.0;
    for (size_t i = 0; i < chord.size(); ++i)
    {
        energy += chord[i] * chord[i];
        difference += (chord[i] - again[i]) * (chord[i] - again[i]);
    }
    if (energy <= 0.0 || difference > 1.0e-8 * energy)
        return -1;

    const auto n = (size_t) o.keys;
    std::vector<std::vector<double>> alone (n);
    for (size_t k = 0; k < n; ++k)
        if (! renderChord (o, (int) k, alone[k], error))
            return -2;

    // Normal equations G w = b, solved by elimination with partial pivoting.
    std::vector<std::vector<double>> g (n, std::vector<double> (n + 1, 0.0));
    for (size_t a = 0; a < n; ++a)
    {
        for (size_t b = 0; b < n; ++b)
            for (size_t i = 0; i < chord.size(); ++i)
                g[a][b] += alone[a][i] * alone[b][i];
        for (size_t i = 0; i < chord.size(); ++i)
            g[a][n] += alone[a][i] * chord[i];
    }

    for (size_t c = 0; c < n; ++c)
    {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::abs (g[r][c]) > std::abs (g[pivot][c]))
                pivot = r;
        std::swap (g[c], g[pivot]);
        if (std::abs (g[c][c]) < 1.0e-300)
            continue;
        for (size_t r = 0; r < n; ++r)
            if (r != c)
            {
                const double f = g[r][c] / g[c][c];
                for (size_t k = c; k <= n; ++k)
                    g[r][k] -= f * g[c][k];
            }
    }

    // A plug-in may scale its sum (a master gain that follows the voice count,
    // a limiter): the weights are read against the largest.
    std::vector<double> weights (n, 0.0);
    double largest = 0.0;
    for (size_t k = 0; k < n; ++k)
    {
        weights[k] = std::abs (g[k][k]) < 1.0e-300 ? 0.0 : g[k][n] / g[k][k];
        largest = juce::jmax (largest, weights[k]);
    }

    int sounding = 0;
    for (size_t k = 0; k < n; ++k)
    {
        std::cerr << "key " << k << ": weight " << weights[k] << std::endl;
        sounding += largest > 1.0e-3 && weights[k] > 0.5 * largest ? 1 : 0;
    }

    return sounding;
}

int run (const Options& o)
{
    torvinhost::OfflineHost host;
    juce::String error;

    if (o.countVoices)
    {
        const int sounding = countSoundingKeys (o, error);
        if (sounding < -1)
            return fail (error);

        std::cout << (o.label.isNotEmpty() ? o.label : juce::File (o.plugin).getFileNameWithoutExtension()) << '\t'
                  << sounding << std::endl;
        return 0;
    }

    if (! loadWithSettings (host, o, error))
        return fail (error);

    auto& plugin = *host.getInstance();
    plugin.setNonRealtime (false);
    plugin.prepareToPlay (o.rate, o.block);

    torvinhost::OfflineHost twinHost;
    if (o.idleTwin)
    {
        if (! loadWithSettings (twinHost, o, error))
            return fail (error);
        twinHost.getInstance()->setNonRealtime (false);
        twinHost.getInstance()->prepareToPlay (o.rate, o.block);
    }

    // The plug-in's timers take the settings in before the keys go down.
    torvinhost::OfflineHost::pumpMessages (o.waitMs);

    torvinhost::HeldNoteTimer::Settings settings;
    settings.numKeys = o.keys;
    settings.secondsPerRun = o.seconds;
    settings.runs = o.runs;
    settings.restrikeSeconds = o.restrike;
    settings.idleTwin = o.idleTwin ? twinHost.getInstance() : nullptr;

    const auto result = torvinhost::HeldNoteTimer::run (plugin, o.rate, o.block, settings);
    plugin.releaseResources();
    if (o.idleTwin)
        twinHost.getInstance()->releaseResources();

    if (! result.finite)
        return fail ("the plug-in produced samples that are not finite");

    const auto label = o.label.isNotEmpty() ? o.label : host.getIdentity().name;

    std::cout << label << '\t' << o.voices << '\t'
              << juce::String (result.nanosecondsPerVoiceSample (o.voices, o.rate), 2) << '\t'
              << juce::String (result.realtimeFactor(), 2) << '\t'
              << juce::String (result.peak, 4) << '\t'
              << juce::String (juce::Decibels::gainToDecibels (result.quietestTimedWindowRms, -200.0), 1) << '\t'
              << juce::String (juce::Decibels::gainToDecibels (result.quietestTimedWindowRms, -200.0)
                               - juce::Decibels::gainToDecibels (result.loudestWindowRms, -200.0), 1);
    if (o.idleTwin)
        std::cout << '\t' << juce::String (result.percentOfCoreAboveIdle(), 5);
    std::cout << std::endl;
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    return ToolArgument::runTool<Options> (argc, argv, parseArguments, printUsage, fail, run);
}
