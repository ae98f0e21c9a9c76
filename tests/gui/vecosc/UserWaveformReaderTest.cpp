#include <gtest/gtest.h>

#include "WaveFileMaker.h"
#include "gui/vecosc/UserWaveformReader.h"

#include <cmath>

namespace
{
using Status = UserWaveformReader::Status;
using torvin_test::WaveFileMaker;

bool tableIsFinite (const UserWaveformReader::Result& r)
{
    for (double v : r.table)
        if (! std::isfinite (v))
            return false;
    return true;
}

juce::int64 findChunk (const juce::MemoryBlock& data, const char* id)
{
    const auto* bytes = static_cast<const char*> (data.getData());
    for (size_t i = 12; i + 8 <= data.getSize(); ++i)
        if (std::memcmp (bytes + i, id, 4) == 0)
            return (juce::int64) i;
    return -1;
}

TEST (UserWaveformReader, RatesAndLengths)
{
    struct Case
    {
        double rate;
        int length;
        Status status;
        int signalLength;
    };
    const Case cases[] = {
        { 44100.0, 2048, Status::loaded, 2048 },
        { 44100.0, 64, Status::loaded, 64 },
        { 44100.0, 63, Status::badLength, 0 },
        { 44100.0, 2049, Status::badLength, 0 },
        { 22050.0, 2048, Status::loaded, 4096 },
        { 48000.0, 600, Status::loaded, 551 },
        { 8000.0, 2048, Status::loaded, 11289 },
        { 7999.0, 1024, Status::badSampleRate, 0 },
        { 384000.0, 2048, Status::loaded, 235 },
        { 384001.0, 2048, Status::badSampleRate, 0 },
        { 384000.0, 64, Status::tooShortAfterResampling, 0 },
    };

    WaveFileMaker maker;
    UserWaveformReader reader;
    for (const auto& c : cases)
    {
        const auto file = maker.write ("w.wav", c.rate, c.length);
        const auto r = reader.read (file);
        EXPECT_EQ (r.status, c.status) << c.rate << " Hz, " << c.length;
        EXPECT_EQ ((int) r.signal.size(), c.signalLength) << c.rate << " Hz, " << c.length;
        EXPECT_EQ (r.ok(), r.message.isEmpty()) << "a refusal says why";
        EXPECT_TRUE (tableIsFinite (r));
    }
}

TEST (UserWaveformReader, FullTableIsTakenUnchangedOthersAreClamped)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    auto loud = [] (int i, int) { return i == 5 ? 1.5f : (i == 6 ? -2.0f : 0.25f); };

    const auto full = reader.read (maker.write ("full.wav", 44100.0, 2048, 1, loud, 32));
    ASSERT_TRUE (full.ok()) << full.message;
    EXPECT_DOUBLE_EQ (full.table[5], 1.5);
    EXPECT_DOUBLE_EQ (full.table[6], -2.0);
    EXPECT_DOUBLE_EQ (full.table[100], 0.25);

    const auto shorter = reader.read (maker.write ("short.wav", 44100.0, 1024, 1, loud, 32));
    ASSERT_TRUE (shorter.ok()) << shorter.message;
    for (double v : shorter.table)
        EXPECT_LE (std::abs (v), 1.0);
    EXPECT_EQ (shorter.signal[5], 1.5f) << "the signal itself is not clamped";
}

TEST (UserWaveformReader, NonFiniteSamplesBecomeSilence)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    auto broken = [] (int i, int) { return i % 3 == 0 ? std::nanf ("") : (i % 3 == 1 ? INFINITY : 0.5f); };
    for (int length : { 2048, 500 })
    {
        const auto r = reader.read (maker.write ("nan.wav", 44100.0, length, 1, broken, 32));
        ASSERT_TRUE (r.ok()) << r.message;
        EXPECT_TRUE (tableIsFinite (r)) << length;
        for (float s : r.signal)
            ASSERT_TRUE (std::isfinite (s)) << length;
    }
}

TEST (UserWaveformReader, FirstChannelOnly)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    auto split = [] (int, int c) { return c == 0 ? 0.5f : -0.5f; };
    const auto r = reader.read (maker.write ("st.wav", 44100.0, 2048, 2, split, 32));
    ASSERT_TRUE (r.ok()) << r.message;
    EXPECT_DOUBLE_EQ (r.table[0], 0.5);
    EXPECT_DOUBLE_EQ (r.table[2047], 0.5);
}

TEST (UserWaveformReader, ExtensionsInAnyCase)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    for (const char* name : { "a.wav", "b.WAV", "c.Wav", "d.aif", "e.AIFF" })
        EXPECT_TRUE (reader.read (maker.write (name, 44100.0, 256)).ok()) << name;

    const auto plain = maker.write ("f.wav", 44100.0, 256);
    const auto renamed = maker.folder.getChildFile ("noext");
    ASSERT_TRUE (plain.copyFileTo (renamed));
    EXPECT_EQ (reader.read (renamed).status, Status::wrongExtension);
    EXPECT_EQ (reader.read (maker.folder.getChildFile ("missing.wav")).status, Status::unreadable);
    EXPECT_EQ (reader.read (maker.folder).status, Status::wrongExtension);
}

TEST (UserWaveformReader, CollectsAudioFilesSortedWithoutCase)
{
    WaveFileMaker maker;
    for (const char* name : { "b.WAV", "A.wav", "c.aif", ".hidden.wav", "notes.txt" })
        maker.write (name, 44100.0, 128);
    maker.folder.getChildFile ("sub.wav").createDirectory();

    juce::StringArray names;
    for (const auto& f : UserWaveformReader::collectWaveFiles (maker.folder))
        names.add (f.getFileName());
    EXPECT_EQ (names.joinIntoString (","), "A.wav,b.WAV,c.aif");
    EXPECT_TRUE (UserWaveformReader::collectWaveFiles (maker.folder.getChildFile ("gone")).isEmpty());
}

// Cut-off, lying and random files never crash the reader, and whatever it
// accepts is a finite table.
TEST (UserWaveformReader, FuzzedFilesAreRefusedOrSafe)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    const auto valid = maker.write ("valid.wav", 44100.0, 2048, 2, {}, 24);
    juce::MemoryBlock original;
    ASSERT_TRUE (valid.loadFileAsData (original));
    const auto target = maker.folder.getChildFile ("fuzz.wav");

    auto check = [&] (const juce::MemoryBlock& data, const juce::String& what) -> UserWaveformReader::Result
    {
        EXPECT_TRUE (target.replaceWithData (data.getData(), data.getSize()));
        const auto r = reader.read (target);
        EXPECT_TRUE (tableIsFinite (r)) << what;
        EXPECT_LE ((int) r.signal.size(), 12000) << what;
        return r;
    };

    // Truncated at many points: a file that cannot hold the smallest header
    // and all the frames its header promises is refused.
    const size_t payload = 2048 * 2 * 3;
    for (size_t cut = 0; cut < original.getSize(); cut += 97)
    {
        juce::MemoryBlock part (original.getData(), cut);
        const auto r = check (part, "cut at " + juce::String (cut));
        if (cut < payload + 44)
        {
            EXPECT_FALSE (r.ok()) << cut;
        }
    }

    // Header fields that lie.
    const auto fmt = findChunk (original, "fmt ");
    const auto data = findChunk (original, "data");
    ASSERT_GT (fmt, 0);
    ASSERT_GT (data, 0);
    struct Patch
    {
        juce::int64 offset;
        juce::uint32 value;
        int bytes;
        bool acceptable;
    };
    const Patch patches[] = {
        { data + 4, 0x7fffffffu, 4, false },   // huge data size
        { data + 4, 0xffffffffu, 4, false },
        { data + 4, 100u, 4, false },          // too few frames
        { fmt + 10, 0xffffu, 2, false },       // 65535 channels
        { fmt + 10, 0u, 2, false },            // no channel
        { fmt + 12, 0u, 4, false },            // rate 0
        { fmt + 12, 0xffffffffu, 4, false },   // absurd rate
        { fmt + 12, 7u, 4, false },
        { fmt + 22, 0xffffu, 2, true },        // bit depth repaired from the byte rate
        { fmt + 22, 0u, 2, false },
    };
    for (const auto& p : patches)
    {
        auto copy = original;
        for (int b = 0; b < p.bytes; ++b)
            copy[(size_t) (p.offset + b)] = (char) ((p.value >> (8 * b)) & 0xff);
        const auto r = check (copy, "patch at " + juce::String (p.offset));
        if (! p.acceptable)
        {
            EXPECT_FALSE (r.ok()) << "patch at " << p.offset << " value " << p.value;
        }
    }

    // Random bytes, and random bytes behind a valid header.
    juce::Random random (1234);
    for (int n = 0; n < 300; ++n)
    {
        juce::MemoryBlock noise ((size_t) random.nextInt (6000));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        if (n % 2 == 1)
            noise.copyFrom (original.getData(), 0, juce::jmin ((size_t) data + 8, noise.getSize()));
        check (noise, "random " + juce::String (n));
    }

    // Random bytes flipped inside a valid file.
    for (int n = 0; n < 300; ++n)
    {
        auto copy = original;
        for (int k = 0; k < 4; ++k)
            copy[(size_t) random.nextInt ((int) juce::jmin ((size_t) data + 8, copy.getSize()))] = (char) random.nextInt (256);
        check (copy, "flipped " + juce::String (n));
    }
}

TEST (UserWaveformReader, AiffWithAbsurdRateIsRefused)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    const auto file = maker.write ("r.aif", 44100.0, 512);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto comm = findChunk (bytes, "COMM");
    ASSERT_GT (comm, 0);

    // The 80-bit rate: an exponent of all ones is infinity or NaN, a huge
    // exponent an absurd rate.
    for (juce::uint8 exponentHigh : { (juce::uint8) 0x7f, (juce::uint8) 0x40, (juce::uint8) 0x00 })
    {
        auto copy = bytes;
        copy[(size_t) comm + 16] = (char) exponentHigh;
        copy[(size_t) comm + 17] = (char) 0xff;
        ASSERT_TRUE (file.replaceWithData (copy.getData(), copy.getSize()));
        const auto r = reader.read (file);
        EXPECT_FALSE (r.ok()) << (int) exponentHigh;
    }
}
} // namespace
