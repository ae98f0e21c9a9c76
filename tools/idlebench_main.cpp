// torvin-idlebench: loads an instrument plug-in through the offline host,
// prepares it and pumps the message loop with no input, as a host with an idle
// instance does; optionally with its editor open in a window and silent blocks
// processed in real time. Prints one tab-separated line:
//   label  seconds-pumped  cpu-seconds (user + system, every thread of the process)
// With --firstpaint it times the editor's opening instead:
//   label  first-paint-ms  last-change-ms
// both from just before the editor is asked for: the first paint is the first
// picture of the window that is not a single colour, the last change the
// last time its pixels changed before the settle time ran out.

#include "OfflineHost.h"
#include "PaintWatch.h"
#include "ToolArgument.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <thread>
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
    bool editor = false;
    bool audio = false;
    bool firstPaint = false;
    int automateRounds = 0;         // rounds of setting every parameter from another thread
    juce::StringPairArray settings; // parameter id or name -> value in its own units
    juce::String fxOrder;           // TORVIN's audio-effect rack order text
};

void printUsage()
{
    std::cout <<
        "usage: torvin-idlebench --plugin PATH [options]\n"
        "  --plugin PATH        .vst3 bundle or VST2 .so to load\n"
        "  --label TEXT         name of the row (default: the plug-in's name)\n"
        "  --seconds S          measured message-loop time (default 20)\n"
        "  --settle MS          message-loop time before measuring (default 3000)\n"
        "  --editor             open the plug-in's editor in a window\n"
        "  --firstpaint         instead of idling: time the editor from being asked for to its\n"
        "                       first paint and to its pixels' last change within the settle time\n"
        "  --audio              process silent blocks in real time on a thread of their own\n"
        "  --set ID=VALUE       set a parameter (in its own units) before the editor opens\n"
        "  --fxorder TEXT       TORVIN only: audio-effect rack order, e.g. \"FxChain:340\"\n"
        "  --automate N         instead of idling: set every parameter N times from another\n"
        "                       thread, a silent block after each round (as a validator does\n"
        "                       with the editor open); the seconds are the wall time that took\n";
}

// Returns an error text, or an empty string when the arguments are good.
juce::String parseArguments (int argc, char** argv, Options& o)
{
    const auto isFlag = [] (const juce::String& arg)
    {
        return arg == "--editor" || arg == "--audio" || arg == "--firstpaint";
    };

    const auto parseError = ToolArgument::parse (argc, argv, [&] (const juce::String& arg) { return ! isFlag (arg); },
                                                 [&] (const ToolArgument& option)
    {
        const auto& arg = option.name;
        const auto& value = option.value;

        if (isFlag (arg))
        {
            (arg == "--editor" ? o.editor : arg == "--audio" ? o.audio : o.firstPaint) = true;
            return juce::String();
        }

        juce::String error;
        double settle = 0.0;

        if (arg == "--plugin")          o.plugin = value;
        else if (arg == "--label")      o.label = value;
        else if (arg == "--fxorder")    o.fxOrder = value;
        else if (arg == "--automate")
        {
            double rounds = 0.0;
            error = option.number (1.0, 100000.0, rounds);
            o.automateRounds = (int) rounds;
        }
        else if (arg == "--set")
        {
            const auto setting = value.fromFirstOccurrenceOf ("=", false, false).trim();
            if (! value.containsChar ('=') || ! ToolArgument::isNumber (setting))
                return "--set needs ID=NUMBER, not " + value.quoted();
            o.settings.set (value.upToFirstOccurrenceOf ("=", false, false).trim(), setting);
        }
        else if (arg == "--seconds")    error = option.number (0.1, 600.0, o.seconds);
        else if (arg == "--settle")
        {
            error = option.number (0.0, 60000.0, settle);
            o.settleMs = (int) settle;
        }
        else                            error = "unknown option " + arg.quoted();

        return error;
    });

    if (parseError.isNotEmpty())
        return parseError;

    if (o.plugin.isEmpty())
        return "--plugin PATH is required";

    if (o.audio && o.automateRounds > 0)
        return "--automate processes blocks of its own: leave out --audio";

    if (o.firstPaint && o.automateRounds > 0)
        return "--firstpaint and --automate are two measurements: choose one";

    o.editor = o.editor || o.firstPaint;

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

// Puts the order text into a state's audio-effect rack tree. The plug-in's
// XML chunk may sit inside a host wrapper: a VST2 bank (whose big-endian sizes
// of the whole and of the chunk are adjusted) or the VST3 host's state (the
// component's state in base64 inside an XML state of its own).
bool withFxOrder (const juce::MemoryBlock& state, const juce::String& order, juce::MemoryBlock& changed)
{
    const auto* bytes = static_cast<const char*> (state.getData());
    const auto size = (int) state.getSize();
    int offset = 0;
    while (offset + 8 <= size && juce::String (bytes + offset, 4) != "VC2!")
        ++offset;

    auto xml = offset + 8 <= size ? juce::AudioProcessor::getXmlFromBinary (bytes + offset, size - offset) : nullptr;
    if (xml == nullptr)
        return false;

    if (xml->hasTagName ("VST3PluginState"))
    {
        auto* component = xml->getChildByName ("IComponent");
        juce::MemoryBlock inner, innerChanged;
        if (component == nullptr || ! inner.fromBase64Encoding (component->getAllSubText())
            || ! withFxOrder (inner, order, innerChanged))
            return false;
        component->deleteAllTextElements();
        component->addTextElement (innerChanged.toBase64Encoding());
    }
    else if (xml->hasTagName ("TORVIN"))
    {
        auto* rack = xml->getChildByName ("fxrack_master");
        if (rack == nullptr)
            rack = xml->createNewChildElement ("fxrack_master");
        rack->setAttribute ("fx_order", order);
    }
    else
    {
        return false;
    }

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    changed = juce::MemoryBlock (bytes, (size_t) offset);
    changed.append (chunk.getData(), chunk.getSize());

    if (offset >= 8)
    {
        auto* out = static_cast<char*> (changed.getData());
        const auto growth = (int) chunk.getSize() - (size - offset);
        auto adjust = [&] (int at)
        {
            const auto value = (int) juce::ByteOrder::bigEndianInt (out + at) + growth;
            const auto be = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) value);
            std::memcpy (out + at, &be, 4);
        };
        adjust (4);          // the wrapper's size after its first 8 bytes
        adjust (offset - 4); // the chunk's size, right before it
    }
    return true;
}

bool setFxOrder (torvinhost::OfflineHost& host, const juce::String& order, juce::String& error)
{
    juce::MemoryBlock changed;
    if (! withFxOrder (host.getState(), order, changed))
    {
        error = "--fxorder: the state holds no TORVIN state";
        return false;
    }
    host.setState (changed);
    return true;
}

// Silent blocks at the pace of the sample rate, as a playing host sends them.
class SilentAudio
{
public:
    SilentAudio (juce::AudioPluginInstance& p, double rate, int block)
        : plugin (p), buffer (juce::jmax (2, p.getTotalNumOutputChannels()), block),
          period (std::chrono::microseconds ((long long) std::llround (1.0e6 * block / rate)))
    {
        worker = std::thread ([this] { run(); });
    }

    ~SilentAudio()
    {
        stop.store (true);
        worker.join();
    }

private:
    void run()
    {
        auto next = std::chrono::steady_clock::now();
        juce::MidiBuffer midi;

        while (! stop.load())
        {
            buffer.clear();
            midi.clear();
            plugin.processBlock (buffer, midi);
            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> buffer;
    std::chrono::microseconds period;
    std::atomic<bool> stop { false };
    std::thread worker;
};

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

    bool ok = o.fxOrder.isEmpty() || setFxOrder (host, o.fxOrder, error);

    for (const auto& id : o.settings.getAllKeys())
        ok = ok && host.setParameter (id, o.settings[id].getDoubleValue(), error);

    if (! ok)
    {
        plugin.releaseResources();
        return fail (error);
    }

    std::unique_ptr<SilentAudio> audio;
    if (o.audio)
        audio = std::make_unique<SilentAudio> (plugin, o.rate, o.block);

    const auto label = o.label.isNotEmpty() ? o.label : host.getIdentity().name;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<PaintWatch> watch;
    if (o.editor)
    {
        const auto asked = PaintWatch::Clock::now();
        editor.reset (plugin.createEditorIfNeeded());
        if (editor == nullptr)
            return fail ("the plug-in gave no editor");
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        if (o.firstPaint)
            watch = std::make_unique<PaintWatch> ((unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle(),
                                                  asked);
        editor->setVisible (true);
    }

    // Start-up work (settings, first timers) is over before the measurement.
    torvinhost::OfflineHost::pumpMessages (o.settleMs);

    if (watch != nullptr)
    {
        watch->stop();
        editor.reset();
        audio.reset();
        plugin.releaseResources();

        if (watch->firstPaintMs() < 0.0)
            return fail ("the editor's window showed no picture within " + juce::String (o.settleMs) + " ms ("
                         + juce::String (watch->capturedFrames()) + " frames read" + (watch->getError().empty() ? juce::String() : ": " + juce::String (watch->getError())) + ")");

        std::cout << label << '\t' << juce::String (watch->firstPaintMs(), 1) << '\t'
                  << juce::String (watch->lastChangeMs(), 1) << std::endl;
        return 0;
    }

    const auto before = processCpuSeconds();
    auto seconds = o.seconds;

    if (o.automateRounds > 0)
    {
        std::atomic<bool> finished { false };
        const auto start = juce::Time::getMillisecondCounterHiRes();
        std::thread automation ([&]
        {
            juce::Random random (1);
            const auto parameters = plugin.getParameters();
            juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), o.block);
            juce::MidiBuffer midi;
            for (int round = 0; round < o.automateRounds; ++round)
            {
                for (auto* p : parameters)
                    p->setValue (random.nextFloat());

                // A block after each round hands the values to a plug-in
                // whose format delivers them with the audio (VST3).
                buffer.clear();
                midi.clear();
                plugin.processBlock (buffer, midi);
            }
            finished.store (true);
        });

        while (! finished.load())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        automation.join();
        seconds = 0.001 * (juce::Time::getMillisecondCounterHiRes() - start);
    }
    else
    {
        torvinhost::OfflineHost::pumpMessages ((int) std::lround (o.seconds * 1000.0));
    }

    const auto used = processCpuSeconds() - before;

    editor.reset();
    audio.reset();
    plugin.releaseResources();

    std::cout << label << '\t' << juce::String (seconds, 1) << '\t' << juce::String (used, 4) << std::endl;
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    return ToolArgument::runTool<Options> (argc, argv, parseArguments, printUsage, fail, run);
}
