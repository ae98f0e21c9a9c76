// torvin-statebench: loads an instrument plug-in through the offline host,
// keeps it rendering, and times whole state round trips as a host makes them:
// the state of the patch read out, then set into the running instance. Prints
// one tab-separated line:
//   label  loads  get-ms  set-ms  round-trip-ms   (each the median)

#include "OfflineHost.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

namespace
{
double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::String plugin, label;
    juce::StringArray sets;
    int loads = 50, waitMs = 2100;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String arg (argv[i]), value (argv[i + 1]);
        if (arg == "--plugin") plugin = value;
        else if (arg == "--label") label = value;
        else if (arg == "--set") sets.add (value);
        else if (arg == "--loads") loads = juce::jmax (1, value.getIntValue());
        else if (arg == "--wait") waitMs = juce::jmax (0, value.getIntValue());
        else { std::cerr << "usage: torvin-statebench --plugin PATH [--label TEXT] [--set NAME=VALUE] [--loads N] [--wait MS]\n"; return 2; }
    }
    if (plugin.isEmpty())
    {
        std::cerr << "torvin-statebench: --plugin is required\n";
        return 2;
    }

    torvinhost::OfflineHost host;
    juce::String error;
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    if (! host.load (juce::File (plugin), rate, block, error))
    {
        std::cerr << "torvin-statebench: " << error << "\n";
        return 1;
    }
    for (const auto& set : sets)
        if (! host.setParameter (set.upToFirstOccurrenceOf ("=", false, false),
                                 set.fromFirstOccurrenceOf ("=", false, false).getDoubleValue(), error))
        {
            std::cerr << "torvin-statebench: " << error << "\n";
            return 1;
        }

    auto& instance = *host.getInstance();
    instance.prepareToPlay (rate, block);
    torvinhost::OfflineHost::pumpMessages (waitMs);

    juce::AudioBuffer<float> buffer (juce::jmax (2, instance.getTotalNumOutputChannels()), block);
    juce::MidiBuffer midi;
    auto renderBlocks = [&] (int count)
    {
        for (int n = 0; n < count; ++n)
        {
            buffer.clear();
            midi.clear();
            instance.processBlock (buffer, midi);
        }
    };
    renderBlocks (16);

    std::vector<double> gets, setsMs, trips;
    for (int n = 0; n < loads + 2; ++n)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto state = host.getState();
        const double got = msSince (start);
        host.setState (state);
        const double total = msSince (start);
        // The first two warm up.
        if (n >= 2)
        {
            gets.push_back (got);
            setsMs.push_back (total - got);
            trips.push_back (total);
        }
        renderBlocks (4);
        torvinhost::OfflineHost::pumpMessages (1);
    }

    std::cout << (label.isNotEmpty() ? label : instance.getName()) << '\t' << loads << '\t'
              << median (gets) << '\t' << median (setsMs) << '\t' << median (trips) << std::endl;
    instance.releaseResources();
    return 0;
}
