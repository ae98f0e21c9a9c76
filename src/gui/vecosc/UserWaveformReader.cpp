#include "gui/vecosc/UserWaveformReader.h"

#include "gui/vecosc/WaveFileScreen.h"

#include <cmath>

namespace
{
float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

// Resamples `length` input samples by `speed` into `outputs` values; input
// beyond the end reads as silence, so nothing is read past the buffer.
void resample (const float* input, int length, double speed, float* output, int outputs)
{
    juce::LagrangeInterpolator interpolator;
    interpolator.process (speed, input, output, outputs, length, 0);
}
} // namespace

UserWaveformReader::UserWaveformReader()
{
    formatManager.registerBasicFormats();
}

bool UserWaveformReader::hasWaveExtension (const juce::File& file)
{
    return file.hasFileExtension (".wav;.bwf;.aiff;.aif");
}

UserWaveformReader::Result UserWaveformReader::refuse (Status status, const juce::String& message)
{
    Result r;
    r.status = status;
    r.message = message;
    return r;
}

UserWaveformReader::Result UserWaveformReader::read (const juce::File& file)
{
    if (! hasWaveExtension (file))
        return refuse (Status::wrongExtension, "Not a WAV or AIFF file");

    // The framework reads a screened copy in memory, never the file itself.
    juce::MemoryBlock bytes, image;
    auto* format = formatManager.findFormatForFileExtension (file.getFileExtension());
    bool screened = WaveFileScreen::loadRegularFile (file, bytes);
    if (dynamic_cast<juce::WavAudioFormat*> (format) != nullptr)
        screened = screened && WaveFileScreen::extractWav (bytes, image);
    else if (dynamic_cast<juce::AiffAudioFormat*> (format) != nullptr)
        screened = screened && WaveFileScreen::extractAiff (bytes, image);
    else
        screened = false;

    std::unique_ptr<juce::AudioFormatReader> reader;
    if (screened)
        reader.reset (format->createReaderFor (new juce::MemoryInputStream (image, false), true));

    if (reader == nullptr)
        return refuse (Status::unreadable, "Cannot read this file");

    // A header with absurd frame sizes is not a waveform, whatever else it says.
    if (reader->numChannels < 1 || reader->numChannels > maxChannels
        || reader->bitsPerSample < 8 || reader->bitsPerSample > 64)
        return refuse (Status::unreadable, "Unsupported channel count or sample format");

    const double rate = reader->sampleRate;
    if (! std::isfinite (rate) || rate < minSampleRate || rate > maxSampleRate)
        return refuse (Status::badSampleRate, "Unsupported sample rate");

    const juce::int64 length = reader->lengthInSamples;
    if (length < minFileLength || length > maxFileLength)
        return refuse (Status::badLength, "Needs 64 to 2048 samples");

    // The header's length plus the smallest header must fit in the file; a
    // file cut well short is refused rather than padded with silence.
    const juce::int64 bytesPerFrame = (juce::int64) reader->numChannels * (((juce::int64) reader->bitsPerSample + 7) / 8);
    if (length * bytesPerFrame + minHeaderBytes > (juce::int64) bytes.getSize())
        return refuse (Status::truncated, "The file is cut short");

    const int frames = (int) length;
    juce::AudioBuffer<float> firstChannel (1, frames);
    firstChannel.clear();
    if (! reader->read (&firstChannel, 0, frames, 0, true, false))
        return refuse (Status::unreadable, "Cannot read this file");

    Result r;
    r.sampleRate = rate;
    r.fileLength = frames;

    const float* samples = firstChannel.getReadPointer (0);
    if (rate == targetRate)
    {
        r.signal.assign (samples, samples + frames);
    }
    else
    {
        const double ratio = rate / targetRate;
        const int newLength = (int) ((double) frames / ratio);
        if (newLength < minSignalLength)
            return refuse (Status::tooShortAfterResampling, "Too few samples at 44100 Hz");

        r.signal.assign ((size_t) newLength, 0.0f);
        resample (samples, frames, ratio, r.signal.data(), newLength);
    }

    for (auto& s : r.signal)
        s = finiteOrZero (s);

    convertToTable (r.signal.data(), (int) r.signal.size(), r.table.data());
    r.status = Status::loaded;
    return r;
}

void UserWaveformReader::convertToTable (const float* signal, int length, double* table)
{
    std::fill (table, table + tableSize, 0.0);
    if (signal == nullptr || length <= 0)
        return;

    std::array<float, tableSize> stretched {};
    if (length == tableSize)
        std::copy (signal, signal + tableSize, stretched.begin());
    else
        resample (signal, length, (double) length / (double) tableSize, stretched.data(), tableSize);

    for (int i = 0; i < tableSize; ++i)
        table[i] = (double) juce::jlimit (-1.0f, 1.0f, finiteOrZero (stretched[(size_t) i]));
}

juce::Array<juce::File> UserWaveformReader::collectWaveFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (! folder.isDirectory())
        return files;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto& f = entry.getFile();
        if (! entry.isHidden() && hasWaveExtension (f))
            files.add (f);
    }

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().toUpperCase() < b.getFullPathName().toUpperCase(); });
    return files;
}
