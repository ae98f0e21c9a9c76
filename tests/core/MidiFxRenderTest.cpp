#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "core/support/MidiFxTestProcessor.h"

#include <cstdint>
#include <utility>
#include <vector>

// Plays one fixed phrase through the processor with each MIDI-effect unit
// alone in the chain (and with the empty chain) and compares a hash of the
// MIDI the processor sends out with the one recorded, so that moving code
// around the MIDI-effect host cannot change a single event unnoticed.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 190;   // about 2 s

// (block, position, message): a chord, a short melody over it, releases.
std::vector<std::pair<int, juce::MidiMessage>> makePhrase()
{
    std::vector<std::pair<int, juce::MidiMessage>> events;
    auto on = [&] (int block, int note, int velocity)
    { events.push_back ({ block, juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity).withTimeStamp (block * 37 % blockSize) }); };
    auto off = [&] (int block, int note)
    { events.push_back ({ block, juce::MidiMessage::noteOff (1, note).withTimeStamp (block * 53 % blockSize) }); };

    for (int note : { 48, 55, 61, 64 })
        on (2, note, 90);
    on (10, 72, 110);
    off (30, 72);
    on (35, 74, 70);
    off (60, 74);
    on (62, 76, 120);
    off (100, 76);
    for (int note : { 48, 55, 61, 64 })
        off (120, note);
    on (130, 66, 100);
    off (150, 66);
    return events;
}

std::uint64_t fnv1a (std::uint64_t hash, const void* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        hash ^= static_cast<const unsigned char*> (data)[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Hash of every message the processor sends out, with its sample position.
std::uint64_t renderThroughMidiFx (const juce::String& order, std::initializer_list<std::pair<const char*, float>> settings,
                                  const char* scaleMap)
{
    torvin_test::StoppedPlayHead playHead;
    TorvinAudioProcessor processor;
    torvin_test::prepareForMidiFx (processor, playHead, sampleRate, blockSize, settings);
    torvin_test::setMidiFxChain (processor, order, scaleMap);

    const auto phrase = makePhrase();
    std::uint64_t hash = 14695981039346656037ull;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int block = 0; block < numBlocks; ++block)
    {
        juce::MidiBuffer midi;
        for (const auto& [at, message] : phrase)
            if (at == block)
                midi.addEvent (message, (int) message.getTimeStamp());

        processor.processBlock (buffer, midi);

        for (const auto metadata : midi)
        {
            const std::int64_t position = (std::int64_t) block * blockSize + metadata.samplePosition;
            hash = fnv1a (hash, &position, sizeof (position));
            hash = fnv1a (hash, metadata.data, (size_t) metadata.numBytes);
        }
    }

    processor.setPlayHead (nullptr);
    return hash;
}
} // namespace

TEST (MidiFxRender, EveryUnitPlaysTheRecordedPhrase)
{
    struct Case
    {
        const char* order;
        std::initializer_list<std::pair<const char*, float>> settings;
        const char* scaleMap;
        std::uint64_t hash;
    };
    const Case cases[] = {
        { "MIDIFX:", {}, nullptr, 607915146772845349ull },
        { "MIDIFX:10", { { "fx_oct", 1.0f } }, nullptr, 12913149239143931797ull },
        { "MIDIFX:20", { { "fx_tp", 5.0f } }, nullptr, 8974900240035574857ull },
        { "MIDIFX:30", { { "fx_harm_pshift1", 7.0f }, { "fx_harm_vel1", 0.5f } }, nullptr, 17574496683950993671ull },
        { "MIDIFX:40", { { "fx_scale_root", 2.0f } }, "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", 13957102926784276179ull },
        { "MIDIFX:50", { { "fx_vel_rnghi", 0.6f }, { "fx_vel_rnglo", 0.2f } }, nullptr, 12335260417998612062ull },
        // Chance 0 lets no note through, and no note-off of a note that never sounded.
        { "MIDIFX:60", { { "fx_chance_ch", 0.0f } }, nullptr, 14695981039346656037ull },
        { "MIDIFX:70", { { "fx_necho_pitch", 3.0f } }, nullptr, 11567388285452722475ull },
        { "MIDIFX:80", { { "fx_arpunit1_onoff", 1.0f }, { "fx_arpunit1_mode", 0.0f } }, nullptr, 11376253608346424257ull },
    };

    for (const auto& c : cases)
        EXPECT_EQ (renderThroughMidiFx (c.order, c.settings, c.scaleMap), c.hash) << c.order;
}
