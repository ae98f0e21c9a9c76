// torvin-statebench: loads an instrument plug-in through the offline host,
// keeps it rendering, and times whole state round trips as a host makes them:
// the state of the patch read out, then set into the running instance. Prints
// one tab-separated line:
//   label  loads  get-ms  set-ms  round-trip-ms   (each the median)
// With --streams a VST3 round trip goes as a VST3 host stores a plug-in: the
// component's and the edit controller's own streams (saved and loaded as a
// preset file holds them), without the framework host's XML and base64 wrapping.

#include "OfflineHost.h"

#include <juce_audio_processors/juce_audio_processors.h>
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

// Saves or loads the instance's VST3 streams through its VST3 client, which
// lives only while the instance is visited.
struct Vst3Streams : public juce::ExtensionsVisitor
{
    void visitVST3Client (const VST3Client& client) override
    {
        isVst3 = true;
        if (saveInto != nullptr)
            *saveInto = client.getPreset();
        if (load != nullptr)
            loaded = client.setPreset (*load);
    }

    juce::MemoryBlock* saveInto = nullptr;
    const juce::MemoryBlock* load = nullptr;
    bool isVst3 = false, loaded = false;
};

juce::MemoryBlock saveStreams (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    Vst3Streams visitor;
    visitor.saveInto = &state;
    instance.getExtensions (visitor);
    return state;
}

bool loadStreams (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    Vst3Streams visitor;
    visitor.load = &state;
    instance.getExtensions (visitor);
    return visitor.loaded;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::String plugin, label;
    juce::StringArray sets;
    int loads = 50, waitMs = 2100;
    bool streams = false;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--streams")
        {
            streams = true;
            continue;
        }
        if (i + 1 >= argc)
        {
            std::cerr << "torvin-statebench: " << arg << " needs a value\n";
            return 2;
        }
        const juce::String value (argv[++i]);
        if (arg == "--plugin") plugin = value;
        else if (arg == "--label") label = value;
        else if (arg == "--set") sets.add (value);
        else if (arg == "--loads") loads = juce::jmax (1, value.getIntValue());
        else if (arg == "--wait") waitMs = juce::jmax (0, value.getIntValue());
        else { std::cerr << "usage: torvin-statebench --plugin PATH [--label TEXT] [--set NAME=VALUE] [--loads N] [--wait MS] [--streams]\n"; return 2; }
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
    if (streams)
    {
        Vst3Streams probe;
        instance.getExtensions (probe);
        if (! probe.isVst3)
        {
            std::cerr << "torvin-statebench: --streams needs a VST3\n";
            return 2;
        }
    }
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
        const auto state = streams ? saveStreams (instance) : host.getState();
        const double got = msSince (start);
        if (streams)
        {
            if (state.isEmpty() || ! loadStreams (instance, state))
            {
                std::cerr << "torvin-statebench: the VST3 streams did not round trip\n";
                return 1;
            }
        }
        else
        {
            host.setState (state);
        }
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
