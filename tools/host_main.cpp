// torvin-host: loads the built plug-in through the framework's plug-in hosting
// and drives it offline (identity, parameters, state, rendering to WAV).

#include "DemoPhrase.h"
#include "OfflineHost.h"
#include "ToolArgument.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>
#include <optional>

namespace
{

// Milliseconds handed to pumpMessages before a render, unless --no-wait is given.
constexpr int defaultReadyWaitMs = 2100;

// Filled by parseArguments and read by run(). An empty string counts as an option that was not
// given.
struct Options
{
    juce::String plugin;
    bool info = false;
    bool params = false;
    juce::StringArray sets;
    juce::String renderTo;
    juce::String midiFile;
    bool phrase = false;
    double seconds = 4.0;
    double rate = 48000.0;
    int block = 512;
    juce::String saveState;
    juce::String loadState;
    bool noWait = false;
    bool help = false;
};

void printUsage()
{
    std::cout <<
        "usage: torvin-host --plugin PATH [options]\n"
        "  --plugin PATH        .vst3 bundle or VST2 .so to load\n"
        "  --info               print the plug-in's identity and buses\n"
        "  --params             print the plug-in's own parameters in host order\n"
        "  --set NAME=VALUE     set a parameter (name, id or host index) to a value in its own units; repeatable\n"
        "  --render OUT.wav     render to a 24-bit stereo WAV file\n"
        "  --midi FILE.mid      MIDI to render\n"
        "  --phrase             render the built-in phrase\n"
        "  --seconds S          length of the render (default 4)\n"
        "  --rate R             sample rate (default 48000)\n"
        "  --block N            block size (default 512)\n"
        "  --save-state FILE    write the plug-in's state to FILE\n"
        "  --load-state FILE    restore the plug-in's state from FILE\n"
        "  --no-wait            render at once, without waiting for the plug-in to become ready\n";
}

// Returns 1 so that a caller can report and leave in one statement. Messages go to stderr, which
// keeps stdout for the results.
int fail (const juce::String& message)
{
    std::cerr << "torvin-host: " << message << std::endl;
    return 1;
}

// Returns an error text, "help", or an empty string when the arguments are good.
juce::String parseArguments (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));

        // Moves i past the value, so the loop goes on with the next option. The value is taken as
        // it stands, even with leading dashes: after --render, the word --info is a file name.
        auto next = [&] () -> std::optional<juce::String>
        {
            if (i + 1 >= argc)
                return std::nullopt;

            return juce::String (juce::CharPointer_UTF8 (argv[++i]));
        };

        // Leaves the target alone when the arguments have run out. An empty return text means
        // success, as it does throughout the parsing.
        auto needValue = [&] (juce::String& target) -> juce::String
        {
            if (auto v = next())
            {
                target = *v;
                return {};
            }

            return arg + " needs a value";
        };

        // The target is written before the range test, so it holds a usable number only when the
        // returned text is empty.
        auto needNumber = [&] (double& target, double minimum) -> juce::String
        {
            juce::String text;

            if (auto e = needValue (text); e.isNotEmpty())
                return e;

            const auto trimmed = text.trim();

            // Refuses text that getDoubleValue would read only in part: 48k fails here rather than
            // passing as 48.
            if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.-+eE"))
                return arg + " needs a number, not " + text.quoted();

            target = trimmed.getDoubleValue();

            if (! std::isfinite (target) || target < minimum)
                return arg + " out of range: " + text;

            return {};
        };

        juce::String error;

        if (arg == "--plugin")              error = needValue (o.plugin);
        else if (arg == "--info")           o.info = true;
        else if (arg == "--params")         o.params = true;
        else if (arg == "--set")            { juce::String s; error = needValue (s); o.sets.add (s); }
        else if (arg == "--render")         error = needValue (o.renderTo);
        else if (arg == "--midi")           error = needValue (o.midiFile);
        else if (arg == "--phrase")         o.phrase = true;
        else if (arg == "--seconds")        error = needNumber (o.seconds, 0.0);
        else if (arg == "--rate")           error = needNumber (o.rate, 8000.0);
        else if (arg == "--block")
        {
            double b = 0;
            error = needNumber (b, 1.0);

            // The minimum of 1 was tested by needNumber; this adds the upper bound and refuses
            // fractions such as 512.5, which the cast would cut to 512.
            if (error.isEmpty() && (b > 65536.0 || b != std::floor (b)))
                error = "--block needs a whole number from 1 to 65536";

            o.block = (int) b;
        }
        else if (arg == "--save-state")     error = needValue (o.saveState);
        else if (arg == "--load-state")     error = needValue (o.loadState);
        else if (arg == "--no-wait")        o.noWait = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else                                error = "unknown option " + arg.quoted();

        // Parsing ends at the first bad argument, so an unknown option is reported even when
        // --help follows it.
        if (error.isNotEmpty())
            return error;
    }

    // Comes before the checks for required options, so that --help works without --plugin.
    if (o.help)
        return "help";

    if (o.plugin.isEmpty())
        return "--plugin PATH is required";

    // The upper limits are tested here because needNumber knows only a lower one.
    if (o.rate > 768000.0)
        return "--rate out of range";

    if (o.seconds > 3600.0)
        return "--seconds out of range (at most 3600)";

    // Both would fill the same sequence in run(), where the phrase would replace the file's
    // events.
    if (o.midiFile.isNotEmpty() && o.phrase)
        return "--midi and --phrase exclude each other";

    // Events are used only by a render, so without one these options would silently do nothing.
    if (o.renderTo.isEmpty() && (o.midiFile.isNotEmpty() || o.phrase))
        return "--midi and --phrase need --render";

    return {};
}

juce::File fileFromArgument (const juce::String& path)
{
    // getChildFile returns an absolute path unchanged, so both relative and absolute arguments
    // work.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

void printIdentity (const torvinhost::PluginIdentity& id)
{
    // The uid is padded to eight hex digits: 1a2b prints as 0x00001a2b.
    std::cout << "format:        " << id.format << "\n"
              << "name:          " << id.name << "\n"
              << "manufacturer:  " << id.manufacturer << "\n"
              << "version:       " << id.version << "\n"
              << "category:      " << id.category << "\n"
              << "uid:           0x" << juce::String::toHexString (id.uid).paddedLeft ('0', 8) << "\n"
              << "identifier:    " << id.identifier << "\n"
              << "instrument:    " << (id.isInstrument ? "yes" : "no") << "\n"
              << "accepts MIDI:  " << (id.acceptsMidi ? "yes" : "no") << "\n"
              << "produces MIDI: " << (id.producesMidi ? "yes" : "no") << "\n"
              << "input buses:   " << id.numInputBuses << "\n"
              << "output buses:  " << id.numOutputBuses
              << (id.outputLayout.isNotEmpty() ? " (main: " + id.outputLayout + ")" : juce::String()) << "\n"
              << "parameters:    " << id.numOwnParameters << " own, "
              << id.numHostedParameters << " exposed by the format\n";
}

void printParameters (const torvinhost::OfflineHost& host)
{
    std::cout << "index\tname\tgroup\tid\tdefault\tdefault text\tcurrent text\tsteps\n";

    for (const auto& p : host.getParameters())
    {
        // An unknown default puts a dash in both of its columns, so each row keeps the eight
        // columns of the header.
        std::cout << p.hostIndex << '\t' << p.name << '\t' << p.groupPath << '\t' << p.id << '\t'
                  << (p.defaultKnown ? juce::String (p.defaultValue, 6) + '\t' + p.defaultText : juce::String ("-\t-"))
                  << '\t' << p.currentText << '\t'
                  << (p.discrete ? juce::String (p.numSteps) : juce::String ("continuous")) << '\n';
    }
}

// Works in a fixed order, whatever the order of the options: load, restore the state, set
// parameters, print, save the state, render. The first failure ends the run with exit code 1, and
// whatever earlier steps printed or saved stays.
int run (const Options& o)
{
    torvinhost::OfflineHost host;
    juce::String error;

    // The rate given here must be the one that writeWav gets below, or the file would play at the
    // wrong speed.
    if (! host.load (fileFromArgument (o.plugin), o.rate, o.block, error))
        return fail (error);

    // Restored before the assignments are applied, so a --set changes the loaded state instead of
    // being overwritten by it.
    if (o.loadState.isNotEmpty() && ! host.loadState (fileFromArgument (o.loadState), error))
        return fail (error);

    for (const auto& assignment : o.sets)
    {
        // Splits at the last equals sign, so a parameter name may contain one itself: A=B=0.5 sets
        // A=B to 0.5.
        const auto name = assignment.upToLastOccurrenceOf ("=", false, false).trim();
        const auto valueText = assignment.fromLastOccurrenceOf ("=", false, false).trim();

        // An assignment is checked only when its turn comes, after the plug-in has loaded and the
        // assignments before it have been applied.
        if (! assignment.contains ("=") || name.isEmpty() || valueText.isEmpty()
            || ! valueText.containsOnly ("0123456789.-+eE"))
            return fail ("--set needs NAME=NUMBER, not " + assignment.quoted());

        if (! host.setParameter (name, valueText.getDoubleValue(), error))
            return fail (error);
    }

    // Printed after the state and the assignments, so the current values listed are the ones a
    // render would start from.
    if (o.info)
        printIdentity (host.getIdentity());

    if (o.params)
        printParameters (host);

    // Saved ahead of the render, so the file holds the state as loaded and set, before any audio
    // has been rendered here.
    if (o.saveState.isNotEmpty() && ! host.saveState (fileFromArgument (o.saveState), error))
        return fail (error);

    if (o.renderTo.isNotEmpty())
    {
        // Stays empty when neither --midi nor --phrase is given; the render then runs its full
        // length without events.
        juce::MidiMessageSequence midi;

        if (o.midiFile.isNotEmpty() && ! torvinhost::OfflineHost::readMidiFile (fileFromArgument (o.midiFile), midi, error))
            return fail (error);

        if (o.phrase)
            midi = torvinhost::makeDemoPhrase (o.seconds);

        if (! o.noWait)
            torvinhost::OfflineHost::pumpMessages (defaultReadyWaitMs);

        const auto audio = host.render (midi, o.seconds);

        // One pass over all channels finds the peak and looks for NaN or infinity. Once finite
        // turns false it stays false.
        float peak = 0.0f;
        bool finite = true;

        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        {
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const auto s = audio.getSample (ch, i);
                finite = finite && std::isfinite (s);
                peak = juce::jmax (peak, std::abs (s));
            }
        }

        // Tested before writeWav, so a bad render does not touch a file already at that path.
        if (! finite)
            return fail ("the plug-in produced samples that are not finite; nothing written");

        const auto out = fileFromArgument (o.renderTo);

        if (! torvinhost::OfflineHost::writeWav (out, audio, o.rate, error))
            return fail (error);

        // The peak is linear, with 1.0 as full scale.
        std::cout << "rendered " << audio.getNumSamples() << " samples at " << o.rate << " Hz to "
                  << out.getFullPathName() << " (peak " << juce::String (peak, 4) << ")" << std::endl;
    }

    return 0;
}

} // namespace

// Hands the tool's steps to runTool as callbacks; its result is the process's exit code.
int main (int argc, char** argv)
{
    return ToolArgument::runTool<Options> (argc, argv, parseArguments, printUsage, fail, run);
}
