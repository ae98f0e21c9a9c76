#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cstddef>

namespace vxdsp
{

// Zero-filled memory for buffers that many patches never write (delay lines,
// user wavetable levels, the work buffers of oscillator modes not in use):
// blocks of a page or more come straight from the system, which maps in only
// the pages that come to be written, so an unused buffer costs no resident
// memory however often it is allocated again.
class ZeroedMemory
{
public:
    ZeroedMemory() = default;
    ~ZeroedMemory();
    ZeroedMemory (ZeroedMemory&& other) noexcept;
    ZeroedMemory& operator= (ZeroedMemory&& other) noexcept;

    // Replaces the memory by `bytes` zero bytes (not on the audio thread).
    // With mapAnySize a block below a page is mapped too: a page of address
    // space, nothing resident until written (for the small work buffers of
    // units most patches never run).
    void allocate (size_t bytes, bool mapAnySize = false);
    void free() noexcept;

    char* get() const noexcept { return data; }
    size_t getSize() const noexcept { return size; }

    // Replaces the memory by `count` zeroed floats.
    float* allocateFloats (size_t count);

    // Replaces the memory by a zeroed block of floats, its channels one after
    // the other as in the framework's AudioBlock (HeapBlock&, ...); the list
    // of channel pointers lives apart, so that it maps in no sample page.
    juce::dsp::AudioBlock<float> allocateBlock (size_t numChannels, size_t numSamples, bool mapAnySize = false);

private:
    char* data = nullptr;
    size_t size = 0;
    bool mapped = false;
    juce::HeapBlock<float*> channelList;

    JUCE_DECLARE_NON_COPYABLE (ZeroedMemory)
};
} // namespace vxdsp
