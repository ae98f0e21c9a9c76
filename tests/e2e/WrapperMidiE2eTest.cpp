// A dense block of host MIDI, partly out of time order, with ties, system
// exclusive messages and offsets outside the block, reaches the processor
// through each format's wrapper complete and in the framework's order: by
// sample position, events at one position in the order the host sent them.
// The plug-in's MIDI out shows what the processor got: it passes the
// controllers through as they came and plays the notes in the order they came.

#include "E2ePlugins.h"

// The hand-over both wrappers compile, as the build writes it.
#include "juce_WrapperMidiInput.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using torvine2e::Format;

namespace
{
namespace sv = Steinberg::Vst;

constexpr int numEvents = 1000;

// One host event: its MIDI bytes and its offset in the block.
struct HostEvent
{
    std::vector<juce::uint8> bytes;
    int position = 0;
};

// Notes over one octave struck and released, controllers 2 to 31, pitch bends,
// pressure and system exclusive messages. Most events come in time order,
// many of them on one sample; the rest land anywhere in the block, a few
// before or after it.
std::vector<HostEvent> denseBlock()
{
    juce::Random random (4711);
    std::vector<HostEvent> events;

    for (int i = 0; i < numEvents; ++i)
    {
        HostEvent e;
        const int kind = random.nextInt (20);
        const auto channel = 1 + random.nextInt (2);
        const auto key = 48 + random.nextInt (12);
        const auto value = random.nextInt (128);

        if (kind < 5)
            e.bytes = { (juce::uint8) (0x90 + channel - 1), (juce::uint8) key, (juce::uint8) (1 + random.nextInt (127)) };
        else if (kind < 8)
            e.bytes = { (juce::uint8) (0x80 + channel - 1), (juce::uint8) key, 0 };
        else if (kind < 15)
            e.bytes = { (juce::uint8) (0xb0 + channel - 1), (juce::uint8) (2 + random.nextInt (30)), (juce::uint8) value };
        else if (kind < 17)
            e.bytes = { (juce::uint8) (0xe0 + channel - 1), (juce::uint8) value, (juce::uint8) random.nextInt (128) };
        else if (kind < 18)
            e.bytes = { (juce::uint8) (0xd0 + channel - 1), (juce::uint8) value };
        else if (kind < 19)
            e.bytes = { (juce::uint8) (0xa0 + channel - 1), (juce::uint8) key, (juce::uint8) value };
        else
        {
            e.bytes = { 0xf0, 0x7d };
            for (int n = random.nextInt (12); --n >= 0;)
                e.bytes.push_back ((juce::uint8) random.nextInt (128));
            e.bytes.push_back (0xf7);
        }

        const int where = random.nextInt (10);
        if (where < 6)
            e.position = i * torvine2e::testBlock / numEvents;
        else if (where < 9)
            e.position = random.nextInt (torvine2e::testBlock);
        else
            e.position = random.nextBool() ? -1 - random.nextInt (4) : torvine2e::testBlock + random.nextInt (40);

        events.push_back (std::move (e));
    }

    return events;
}

// The events in the order the framework's MidiBuffer keeps them when they are
// added one after another.
std::vector<HostEvent> inFrameworkOrder (const std::vector<HostEvent>& events)
{
    // Each event's index goes in as a three-byte message of its own.
    juce::MidiBuffer order;
    for (int i = 0; i < (int) events.size(); ++i)
    {
        const juce::uint8 index[] = { 0x90, (juce::uint8) (i >> 7), (juce::uint8) (i & 0x7f) };
        order.addEvent (index, 3, events[(size_t) i].position);
    }

    std::vector<HostEvent> sorted;
    for (const auto metadata : order)
        sorted.push_back (events[(size_t) ((metadata.data[1] << 7) | metadata.data[2])]);
    return sorted;
}

// A controller of the dense block, as the MIDI out passes it on.
struct Controller
{
    int channel, number, value, position;
    bool operator== (const Controller& o) const
    {
        return channel == o.channel && number == o.number && value == o.value && position == o.position;
    }
};

std::ostream& operator<< (std::ostream& os, const Controller& c)
{
    return os << "cc " << c.number << " = " << c.value << " ch " << c.channel << " at " << c.position;
}

// What the processor passes on of a block: the dense block's controllers
// within the block, in order.
std::vector<Controller> controllersWithin (const std::vector<HostEvent>& events)
{
    std::vector<Controller> result;
    for (const auto& e : events)
        if ((e.bytes[0] & 0xf0) == 0xb0 && e.position >= 0 && e.position < torvine2e::testBlock)
            result.push_back ({ (e.bytes[0] & 0x0f) + 1, e.bytes[1], e.bytes[2], e.position });
    return result;
}

// The plug-in's MIDI out of one block: every event as text, and the controllers.
struct MidiOut
{
    std::vector<juce::String> events;
    std::vector<Controller> controllers;

    void add (const juce::MidiMessage& m, int position)
    {
        events.push_back (juce::String (position) + ": " + juce::String::toHexString (m.getRawData(), m.getRawDataSize()));
        if (m.isController() && m.getControllerNumber() >= 2 && m.getControllerNumber() <= 31)
            controllers.push_back ({ m.getChannel(), m.getControllerNumber(), m.getControllerValue(), position });
    }
};

//==============================================================================
// VST2: the events go to the effect's own dispatcher, as a host sends them,
// in one list or one list per event; the host then renders the block.

// The records of the VST2 binary interface that a host's event list is made of.
struct Vst2Effect
{
    using Dispatcher = std::intptr_t (*) (Vst2Effect*, std::int32_t, std::int32_t, std::intptr_t, void*, float);
    std::int32_t magic;
    Dispatcher dispatcher;
};

struct Vst2Event
{
    std::int32_t type, byteSize, deltaFrames, flags;
};

struct Vst2MidiEvent
{
    std::int32_t type, byteSize, deltaFrames, flags, noteLength, noteOffset;
    char midiData[4];
    char detune, noteOffVelocity, reserved1, reserved2;
};

struct Vst2SysexEvent
{
    std::int32_t type, byteSize, deltaFrames, flags;
    std::intptr_t dumpBytes, reserved1;
    char* sysexDump;
    std::intptr_t reserved2;
};

struct Vst2Events
{
    std::int32_t numEvents;
    std::intptr_t reserved;
    Vst2Event* events[1];   // numEvents of them
};

constexpr std::int32_t vst2MidiType = 1, vst2SysexType = 6, vst2ProcessEventsOpcode = 25;

Vst2Effect* effectOf (juce::AudioPluginInstance& instance)
{
    struct Finder final : public juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
        AEffect* effect = nullptr;
    };

    Finder finder;
    instance.getExtensions (finder);
    return reinterpret_cast<Vst2Effect*> (finder.effect);
}

class Vst2EventList
{
public:
    explicit Vst2EventList (const std::vector<HostEvent>& events)
        : midi (events.size()), sysex (events.size()),
          storage (offsetof (Vst2Events, events) + events.size() * sizeof (Vst2Event*))
    {
        auto* list = reinterpret_cast<Vst2Events*> (storage.data());
        list->numEvents = (std::int32_t) events.size();
        auto** slots = reinterpret_cast<Vst2Event**> (storage.data() + offsetof (Vst2Events, events));

        for (size_t i = 0; i < events.size(); ++i)
        {
            const auto& e = events[i];
            if (e.bytes[0] == 0xf0)
            {
                auto& s = sysex[i];
                s.type = vst2SysexType;
                s.byteSize = (std::int32_t) sizeof (s);
                s.deltaFrames = e.position;
                s.dumpBytes = (std::intptr_t) e.bytes.size();
                s.sysexDump = reinterpret_cast<char*> (const_cast<juce::uint8*> (e.bytes.data()));
                slots[i] = reinterpret_cast<Vst2Event*> (&s);
            }
            else
            {
                auto& m = midi[i];
                m.type = vst2MidiType;
                m.byteSize = (std::int32_t) sizeof (m);
                m.deltaFrames = e.position;
                std::memcpy (m.midiData, e.bytes.data(), e.bytes.size());
                slots[i] = reinterpret_cast<Vst2Event*> (&m);
            }
        }
    }

    void* get() noexcept { return storage.data(); }

private:
    std::vector<Vst2MidiEvent> midi;
    std::vector<Vst2SysexEvent> sysex;
    std::vector<char> storage;
};

MidiOut blockThroughVst2 (juce::AudioPluginInstance& instance, const std::vector<std::vector<HostEvent>>& lists)
{
    auto* effect = effectOf (instance);
    if (effect == nullptr)
    {
        ADD_FAILURE() << "no VST2 effect";
        return {};
    }

    for (const auto& events : lists)
    {
        Vst2EventList list (events);
        effect->dispatcher (effect, vst2ProcessEventsOpcode, 0, 0, list.get(), 0.0f);
    }

    // The host's own list for the block is empty.
    juce::AudioBuffer<float> buffer (2, torvine2e::testBlock);
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);

    MidiOut out;
    for (const auto metadata : midi)
        out.add (metadata.getMessage(), metadata.samplePosition);
    return out;
}

//==============================================================================
// VST3: the events go to the component's process call in the host's event list.
class Vst3EventList final : public sv::IEventList
{
public:
    std::vector<sv::Event> events;

    Steinberg::int32 PLUGIN_API getEventCount() override { return (Steinberg::int32) events.size(); }

    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, sv::Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return Steinberg::kInvalidArgument;
        e = events[(size_t) index];
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API addEvent (sv::Event& e) override
    {
        events.push_back (e);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// A MIDI message as a VST3 host's event.
sv::Event toVst3Event (const HostEvent& e)
{
    sv::Event v {};
    v.sampleOffset = e.position;
    const auto status = e.bytes[0] & 0xf0;
    const auto channel = (Steinberg::int16) (e.bytes[0] & 0x0f);

    if (e.bytes[0] == 0xf0)
    {
        // The bytes between the start and end bytes.
        v.type = sv::Event::kDataEvent;
        v.data.type = sv::DataEvent::kMidiSysEx;
        v.data.bytes = e.bytes.data() + 1;
        v.data.size = (Steinberg::uint32) (e.bytes.size() - 2);
    }
    else if (status == 0x90)
    {
        v.type = sv::Event::kNoteOnEvent;
        v.noteOn.channel = channel;
        v.noteOn.pitch = e.bytes[1];
        v.noteOn.velocity = (float) e.bytes[2] / 127.0f;
        v.noteOn.noteId = -1;
    }
    else if (status == 0x80)
    {
        v.type = sv::Event::kNoteOffEvent;
        v.noteOff.channel = channel;
        v.noteOff.pitch = e.bytes[1];
        v.noteOff.noteId = -1;
    }
    else if (status == 0xa0)
    {
        v.type = sv::Event::kPolyPressureEvent;
        v.polyPressure.channel = channel;
        v.polyPressure.pitch = e.bytes[1];
        v.polyPressure.pressure = (float) e.bytes[2] / 127.0f;
        v.polyPressure.noteId = -1;
    }
    else
    {
        v.type = sv::Event::kLegacyMIDICCOutEvent;
        v.midiCCOut.channel = (Steinberg::int8) channel;
        if (status == 0xb0)
        {
            v.midiCCOut.controlNumber = e.bytes[1];
            v.midiCCOut.value = (Steinberg::int8) e.bytes[2];
        }
        else if (status == 0xe0)
        {
            v.midiCCOut.controlNumber = sv::kPitchBend;
            v.midiCCOut.value = (Steinberg::int8) e.bytes[1];
            v.midiCCOut.value2 = (Steinberg::int8) e.bytes[2];
        }
        else
        {
            v.midiCCOut.controlNumber = sv::kAfterTouch;
            v.midiCCOut.value = (Steinberg::int8) e.bytes[1];
        }
    }
    return v;
}

// An event of the plug-in's output list as a MIDI message.
juce::MidiMessage fromVst3Event (const sv::Event& v)
{
    switch (v.type)
    {
        case sv::Event::kNoteOnEvent:
            return juce::MidiMessage::noteOn (v.noteOn.channel + 1, v.noteOn.pitch,
                                              (juce::uint8) juce::roundToInt (v.noteOn.velocity * 127.0f));
        case sv::Event::kNoteOffEvent:
            return juce::MidiMessage::noteOff (v.noteOff.channel + 1, v.noteOff.pitch,
                                               (juce::uint8) juce::roundToInt (v.noteOff.velocity * 127.0f));
        case sv::Event::kPolyPressureEvent:
            return juce::MidiMessage::aftertouchChange (v.polyPressure.channel + 1, v.polyPressure.pitch,
                                                        juce::roundToInt (v.polyPressure.pressure * 127.0f));
        case sv::Event::kLegacyMIDICCOutEvent:
            if (v.midiCCOut.controlNumber == sv::kPitchBend)
                return juce::MidiMessage::pitchWheel (v.midiCCOut.channel + 1, (v.midiCCOut.value & 0x7f)
                                                                                   | ((v.midiCCOut.value2 & 0x7f) << 7));
            if (v.midiCCOut.controlNumber == sv::kAfterTouch)
                return juce::MidiMessage::channelPressureChange (v.midiCCOut.channel + 1, v.midiCCOut.value);
            if (v.midiCCOut.controlNumber == sv::kCtrlPolyPressure)
                return juce::MidiMessage::aftertouchChange (v.midiCCOut.channel + 1, v.midiCCOut.value, v.midiCCOut.value2);
            if (v.midiCCOut.controlNumber > 127)
            {
                ADD_FAILURE() << "unexpected controller event " << (int) v.midiCCOut.controlNumber;
                return {};
            }
            return juce::MidiMessage::controllerEvent (v.midiCCOut.channel + 1, v.midiCCOut.controlNumber,
                                                       v.midiCCOut.value);
        default:
            return juce::MidiMessage::createSysExMessage (v.data.bytes, (int) v.data.size);
    }
}

sv::IAudioProcessor* vst3Processor (juce::AudioPluginInstance& instance)
{
    struct Finder final : public juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        sv::IComponent* component = nullptr;
    };

    Finder finder;
    instance.getExtensions (finder);
    void* processor = nullptr;
    if (finder.component == nullptr
        || finder.component->queryInterface (sv::IAudioProcessor::iid, &processor) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<sv::IAudioProcessor*> (processor);
}

MidiOut blockThroughVst3 (juce::AudioPluginInstance& instance, const std::vector<HostEvent>& events)
{
    auto* processor = vst3Processor (instance);
    if (processor == nullptr)
    {
        ADD_FAILURE() << "no VST3 audio processor";
        return {};
    }

    Vst3EventList input, output;
    for (const auto& e : events)
        input.events.push_back (toVst3Event (e));

    std::vector<float> left ((size_t) torvine2e::testBlock), right ((size_t) torvine2e::testBlock);
    float* channels[] = { left.data(), right.data() };
    sv::AudioBusBuffers bus {};
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;

    sv::ProcessData data;
    data.processMode = sv::kRealtime;
    data.symbolicSampleSize = sv::kSample32;
    data.numSamples = torvine2e::testBlock;
    data.numOutputs = 1;
    data.outputs = &bus;
    data.inputEvents = &input;
    data.outputEvents = &output;
    EXPECT_EQ (processor->process (data), Steinberg::kResultOk);
    processor->release();
    // The wrapper hands the host no more than 2048 events of a block.
    EXPECT_LT (output.events.size(), (size_t) 2048);

    MidiOut out;
    for (const auto& v : output.events)
        out.add (fromVst3Event (v), v.sampleOffset);
    return out;
}

// Where two sequences part, for the failure message.
template <typename Sequence>
::testing::AssertionResult sameSequence (const Sequence& actual, const Sequence& expected)
{
    const auto n = std::min (actual.size(), expected.size());
    for (size_t i = 0; i < n; ++i)
        if (! (actual[i] == expected[i]))
            return ::testing::AssertionFailure() << "event " << i << " is " << actual[i] << ", expected " << expected[i];
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " events, expected " << expected.size();
    return ::testing::AssertionSuccess();
}

//==============================================================================
class WrapperMidiE2e : public ::testing::TestWithParam<Format>
{
protected:
    // A fresh instance with its MIDI out on, prepared as the host prepares it.
    std::unique_ptr<torvinhost::OfflineHost> load()
    {
        auto host = torvine2e::loadFresh (GetParam());
        if (host == nullptr)
            return nullptr;

        juce::String error;
        EXPECT_TRUE (host->setParameter ("Midi Out On/Off", 1.0, error)) << error;
        host->getInstance()->prepareToPlay (torvine2e::testRate, torvine2e::testBlock);
        return host;
    }
};

TEST_P (WrapperMidiE2e, DenseOutOfOrderBlockReachesTheProcessorInTheFrameworksOrder)
{
    const auto events = denseBlock();
    const auto sorted = inFrameworkOrder (events);
    ASSERT_FALSE (std::equal (events.begin(), events.end(), sorted.begin(),
                              [] (const HostEvent& a, const HostEvent& b) { return a.position == b.position; }));

    // The block as the host sends it, the block in the framework's order and,
    // through the VST2, the events handed over one at a time.
    const bool vst2 = GetParam() == Format::vst2;
    auto asSent = load(), asSorted = load(), oneByOne = vst2 ? load() : nullptr;
    ASSERT_NE (asSent, nullptr);
    ASSERT_NE (asSorted, nullptr);
    ASSERT_TRUE (torvine2e::pumpUntilReady (GetParam()));

    const auto render = [&] (torvinhost::OfflineHost& host, const std::vector<std::vector<HostEvent>>& lists)
    {
        auto& instance = *host.getInstance();
        // A first block takes the settings in.
        juce::AudioBuffer<float> buffer (2, torvine2e::testBlock);
        juce::MidiBuffer none;
        instance.processBlock (buffer, none);

        if (vst2)
            return blockThroughVst2 (instance, lists);
        return blockThroughVst3 (instance, lists.front());
    };

    const auto sent = render (*asSent, { events });
    const auto expected = render (*asSorted, { sorted });

    // Every controller within the block comes out once, in the framework's order.
    EXPECT_TRUE (sameSequence (sent.controllers, controllersWithin (sorted)));
    // The notes, and everything else, as from the block in the framework's order.
    ASSERT_GT (sent.events.size(), sent.controllers.size());
    EXPECT_TRUE (sameSequence (sent.events, expected.events));

    if (oneByOne != nullptr)
    {
        std::vector<std::vector<HostEvent>> lists;
        for (const auto& e : events)
            lists.push_back ({ e });
        EXPECT_TRUE (sameSequence (render (*oneByOne, lists).events, expected.events));
    }
}

// The hand-over itself, byte for byte against the framework's addEvent one
// event after another, into buffers that already hold events: messages cut
// short or followed by other bytes, without a status byte, system exclusive
// messages with and without an end and too long for a buffer, meta events,
// offsets out of order, tied and outside any block.
TEST (WrapperMidiInput, EndsAsAddingEachEventInTurn)
{
    juce::Random random (99);
    juce::WrapperMidiInput input;
    input.reserve (8, 64);   // the rounds grow it

    std::vector<juce::uint8> tooLong (70000, 0x11);
    tooLong.front() = 0xf0;
    tooLong.back() = 0xf7;

    for (int round = 0; round < 300; ++round)
    {
        juce::MidiBuffer expected, actual;
        const auto randomBytes = [&random] (std::vector<juce::uint8>& bytes, int count)
        {
            for (int i = 0; i < count; ++i)
                bytes.push_back ((juce::uint8) random.nextInt (256));
        };

        for (int n = random.nextInt (6); --n >= 0;)
        {
            const auto held = juce::MidiMessage::noteOn (1, random.nextInt (128), (juce::uint8) 100);
            const int position = random.nextInt (10) - 2;
            expected.addEvent (held, position);
            actual.addEvent (held, position);
        }

        std::vector<std::pair<std::vector<juce::uint8>, int>> events;
        for (int n = random.nextInt (80); --n >= 0;)
        {
            std::vector<juce::uint8> bytes;
            const int kind = random.nextInt (12);
            if (kind < 5)
            {
                // A channel message in a record of up to four bytes.
                bytes.push_back ((juce::uint8) (0x80 + random.nextInt (0x70)));
                randomBytes (bytes, random.nextInt (4));
            }
            else if (kind < 6)
            {
                randomBytes (bytes, 1 + random.nextInt (3));
                bytes[0] &= 0x7f;
            }
            else if (kind < 9)
            {
                bytes.push_back (random.nextBool() ? 0xf0 : 0xf7);
                for (int i = random.nextInt (20); --i >= 0;)
                    bytes.push_back ((juce::uint8) random.nextInt (0x80));
                if (random.nextBool())
                    bytes.push_back (0xf7);
                randomBytes (bytes, random.nextInt (3));
            }
            else if (kind < 10)
            {
                bytes = { 0xff, (juce::uint8) random.nextInt (0x80) };
                randomBytes (bytes, random.nextInt (6));
            }
            else if (kind < 11)
            {
                bytes.push_back ((juce::uint8) (0xf1 + random.nextInt (15)));
                randomBytes (bytes, random.nextInt (3));
            }
            else if (random.nextInt (10) == 0)
            {
                bytes = tooLong;
            }
            else
            {
                bytes = { 0xb0, 7, 100 };
            }

            events.emplace_back (std::move (bytes), random.nextInt (24) - 4);
        }

        for (const auto& [bytes, position] : events)
            expected.addEvent (bytes.data(), (int) bytes.size(), position);
        {
            const juce::WrapperMidiInput::Scope scope (input, actual);
            for (const auto& [bytes, position] : events)
                input.add (bytes.data(), (int) bytes.size(), position);
        }

        ASSERT_TRUE (actual.data == expected.data) << "round " << round << ": " << actual.getNumEvents()
                                                   << " events, expected " << expected.getNumEvents();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, WrapperMidiE2e, ::testing::Values (Format::vst3, Format::vst2), torvine2e::FormatName());

} // namespace
