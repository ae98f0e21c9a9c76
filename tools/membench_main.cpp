// torvin-membench: loads several instances of a plug-in through the offline
// host, prepares them and plays a chord through each, then opens editors on
// two of them, and prints how much the process grew for the first instance,
// for each further one and for an editor: resident memory (VmRSS) and the
// bytes held on the heap (mallinfo2).

#include "OfflineHost.h"
#include "ToolArgument.h"

#include <juce_events/juce_events.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{

struct Options
{
    juce::String plugin;
    juce::String label;
    int instances = 8;
    double rate = 48000.0;
    int block = 512;
    int keys = 20;
    int waitMs = 2100;
    int editors = 2;
    int settleMs = 1500;
    int idleMs = 0;
};

void printUsage()
{
    std::cout <<
        "usage: torvin-membench --plugin PATH [options]\n"
        "  --plugin PATH        .vst3 bundle or VST2 .so to load\n"
        "  --label TEXT         name of the rows (default: the plug-in's name and format)\n"
        "  --instances N        instances to load, at least 2 (default 8)\n"
        "  --rate R             sample rate (default 48000)\n"
        "  --block N            block size (default 512)\n"
        "  --keys N             keys of the chord each instance plays once (default 20, 0: none)\n"
        "  --wait MS            message-loop time after loading them all (default 2100)\n"
        "  --editors N          editors to open, on the first N instances (default 2, 0: none)\n"
        "  --settle MS          message-loop time after opening an editor (default 1500)\n"
        "  --idle MS            then this much more without input, and a row of the editor idle:\n"
        "                       the framework lets a window's back buffer go 3 s after its last paint\n"
        "                       (default 0: no such row)\n"
        "Editors need a display (scripts/with-display).\n";
}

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
        else if (arg == "--instances")  error = option.whole (2, 256, o.instances);
        else if (arg == "--rate")       error = option.number (8000.0, 768000.0, o.rate);
        else if (arg == "--block")      error = option.whole (1, 65536, o.block);
        else if (arg == "--keys")       error = option.whole (0, 128, o.keys);
        else if (arg == "--wait")       error = option.whole (0, 60000, o.waitMs);
        else if (arg == "--editors")    error = option.whole (0, 256, o.editors);
        else if (arg == "--settle")     error = option.whole (0, 60000, o.settleMs);
        else if (arg == "--idle")       error = option.whole (0, 60000, o.idleMs);
        else                            error = "unknown option " + arg.quoted();

        return error;
    });

    if (parseError.isNotEmpty())
        return parseError;

    if (o.plugin.isEmpty())
        return "--plugin PATH is required";

    if (o.editors > o.instances)
        return "--editors cannot exceed --instances";

    return {};
}

int fail (const juce::String& message)
{
    std::cerr << "torvin-membench: " << message << std::endl;
    return 1;
}

// Resident set of the process in bytes, from /proc/self/status.
double residentBytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) * 1024.0;

    return 0.0;
}

// Bytes the program holds on the heap: the arenas' chunks in use and the
// blocks malloc mapped on their own.
double heapBytes()
{
    const auto info = mallinfo2();
    return (double) info.uordblks + (double) info.hblkhd;
}

struct Sample
{
    double rss = 0.0, heap = 0.0;

    static Sample now()
    {
        // Freed chunks at the top of the arenas go back first, so that the
        // figures show what is held rather than what the allocator kept.
        malloc_trim (0);
        return { residentBytes(), heapBytes() };
    }

    Sample operator- (const Sample& other) const { return { rss - other.rss, heap - other.heap }; }
    Sample operator/ (double n) const { return { rss / n, heap / n }; }
};

void printRow (const juce::String& label, const juce::String& what, const Sample& s)
{
    char line[256];
    std::snprintf (line, sizeof (line), "%s\t%-20s\t%8.2f MB RSS\t%8.2f MB heap",
                   label.toRawUTF8(), what.toRawUTF8(), s.rss / 1.0e6, s.heap / 1.0e6);
    std::cout << line << std::endl;
}

// A few blocks with a chord held and released, so that the voices and the
// effect chain have run once, as in a host that plays.
bool playOnce (juce::AudioPluginInstance& plugin, const Options& o)
{
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), o.block);
    const int blocks = juce::jmax (1, (int) std::ceil (0.25 * o.rate / o.block));

    for (int b = 0; b < 2 * blocks; ++b)
    {
        juce::MidiBuffer midi;

        for (int k = 0; k < o.keys; ++k)
        {
            const int note = 36 + 2 * k;

            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            else if (b == blocks)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }

        buffer.clear();
        plugin.processBlock (buffer, midi);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;
    }

    return true;
}

int run (const Options& o)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.plugin);
    std::vector<std::unique_ptr<torvinhost::OfflineHost>> hosts;

    // The process with the framework running and no plug-in loaded yet.
    torvinhost::OfflineHost::pumpMessages (100);
    const auto start = Sample::now();

    // Loads and prepares instances [from, to), lets their start-up phases run
    // out and plays a chord through each.
    auto addInstances = [&] (int from, int to) -> juce::String
    {
        for (int i = from; i < to; ++i)
        {
            auto host = std::make_unique<torvinhost::OfflineHost>();
            juce::String error;

            if (! host->load (file, o.rate, o.block, error))
                return error;

            auto& plugin = *host->getInstance();
            plugin.setNonRealtime (false);
            plugin.prepareToPlay (o.rate, o.block);
            hosts.push_back (std::move (host));
        }

        torvinhost::OfflineHost::pumpMessages (o.waitMs);

        for (int i = from; i < to; ++i)
            if (o.keys > 0 && ! playOnce (*hosts[(size_t) i]->getInstance(), o))
                return "the plug-in produced samples that are not finite";

        torvinhost::OfflineHost::pumpMessages (100);
        return {};
    };

    if (const auto error = addInstances (0, 1); error.isNotEmpty())
        return fail (error);

    const auto one = Sample::now();

    if (const auto error = addInstances (1, o.instances); error.isNotEmpty())
        return fail (error);

    const auto all = Sample::now();

    const auto label = o.label.isNotEmpty() ? o.label
                                             : hosts.front()->getIdentity().name + " " + hosts.front()->getIdentity().format;

    const auto first = one - start;
    const auto extra = (all - one) / (double) (o.instances - 1);

    printRow (label, "first instance", first);
    printRow (label, "per extra instance", extra);

    std::vector<juce::AudioProcessorEditor*> editors;
    auto before = Sample::now();

    for (int e = 0; e < o.editors; ++e)
    {
        auto* editor = hosts[(size_t) e]->getInstance()->createEditorIfNeeded();

        if (editor == nullptr)
            return fail ("the plug-in made no editor");

        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editors.push_back (editor);
        torvinhost::OfflineHost::pumpMessages (o.settleMs);

        const juce::String row = e == 0 ? "first editor" : "extra editor";
        auto last = Sample::now();
        printRow (label, row, last - before);

        if (o.idleMs > 0)
        {
            torvinhost::OfflineHost::pumpMessages (o.idleMs);
            last = Sample::now();
            printRow (label, row + ", idle", last - before);
        }
        before = last;
    }

    for (auto* editor : editors)
        delete editor;

    torvinhost::OfflineHost::pumpMessages (200);

    for (auto& host : hosts)
        host->getInstance()->releaseResources();

    hosts.clear();
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    return ToolArgument::runTool<Options> (argc, argv, parseArguments, printUsage, fail, run);
}
