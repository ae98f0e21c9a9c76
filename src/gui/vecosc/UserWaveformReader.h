#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <vector>

// Turns a single-cycle WAV or AIFF file into the 2048-value table of a user
// wavetable. The file is outside input: only its first channel is read, the
// sample rate must be finite and within 8..384 kHz, the length 64..2048
// samples and backed by the file's size, and no buffer is sized from the
// header before those bounds hold. Only a regular file of a sane size is
// read, and the framework's readers see just its format and sample chunks
// (WaveFileScreen). Every refusal comes with a message.
class UserWaveformReader
{
public:
    static constexpr int tableSize = 2048;
    static constexpr int minFileLength = 64;
    static constexpr int maxFileLength = 2048;
    static constexpr double targetRate = 44100.0;
    static constexpr double minSampleRate = 8000.0;
    static constexpr double maxSampleRate = 384000.0;
    // A signal shorter than this after the rate conversion holds too little
    // of a cycle to stretch to a table.
    static constexpr int minSignalLength = 8;
    static constexpr unsigned int maxChannels = 64;
    // The smallest WAV header before the samples.
    static constexpr juce::int64 minHeaderBytes = 44;

    enum class Status
    {
        loaded,
        wrongExtension,
        unreadable,
        badSampleRate,
        badLength,
        truncated,
        tooShortAfterResampling
    };

    struct Result
    {
        Status status = Status::unreadable;
        juce::String message;
        double sampleRate = 0.0;
        int fileLength = 0;
        std::vector<float> signal;                // the first channel's cycle at 44.1 kHz
        std::array<double, tableSize> table {};   // what the oscillator plays

        bool ok() const noexcept { return status == Status::loaded; }
    };

    UserWaveformReader();

    // ".wav", ".bwf", ".aiff" or ".aif", in any letter case.
    static bool hasWaveExtension (const juce::File& file);

    Result read (const juce::File& file);

    // The audio files directly inside a folder (not hidden), sorted by full
    // path without regard to letter case.
    static juce::Array<juce::File> collectWaveFiles (const juce::File& folder);

    // Stretches a signal to the table: a 2048-sample signal is copied as it
    // is, any other length is resampled as one cycle that wraps at its end
    // (value k is the signal at k * length / 2048); either way the values
    // are clamped to -1..1 and non-finite samples become 0.
    static void convertToTable (const float* signal, int length, double* table);

    juce::AudioFormatManager formatManager;

private:
    static Result refuse (Status status, const juce::String& message);

    JUCE_DECLARE_NON_COPYABLE (UserWaveformReader)
};
