// torvin-idlebench: loads an instrument plug-in through the offline host,
// prepares it and pumps the message loop with no input, as a host with an idle
// instance does. Prints one tab-separated line:
//   label  seconds-pumped  cpu-seconds (user + system, every thread of the process)

#include "OfflineHost.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>
#include <sys/resource.h>

namespace
{

struct Options
{
    juce::String plugin;
    juce::String label;
    double rate = 48000.0;
    int block = 256;
    double seconds = 20.0;
    int settleMs = 3000;
};

void printUsage()
{
    std::cout <<
        "usage: torvin-idlebench --plugin PATH [options]\n"
        "  --plugin PATH        .vst3 bundle or VST2 .so to load\n"
        "  --label TEXT         name of the row (default: the plug-in's name)\n"
        "  --seconds S          measured message-loop time (default 20)\n"
        "  --settle MS          message-loop time before measuring (default 3000)\n";
}

bool isNumber (const juce::String& text)
{
    const auto t = text.trim();
    return t.isNotEmpty() && t.containsOnly ("0123456789.-+eE");
}

// Returns an error text, or an empty string when the arguments are good.
juce::String parseArguments (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));

        if (arg == "--help" || arg == "-h")
            return "help";

        if (i + 1 >= argc)
            return arg + " needs a value";

        const juce::String value (juce::CharPointer_UTF8 (argv[++i]));

        auto number = [&] (double minimum, double maximum, double& target) -> juce::String
        {
            if (! isNumber (value))
                return arg + " needs a number, not " + value.quoted();

            target = value.trim().getDoubleValue();
            return std::isfinite (target) && target >= minimum && target <= maximum
                       ? juce::String() : arg + " out of range: " + value;
        };

        juce::String error;
        double settle = 0.0;

        if (arg == "--plugin")          o.plugin = value;
        else if (arg == "--label")      o.label = value;
        else if (arg == "--seconds")    error = number (0.1, 600.0, o.seconds);
        else if (arg == "--settle")
        {
            error = number (0.0, 60000.0, settle);
            o.settleMs = (int) settle;
        }
        else                            error = "unknown option " + arg.quoted();

        if (error.isNotEmpty())
            return error;
    }

    if (o.plugin.isEmpty())
        return "--plugin PATH is required";

    return {};
}

int fail (const juce::String& message)
{
    std::cerr << "torvin-idlebench: " << message << std::endl;
    return 1;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1.0e-6 * (double) t.tv_usec; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

int run (const Options& o)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.plugin);
    torvinhost::OfflineHost host;
    juce::String error;

    if (! host.load (file, o.rate, o.block, error))
        return fail (error);

    auto& plugin = *host.getInstance();
    plugin.setNonRealtime (false);
    plugin.prepareToPlay (o.rate, o.block);

    // Start-up work (settings, first timers) is over before the measurement.
    torvinhost::OfflineHost::pumpMessages (o.settleMs);

    const auto before = processCpuSeconds();
    torvinhost::OfflineHost::pumpMessages ((int) std::lround (o.seconds * 1000.0));
    const auto used = processCpuSeconds() - before;

    plugin.releaseResources();

    const auto label = o.label.isNotEmpty() ? o.label : host.getIdentity().name;
    std::cout << label << '\t' << juce::String (o.seconds, 1) << '\t' << juce::String (used, 3) << std::endl;
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    Options options;

    if (const auto error = parseArguments (argc, argv, options); error.isNotEmpty())
    {
        printUsage();
        return error == "help" ? 0 : fail (error);
    }

    juce::ScopedJuceInitialiser_GUI init;
    return run (options);
}
