#include "gui/vecosc/UserWaveformReader.h"

#include "gui/vecosc/WaveFileScreen.h"

#include <cmath>
#include <limits>

namespace
{
float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

// Reads one cycle of `length` samples at `outputs` evenly spaced points:
// output k is the cycle at input position k * length / outputs, through the
// framework interpolator's five-point Lagrange kernel (nodes -2..2 around the
// sample below the position), with indices taken modulo the length so the
// cycle wraps and starts without delay. Non-finite input reads as 0.
template <typename Output>
void resampleCycle (const float* input, int length, Output* output, int outputs)
{
    for (int k = 0; k < outputs; ++k)
    {
        // Integer position and fraction from the exact product.
        const auto scaled = (juce::int64) k * length;
        const int base = (int) (scaled / outputs);
        const double t = (double) (scaled % outputs) / (double) outputs;

        double sum = 0.0;
        for (int j = -2; j <= 2; ++j)
        {
            double weight = 1.0;
            for (int m = -2; m <= 2; ++m)
                if (m != j)
                    weight *= (t - m) / (double) (j - m);

            const int index = (int) (((juce::int64) base + j) % length + length) % length;
            sum += weight * (double) finiteOrZero (input[index]);
        }
        // Within the float range, so the signal's conversion stays defined.
        constexpr double limit = std::numeric_limits<float>::max();
        output[k] = (Output) juce::jlimit (-limit, limit, sum);
    }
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

        // The whole cycle spread over the new length, so it still wraps.
        r.signal.assign ((size_t) newLength, 0.0f);
        resampleCycle (samples, frames, r.signal.data(), newLength);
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

    if (length == tableSize)
    {
        for (int i = 0; i < tableSize; ++i)
            table[i] = (double) juce::jlimit (-1.0f, 1.0f, finiteOrZero (signal[i]));
        return;
    }

    resampleCycle (signal, length, table, tableSize);
    for (int i = 0; i < tableSize; ++i)
        table[i] = juce::jlimit (-1.0, 1.0, table[i]);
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
