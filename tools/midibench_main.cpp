// torvin-midibench: loads an instrument plug-in through the offline host and
// times whole blocks that each carry one dense block of MIDI, as the host hands
// it to the plug-in (the framework's VST3 hosting passes at most 2048 events of
// a block). Prints one tab-separated line per event count:
//   label  events  median-ms  fastest-ms

#include "OfflineHost.h"
#include "DenseMidiBlock.h"
#include "ToolArgument.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

namespace
{

struct Options
{
    juce::String plugin;
    juce::String label;
    juce::Array<int> events;
    double rate = 48000.0;
    int block = 512;
    int runs = 15;
    int waitMs = 2100;
};

void printUsage()
{
    std::cout <<
        "usage: torvin-midibench --plugin PATH [options]\n"
        "  --plugin PATH        .vst3 bundle or VST2 .so to load\n"
        "  --label TEXT         name of the rows (default: the plug-in's name)\n"
        "  --events N           MIDI events in the block; repeatable, one row each (default 10000)\n"
        "  --rate R             sample rate (default 48000)\n"
        "  --block N            block size (default 512)\n"
        "  --runs N             timed blocks of each row; the median counts (default 15)\n"
        "  --wait MS            message-loop time before rendering (default 2100)\n";
}

juce::String parseArguments (int argc, char** argv, Options& o)
{
    const auto parseError = ToolArgument::parse (argc, argv, ToolArgument::everyOptionTakesAValue,
                                                 [&] (const ToolArgument& option)
    {
        const auto& arg = option.name;
        const auto& value = option.value;
        juce::String error;
        int events = 0;

        if (arg == "--plugin")          o.plugin = value;
        else if (arg == "--label")      o.label = value;
        else if (arg == "--events")     { error = option.whole (1, 1000000, events); o.events.add (events); }
        else if (arg == "--rate")       error = option.number (8000.0, 768000.0, o.rate);
        else if (arg == "--block")      error = option.whole (1, 65536, o.block);
        else if (arg == "--runs")       error = option.whole (1, 1000, o.runs);
        else if (arg == "--wait")       error = option.whole (0, 60000, o.waitMs);
        else                            error = "unknown option " + arg.quoted();

        return error;
    });

    if (parseError.isNotEmpty())
        return parseError;

    if (o.plugin.isEmpty())
        return "--plugin PATH is required";
    if (o.events.isEmpty())
        o.events.add (10000);

    return {};
}

int fail (const juce::String& message)
{
    std::cerr << "torvin-midibench: " << message << std::endl;
    return 1;
}

// Note-ons and note-offs over two octaves, spread evenly over the block, most
// keys struck several times while they are down (the block of the processor's
// own dense-MIDI benchmark); a fixed seed keeps it the same from run to run.
juce::MidiBuffer denseBlock (int numEvents, int blockSize)
{
    juce::Random random (20240611);
    juce::MidiBuffer midi;
    writeDenseMidiBlock (random, numEvents, blockSize,
                         [&] (const juce::MidiMessage& m, int position) { midi.addEvent (m, position); });
    return midi;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

int run (const Options& o)
{
    torvinhost::OfflineHost host;
    juce::String error;

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.plugin);
    if (! host.load (file, o.rate, o.block, error))
        return fail (error);

    auto& plugin = *host.getInstance();
    plugin.setNonRealtime (false);
    plugin.prepareToPlay (o.rate, o.block);
    torvinhost::OfflineHost::pumpMessages (o.waitMs);

    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), o.block);
    juce::MidiBuffer midi;

    const auto renderBlock = [&] (const juce::MidiBuffer* events)
    {
        buffer.clear();
        midi.clear();
        if (events != nullptr)
            midi.data.addArray (events->data);

        const auto start = std::chrono::steady_clock::now();
        plugin.processBlock (buffer, midi);
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    };

    const auto label = o.label.isNotEmpty() ? o.label : host.getIdentity().name;

    for (const int numEvents : o.events)
    {
        const auto block = denseBlock (numEvents, o.block);

        // The first blocks grow the buffers on both sides to the block's size.
        for (int i = 0; i < 3; ++i)
            renderBlock (&block);

        std::vector<double> times;
        for (int i = 0; i < o.runs; ++i)
        {
            times.push_back (renderBlock (&block));
            // Every key up again, so that each timed block finds the same voices.
            juce::MidiBuffer allUp;
            for (int key = 36; key < 60; ++key)
                allUp.addEvent (juce::MidiMessage::noteOff (1, key), 0);
            renderBlock (&allUp);
            renderBlock (nullptr);
        }

        std::cout << label << '\t' << numEvents << '\t' << juce::String (median (times), 3) << '\t'
                  << juce::String (*std::min_element (times.begin(), times.end()), 3) << std::endl;
    }

    plugin.releaseResources();
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    return ToolArgument::runTool<Options> (argc, argv, parseArguments, printUsage, fail, run);
}
