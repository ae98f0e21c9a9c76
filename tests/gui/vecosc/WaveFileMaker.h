/*
 * Creates a scratch folder and fills it with synthesised audio files of one wave cycle or a
 * caller's shape. The constructor makes the folder and the destructor deletes it with its
 * contents, so the returned files exist just as long as the maker.
 */
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>

namespace torvin_test
{
// Writes small audio files for the wave loader's tests.
struct WaveFileMaker
{
    // Supplies the unique path; declared before folder, which is initialised from it.
    juce::TemporaryFile folderHolder;
    juce::File folder;

    WaveFileMaker() : folder (folderHolder.getFile())
    {
        folder.createDirectory();
    }

    ~WaveFileMaker() { folder.deleteRecursively(); }

    // A file of `length` frames; sample i of channel c is shape (i, c).
    juce::File write (const juce::String& name, double rate, int length, int channels = 1,
                      std::function<float (int, int)> shape = {}, int bits = 16)
    {
        const auto file = folder.getChildFile (name);
        // FileOutputStream appends to an existing file, so an older one of that name has to go
        // first.
        file.deleteFile();
        juce::AudioBuffer<float> buffer (channels, length);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, shape ? shape (i, c) : sine (i, length));

        std::unique_ptr<juce::AudioFormat> format;
        if (name.endsWithIgnoreCase (".aif") || name.endsWithIgnoreCase (".aiff"))
            format = std::make_unique<juce::AiffAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (stream.get(), rate, (unsigned int) channels, bits, {}, 0));
        if (writer == nullptr)
            return {};
        // A created writer owns the stream, so the unique_ptr must let go; after a null result it
        // still owns and frees it.
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
        return file;
    }

    static float sine (int i, int length)
    {
        return (float) (0.8 * std::sin (juce::MathConstants<double>::twoPi * i / length));
    }

    static float square (int i, int length)
    {
        return i < length / 2 ? 0.8f : -0.8f;
    }
};
} // namespace torvin_test
