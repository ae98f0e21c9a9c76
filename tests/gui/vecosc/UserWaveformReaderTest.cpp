/*
 * Checks UserWaveformReader on files that WaveFileMaker writes and on byte blocks patched or put
 * together here. A read returns a status, a message, the signal at 44.1 kHz and the table made
 * from it, and the checks compare these with known shapes, with the framework's own reader or with
 * the refusal expected. The helpers at the top build RIFF and AIFF chunks whose declared size may
 * differ from their content. Much of the work goes into damaged files, where the reader must
 * refuse or still return finite values.
 */
#include <gtest/gtest.h>

#include "WaveFileMaker.h"
#include "gui/vecosc/UserWaveformReader.h"

#include <cmath>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
using Status = UserWaveformReader::Status;
using torvin_test::WaveFileMaker;

// Looks at the table alone, not at the signal. It is applied to refused files as well, so a
// refusal must not leave NaN or infinity in the table either.
bool tableIsFinite (const UserWaveformReader::Result& r)
{
    for (double v : r.table)
        if (! std::isfinite (v))
            return false;
    return true;
}

// Returns the offset of the chunk's id, with its size field at +4 and its content at +8, or -1 if
// there is none. The search starts behind the 12-byte form header and moves byte by byte, so it
// takes the first match even inside another chunk's content.
juce::int64 findChunk (const juce::MemoryBlock& data, const char* id)
{
    const auto* bytes = static_cast<const char*> (data.getData());
    for (size_t i = 12; i + 8 <= data.getSize(); ++i)
        if (std::memcmp (bytes + i, id, 4) == 0)
            return (juce::int64) i;
    return -1;
}

// Uses EXPECT because the fatal ASSERT macros need a function that returns void. After a failed
// load the caller goes on with whatever bytes there are.
juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}

// Overwrites four bytes that must already exist. For 0x12345678 it stores 78 56 34 12, or 12 34 56
// 78 when bigEndian is set, as AIFF needs.
void put32 (juce::MemoryBlock& m, size_t at, juce::uint32 v, bool bigEndian)
{
    for (int i = 0; i < 4; ++i)
        m[at + (size_t) (bigEndian ? 3 - i : i)] = (char) ((v >> (8 * i)) & 0xff);
}

// The bytes come without a terminating zero, so the block's size is that of the text.
juce::MemoryBlock text (const juce::String& s)
{
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

// A chunk header declaring `declared` bytes, followed by `body` as it is.
juce::MemoryBlock chunk (const char* id, juce::uint32 declared, const juce::MemoryBlock& body, bool bigEndian = false)
{
    // The id takes four bytes and growing the block to 8 makes room for the size field. The
    // declared size is never compared with the body and no pad byte is added, which lets callers
    // write headers that lie.
    juce::MemoryBlock c (id, 4);
    c.setSize (8, true);
    put32 (c, 4, declared, bigEndian);
    c.append (body.getData(), body.getSize());
    return c;
}

// The honest variant: it declares the real size and pads an odd body to an even length. The pad is
// not counted in the size field, so 17 bytes of content declare 17 and take 26 with header and
// pad.
juce::MemoryBlock chunk (const char* id, const juce::MemoryBlock& body, bool bigEndian = false)
{
    auto c = chunk (id, (juce::uint32) body.getSize(), body, bigEndian);
    if ((body.getSize() & 1) != 0)
        c.append ("", 1);
    return c;
}

// The file with `extra` appended after its last chunk; the form size covers it.
juce::MemoryBlock appended (juce::MemoryBlock file, const juce::MemoryBlock& extra, bool bigEndian = false)
{
    // The file comes in by value, so the caller's base file stays as it was for the next case. The
    // form size at offset 4 leaves out the 8 bytes of id and size before it.
    file.append (extra.getData(), extra.getSize());
    put32 (file, 4, (juce::uint32) (file.getSize() - 8), bigEndian);
    return file;
}

// Repeats opening tags that are never closed, so each one nests inside the one before.
juce::MemoryBlock repeated (const char* piece, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << piece;
    return out.getMemoryBlock();
}

// LIST chunks, each the only content of the one before.
juce::MemoryBlock nestedLists (int depth)
{
    // Written through a stream: growing a block by 12 bytes at a time copies it over and over.
    juce::MemoryOutputStream lists ((size_t) depth * 12);
    // A level is 12 bytes: id, size and list type. Its size counts its own type and the levels
    // inside it, so a depth of 3 declares 28, 16 and 4, and each list ends exactly where the file
    // does.
    for (int level = 0; level < depth; ++level)
        lists.write (chunk ("LIST", (juce::uint32) (4 + 12 * (depth - level - 1)), text ("adtl")).getData(), 12);
    return lists.getMemoryBlock();
}

// What the framework itself reads from an audio file: the first channel.
std::vector<float> frameworkSamples (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    // An empty result means that the framework has no reader for the file; the caller asserts
    // against it, so two failures cannot pass as agreement.
    if (reader == nullptr)
        return {};
    // Reads the channels the file has but returns the first one, which is the one
    // UserWaveformReader uses.
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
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
    // The file must have 64 to 2048 samples and a rate of 8000 to 384000 Hz, limits included. The
    // signal's length is cut off, not rounded: 600 samples at 48 kHz give 551.25 and so 551, and
    // 2048 at 8 kHz give 11289. The upper limit is on the file, as 4096 samples after conversion
    // are accepted. 64 samples at 384 kHz pass both limits but leave about 7.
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
        // Refused files are included here: their signal has to be empty.
        EXPECT_EQ ((int) r.signal.size(), c.signalLength) << c.rate << " Hz, " << c.length;
        EXPECT_EQ (r.ok(), r.message.isEmpty()) << "a refusal says why";
        EXPECT_TRUE (tableIsFinite (r));
    }
}

// Whatever the length and rate, the table holds -1..1; the signal shown on
// the strip keeps the file's own values.
TEST (UserWaveformReader, TableIsClampedOnEveryPath)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    // Sample 5 is far above the range, 6 is -2, each multiple of 7 is far below, and the rest are
    // 0.25. Extreme neighbours make an interpolation between them overshoot as well.
    auto loud = [] (int i, int) { return i == 5 ? 1.0e30f : (i == 6 ? -2.0f : (i % 7 == 0 ? -1.0e30f : 0.25f)); };

    struct Case
    {
        double rate;
        int length;
    };
    // One case for each way to the table: copied as it is, stretched from a shorter cycle, and
    // converted up and down in rate.
    for (const auto& c : { Case { 44100.0, 2048 }, Case { 44100.0, 1024 }, Case { 22050.0, 2048 }, Case { 48000.0, 2048 } })
    {
        const auto r = reader.read (maker.write ("loud.wav", c.rate, c.length, 1, loud, 32));
        ASSERT_TRUE (r.ok()) << r.message;
        ASSERT_TRUE (tableIsFinite (r)) << c.rate << " Hz, " << c.length;
        for (double v : r.table)
            ASSERT_LE (std::abs (v), 1.0) << c.rate << " Hz, " << c.length;
        // At the other rates the signal is a converted one, so its sample 5 is not the file's.
        if (c.rate == UserWaveformReader::targetRate)
        {
            EXPECT_EQ (r.signal[5], 1.0e30f) << "the signal itself is not clamped";
        }
    }

    // At full length table values and file samples line up one to one, so single values can be
    // named: 100 is no multiple of 7 and must come through as 0.25.
    const auto full = reader.read (maker.write ("full.wav", 44100.0, 2048, 1, loud, 32));
    EXPECT_DOUBLE_EQ (full.table[5], 1.0);
    EXPECT_DOUBLE_EQ (full.table[6], -1.0);
    EXPECT_DOUBLE_EQ (full.table[7], -1.0);
    EXPECT_DOUBLE_EQ (full.table[100], 0.25) << "values within range are copied as they are";
}

TEST (UserWaveformReader, NonFiniteSamplesBecomeSilence)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    // NaN, infinity and a normal value take turns, so each good sample has bad neighbours.
    auto broken = [] (int i, int) { return i % 3 == 0 ? std::nanf ("") : (i % 3 == 1 ? INFINITY : 0.5f); };
    // 2048 samples are copied into the table while 500 have to be interpolated, where one NaN left
    // in the signal would spread to the values around it.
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
    // Opposite constants tell the outcomes apart: the first channel gives 0.5, the second -0.5 and
    // a mix of both 0.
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

    // The copy has the bytes of a file that loads, so its refusal comes from the name alone.
    const auto plain = maker.write ("f.wav", 44100.0, 256);
    const auto renamed = maker.folder.getChildFile ("noext");
    ASSERT_TRUE (plain.copyFileTo (renamed));
    EXPECT_EQ (reader.read (renamed).status, Status::wrongExtension);
    // The missing file has a good extension and fails later, when it is to be read. The folder
    // fails on its name.
    EXPECT_EQ (reader.read (maker.folder.getChildFile ("missing.wav")).status, Status::unreadable);
    EXPECT_EQ (reader.read (maker.folder).status, Status::wrongExtension);
}

TEST (UserWaveformReader, CollectsAudioFilesSortedWithoutCase)
{
    WaveFileMaker maker;
    // Written out of order, so the sorted result does not simply repeat the order of creation. The
    // hidden file and the one without an audio extension must be left out.
    for (const char* name : { "b.WAV", "A.wav", "c.aif", ".hidden.wav", "notes.txt" })
        maker.write (name, 44100.0, 128);
    // A folder with an audio extension must not be listed as a file.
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
    // Two channels of 24 bits give frames of 6 bytes, so most cuts fall inside a frame.
    const auto valid = maker.write ("valid.wav", 44100.0, 2048, 2, {}, 24);
    juce::MemoryBlock original;
    ASSERT_TRUE (valid.loadFileAsData (original));
    const auto target = maker.folder.getChildFile ("fuzz.wav");

    // The rules that hold for any content: a finite table and a signal of bounded length. The
    // longest legal signal is 11289 samples, 2048 at 8 kHz, so 12000 leaves some room. The result
    // is returned for callers that expect more.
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
    // Steps by 97, which shares no factor with the frame size, so that the cuts fall at changing
    // places within a frame.
    for (size_t cut = 0; cut < original.getSize(); cut += 97)
    {
        juce::MemoryBlock part (original.getData(), cut);
        const auto r = check (part, "cut at " + juce::String (cut));
        // The samples take 2048 * 2 * 3 = 12288 bytes and the smallest header 44: 12 for the form,
        // 24 for the format chunk and 8 for the data header. Below 12332 bytes something must be
        // missing. From there on the real header may be longer, so nothing is asserted about
        // acceptance.
        if (cut < payload + 44)
        {
            EXPECT_FALSE (r.ok()) << cut;
        }
    }

    // Header fields that lie.
    const auto fmt = findChunk (original, "fmt ");
    const auto data = findChunk (original, "data");
    // A chunk that was not found is -1, and the patches below would then land on unrelated bytes.
    ASSERT_GT (fmt, 0);
    ASSERT_GT (data, 0);
    // The offset counts from the start of the file and the value is stored low byte first.
    // acceptable means that the file may be read, not that it must be.
    struct Patch
    {
        juce::int64 offset;
        juce::uint32 value;
        int bytes;
        bool acceptable;
    };
    // Offsets add to the chunk's id: the size field is at +4, and in the format chunk the channel
    // count is at +10, the rate at +12 and the bit depth at +22.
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
        // Starts from the intact file each time, so a refusal is due to this patch alone.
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
    // Alternates plain noise, which mostly fails at the first header, with noise behind a real
    // header, which gets as far as the samples. The size can be anything from 0 to 5999 bytes, so
    // empty and very short files occur too.
    for (int n = 0; n < 300; ++n)
    {
        juce::MemoryBlock noise ((size_t) random.nextInt (6000));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        // Copies the original up to the end of the data chunk's header, or less if the noise block
        // is shorter than that.
        if (n % 2 == 1)
            noise.copyFrom (original.getData(), 0, juce::jmin ((size_t) data + 8, noise.getSize()));
        check (noise, "random " + juce::String (n));
    }

    // Random bytes flipped inside a valid file.
    for (int n = 0; n < 300; ++n)
    {
        auto copy = original;
        // Picks the bytes from the headers, before the first sample, because changed samples would
        // still make a valid file.
        for (int k = 0; k < 4; ++k)
            copy[(size_t) random.nextInt ((int) juce::jmin ((size_t) data + 8, copy.getSize()))] = (char) random.nextInt (256);
        check (copy, "flipped " + juce::String (n));
    }
}

// Metadata that would make the framework's reader recurse without bound or
// allocate what a header declares, and files beyond the size cap, are
// refused before the framework sees them, with the reader's usual message.
TEST (UserWaveformReader, HostileChunksAreRefused)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    // Both base files load without the added chunk, so what is appended is the reason for the
    // refusal.
    const auto wav = fileBytes (maker.write ("base.wav", 44100.0, 2048));
    const auto aiff = fileBytes (maker.write ("base.aif", 44100.0, 2048));
    const juce::MemoryBlock few (16, true);

    struct Case
    {
        const char* what;
        const char* name;
        juce::MemoryBlock bytes;
    };
    // Most cases declare more than they hold: the cue chunk claims 65536 bytes and has 16. The
    // nested lists, the XML chunks and the 9 MB chunk have true sizes and must fail on their depth
    // or their length instead. The file's extension goes with the format of its bytes, as a
    // mismatch could cause a refusal of its own.
    const Case cases[] = {
        { "LIST nested 200000 deep", "list.wav", appended (wav, nestedLists (200000)) },
        { "smpl declaring 0x7ffffff0 bytes", "smpl.wav", appended (wav, chunk ("smpl", 0x7ffffff0u, juce::MemoryBlock (36, true))) },
        { "bext beyond the file", "bext.wav", appended (wav, chunk ("bext", 0xfffffff0u, few)) },
        { "cue beyond the file", "cue.wav", appended (wav, chunk ("cue ", 0x10000u, few)) },
        { "LIST beyond the file", "listlong.wav", appended (wav, chunk ("LIST", 0x7ffffff0u, text ("INFOINAM"))) },
        { "unknown chunk beyond the file", "junk.bwf", appended (wav, chunk ("JUNK", 0x1000u, few)) },
        { "AIFF INST declaring 0x7ffffff0 bytes", "inst.aif", appended (aiff, chunk ("INST", 0x7ffffff0u, few, true), true) },
        { "AIFF cate beyond the file", "cate.aiff", appended (aiff, chunk ("cate", 0x7ffffff0u, few, true), true) },
        { "over the size cap", "big.wav", appended (wav, chunk ("JUNK", juce::MemoryBlock (9 * 1024 * 1024, true))) },
        { "axml nested 200000 deep", "axml.wav", appended (wav, chunk ("axml", repeated ("<a>", 200000))) },
        { "iXML nested 200000 deep", "ixml.wav", appended (wav, chunk ("iXML", repeated ("<BWFXML>", 200000))) },
    };

    for (const auto& c : cases)
    {
        const auto file = maker.folder.getChildFile (c.name);
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        const auto r = reader.read (file);
        // The exact status matters: any other would mean that the file got past the screening and
        // failed on something else.
        EXPECT_EQ (r.status, Status::unreadable) << c.what;
        EXPECT_EQ (r.message, "Cannot read this file") << c.what;
        EXPECT_TRUE (r.signal.empty()) << c.what;
    }
}

#if ! JUCE_WINDOWS
// Both files end in .wav, so they pass the check on the name and the refusal has to come from what
// kind of file they are. A reader that blocks would hang the test here, not fail it.
TEST (UserWaveformReader, NonRegularFilesAreRefusedWithoutBlocking)
{
    WaveFileMaker maker;
    UserWaveformReader reader;

    // Nothing ever writes to the FIFO: opening it for a blocking read would
    // wait forever.
    const auto fifo = maker.folder.getChildFile ("fifo.wav");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto device = maker.folder.getChildFile ("zero.wav");
    // The device delivers zeros without end, so reading until the end of the file would never
    // finish.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, false));

    for (const auto& file : { fifo, device })
    {
        const auto r = reader.read (file);
        EXPECT_EQ (r.status, Status::unreadable) << file.getFileName();
        EXPECT_EQ (r.message, "Cannot read this file") << file.getFileName();
    }
}
#endif

// Screened files read as the framework reads them directly, metadata or not.
TEST (UserWaveformReader, ValidFilesReadAsTheFrameworkReadsThem)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    // The second channel runs at twice the frequency of the first, so a mix-up of channels changes
    // the samples.
    auto shape = [] (int i, int c) { return (float) std::sin (0.01 * i * (c + 1)) * 0.9f; };

    // Each group of keys makes the framework's writer add a chunk: bext, smpl, cue, LIST, axml and
    // iXML. They are looked up in the written file further down.
    juce::StringPairArray metadata;
    metadata.set (juce::WavAudioFormat::bwavDescription, "a cycle");
    metadata.set (juce::WavAudioFormat::bwavOriginator, "test");
    metadata.set ("NumSampleLoops", "1");
    metadata.set ("Loop0Start", "0");
    metadata.set ("Loop0End", "2047");
    metadata.set ("NumCuePoints", "1");
    metadata.set ("Cue0Identifier", "1");
    metadata.set ("Cue0Offset", "100");
    metadata.set ("NumCueLabels", "1");
    metadata.set ("CueLabel0Identifier", "1");
    metadata.set ("CueLabel0Text", "start");
    metadata.set (juce::WavAudioFormat::riffInfoTitle, "title");
    metadata.set (juce::WavAudioFormat::internationalStandardRecordingCode, "AA6Q72000047");
    metadata.set (juce::WavAudioFormat::aswgContentType, "sfx");

    auto writeWithMetadata = [&] (const juce::String& name, int bits)
    {
        const auto file = maker.folder.getChildFile (name);
        juce::AudioBuffer<float> buffer (2, 2048);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 2048; ++i)
                buffer.setSample (c, i, shape (i, c));
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        // The writer takes over the stream only when it could be created. The stream is therefore
        // released after the null check; until then the unique_ptr still owns it and deletes it on
        // failure. The file is complete once the writer is destroyed at the end of the lambda.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (stream.get(), 44100.0, 2, bits, metadata, 0));
        EXPECT_NE (writer, nullptr);
        if (writer != nullptr)
        {
            stream.release();
            writer->writeFromAudioSampleBuffer (buffer, 0, 2048);
        }
        return file;
    };

    // The same samples as a hand-made RF64 file: sizes in the ds64 chunk,
    // 0xffffffff in the RIFF and data size fields.
    auto writeRf64 = [&] (const juce::String& name)
    {
        const auto riff = fileBytes (maker.write ("plain.wav", 44100.0, 2048, 1, shape, 16));
        const auto* bytes = static_cast<const char*> (riff.getData());
        const auto fmt = findChunk (riff, "fmt ");
        const auto data = findChunk (riff, "data");
        // Takes everything behind the data header as samples, which relies on data being the last
        // chunk of the plain file. 2048 mono samples of 16 bits make 4096 bytes.
        const auto dataSize = (juce::uint32) (riff.getSize() - (size_t) data - 8);

        // The ds64 content holds 64-bit values: the form size at 0, the data size at 8 and the
        // sample count at 16. put32 fills the low halves and the zeroed block supplies the high
        // ones. Two bytes per sample turn the data size into the count.
        juce::MemoryBlock ds64 (28, true);
        put32 (ds64, 8, dataSize, false);
        put32 (ds64, 16, dataSize / 2, false);
        juce::MemoryBlock rf64 ("RF64\xff\xff\xff\xffWAVE", 12);
        // 36 bytes are the chunk's header of 8 and its content of 28.
        rf64.append (chunk ("ds64", ds64).getData(), 36);
        rf64.append (bytes + fmt, 8 + juce::ByteOrder::littleEndianInt (bytes + fmt + 4));
        rf64.append (chunk ("data", 0xffffffffu, juce::MemoryBlock (bytes + data + 8, dataSize)).getData(), dataSize + 8);
        // The form size is known only when all chunks are in place, so it is written into ds64 now
        // and its 8 bytes are copied over the zeros at 20, behind the 12-byte form header and the
        // 8-byte chunk header.
        put32 (ds64, 0, (juce::uint32) (rf64.getSize() - 8), false);
        rf64.copyFrom (ds64.getData(), 20, 8);

        const auto file = maker.folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (rf64.getData(), rf64.getSize()));
        return file;
    };

    // Odd-sized chunks, their pad bytes and metadata after the samples.
    auto withTrailer = [&] (const juce::String& name, const char* id, bool bigEndian)
    {
        // 333 samples of 8 bits in one channel give a data chunk of odd size, so a pad byte has to
        // be stepped over before the first trailer.
        const auto file = maker.write (name, 44100.0, 333, 1, shape, 8);
        const auto trailer = chunk (id, juce::MemoryBlock ("INFOINAM\x05\0\0\0title", 17), bigEndian);
        // Appended twice: the trailer's content is 17 bytes, so the second is found at the right
        // place only if the pad byte of the first is skipped as well.
        const auto bytes = appended (appended (fileBytes (file), trailer, bigEndian), trailer, bigEndian);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    };

    // Covers both formats, one and two channels, integer and float samples, odd sizes, metadata
    // and RF64. rate.wav is the one file that needs a rate conversion.
    const juce::File files[] = {
        maker.write ("mono16.wav", 44100.0, 2048, 1, shape, 16),
        maker.write ("stereo24.wav", 44100.0, 1000, 2, shape, 24),
        maker.write ("float.wav", 44100.0, 2048, 1, shape, 32),
        withTrailer ("odd8.wav", "LIST", false),
        withTrailer ("odd8.aif", "ANNO", true),
        maker.write ("rate.wav", 48000.0, 2048, 1, shape, 16),
        maker.write ("mono16.aif", 44100.0, 2048, 1, shape, 16),
        maker.write ("stereo24.aiff", 44100.0, 777, 2, shape, 24),
        writeWithMetadata ("meta16.wav", 16),
        writeWithMetadata ("meta24.bwf", 24),
        writeRf64 ("rf64.wav"),
    };

    for (const auto& file : files)
    {
        const auto expected = frameworkSamples (file);
        ASSERT_FALSE (expected.empty()) << file.getFileName();
        const auto r = reader.read (file);
        ASSERT_TRUE (r.ok()) << file.getFileName() << ": " << r.message;
        EXPECT_EQ (r.fileLength, (int) expected.size()) << file.getFileName();
        // Without a conversion the samples must be equal to the framework's. After one only the
        // length can be derived from them: 2048 samples at 48 kHz give 1881.6, cut off to 1881.
        if (r.sampleRate == UserWaveformReader::targetRate)
        {
            EXPECT_EQ (r.signal, expected) << file.getFileName();
        }
        else
        {
            EXPECT_EQ ((int) r.signal.size(), (int) (expected.size() * UserWaveformReader::targetRate / r.sampleRate)) << file.getFileName();
        }
    }

    // Metadata does not change what is read.
    const auto written = fileBytes (maker.folder.getChildFile ("meta24.bwf"));
    // Makes sure that the writer really stored the chunks; otherwise the comparison below would
    // set two plain files against each other.
    for (const char* id : { "bext", "smpl", "cue ", "LIST", "iXML", "axml" })
        ASSERT_GT (findChunk (written, id), 0) << id;
    // The same samples, channels and bit depth without metadata, so that any difference in signal
    // or table would come from the chunks.
    const auto plain = reader.read (maker.write ("plain24.wav", 44100.0, 2048, 2, shape, 24));
    const auto withMetadata = reader.read (maker.folder.getChildFile ("meta24.bwf"));
    ASSERT_TRUE (plain.ok() && withMetadata.ok());
    EXPECT_EQ (plain.signal, withMetadata.signal);
    EXPECT_EQ (plain.table, withMetadata.table);
}

TEST (UserWaveformReader, AiffWithAbsurdRateIsRefused)
{
    WaveFileMaker maker;
    UserWaveformReader reader;
    const auto file = maker.write ("r.aif", 44100.0, 512);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto comm = findChunk (bytes, "COMM");
    // The bytes are patched relative to this offset, so a chunk that was not found has to end the
    // test here.
    ASSERT_GT (comm, 0);

    // The 80-bit rate: an exponent of all ones is infinity or NaN, a huge
    // exponent an absurd rate.
    for (juce::uint8 exponentHigh : { (juce::uint8) 0x7f, (juce::uint8) 0x40, (juce::uint8) 0x00 })
    {
        auto copy = bytes;
        // The rate starts 16 bytes after the id: 8 for the chunk's header, then 2 for channels, 4
        // for frames and 2 for bits. Its first two bytes are the sign and the exponent, which is
        // offset by 16383. 0x40ff is 16639 and gives a rate near 2 to the power of 256, while
        // 0x00ff gives one so small that it is practically 0.
        copy[(size_t) comm + 16] = (char) exponentHigh;
        copy[(size_t) comm + 17] = (char) 0xff;
        ASSERT_TRUE (file.replaceWithData (copy.getData(), copy.getSize()));
        const auto r = reader.read (file);
        EXPECT_FALSE (r.ok()) << (int) exponentHigh;
    }
}
} // namespace
