#pragma once

#include <juce_core/juce_core.h>

// Keeps the framework's WAV and AIFF readers away from a file's metadata.
// A file is loaded into memory only when it is a regular file of a sane size;
// its chunk headers are then walked in one loop (no recursion) and only the
// chunks that describe and hold the samples are copied into a fresh file
// image, which is what the framework reads. Chunks that overrun the file,
// metadata nested in itself and format chunks too short for their fields
// refuse the whole file. The walk stops where the framework's own walk stops,
// so a valid file reads exactly as it would unscreened.
class WaveFileScreen
{
public:
    // Single-cycle files are far smaller: 2048 frames of 64 channels of
    // 32 bits take 512 KiB.
    static constexpr juce::int64 maxFileBytes = 8 * 1024 * 1024;
    // Deeper XML inside a metadata chunk is not metadata.
    static constexpr int maxXmlDepth = 256;

    // Fills `bytes` with the whole file when it is a regular file (not a
    // folder, FIFO or device) of at most maxFileBytes; never blocks on it.
    static bool loadRegularFile (const juce::File& file, juce::MemoryBlock& bytes);

    // Copy the format and sample chunks of a RIFF/RF64 WAVE or an AIFF/AIFC
    // image into `image`, in their order. False when the structure is
    // malformed.
    static bool extractWav (const juce::MemoryBlock& bytes, juce::MemoryBlock& image);
    static bool extractAiff (const juce::MemoryBlock& bytes, juce::MemoryBlock& image);

private:
    WaveFileScreen() = delete;
};
