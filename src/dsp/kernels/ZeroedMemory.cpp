/*
 * Obtains zero-filled memory from a private anonymous mapping or from calloc, and records which
 * one so that the release uses the matching call. Every allocation goes through the byte version,
 * which first frees the old memory, so pointers handed out earlier are dead after it. The block
 * version also builds a list of channel pointers into the samples; object and list have to outlive
 * the returned block, which only refers to them.
 */
#include "dsp/kernels/ZeroedMemory.h"

#include <cstdlib>
#include <new>
#include <utility>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <sys/mman.h>
 #define TORVIN_ZEROED_MEMORY_MAPS 1
#else
 #define TORVIN_ZEROED_MEMORY_MAPS 0
#endif

namespace vxdsp
{
namespace
{
// Below a page the allocator's own zeroed memory is used.
constexpr size_t mappedMinimum = 4096;
} // namespace

ZeroedMemory::~ZeroedMemory()
{
    free();
}

// The moved channel pointers stay valid, since the samples keep their address and only the owner
// changes.
ZeroedMemory::ZeroedMemory (ZeroedMemory&& other) noexcept
    : data (std::exchange (other.data, nullptr)),
      size (std::exchange (other.size, 0)),
      mapped (std::exchange (other.mapped, false)),
      channelList (std::move (other.channelList))
{
}

ZeroedMemory& ZeroedMemory::operator= (ZeroedMemory&& other) noexcept
{
    // Without this test a self-move would free the memory it is about to take.
    if (this != &other)
    {
        free();
        data = std::exchange (other.data, nullptr);
        size = std::exchange (other.size, 0);
        mapped = std::exchange (other.mapped, false);
        channelList = std::move (other.channelList);
    }
    return *this;
}

void ZeroedMemory::allocate (size_t bytes, bool mapAnySize)
{
    // Freeing first means that a throw below leaves the object empty.
    free();

    if (bytes == 0)
        return;

   #if TORVIN_ZEROED_MEMORY_MAPS
    if (bytes >= mappedMinimum || mapAnySize)
    {
        // Anonymous pages read as zero and need no fill; if the mapping fails, calloc is tried
        // instead.
        void* p = ::mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED)
        {
            data = static_cast<char*> (p);
            size = bytes;
            mapped = true;
            return;
        }
    }
   #endif

    data = static_cast<char*> (std::calloc (bytes, 1));
    if (data == nullptr)
        throw std::bad_alloc();
    size = bytes;
    mapped = false;
}

void ZeroedMemory::free() noexcept
{
    if (data != nullptr)
    {
       #if TORVIN_ZEROED_MEMORY_MAPS
        if (mapped)
            ::munmap (data, size);
        else
       #endif
            std::free (data);
    }

    // Cleared fields make a repeated call harmless.
    data = nullptr;
    size = 0;
    mapped = false;
    channelList.free();
}

float* ZeroedMemory::allocateFloats (size_t count)
{
    allocate (sizeof (float) * count);
    return reinterpret_cast<float*> (data);
}

juce::dsp::AudioBlock<float> ZeroedMemory::allocateBlock (size_t numChannels, size_t numSamples, bool mapAnySize)
{
    // The framework's alignment for the channels of a block of floats; the
    // mapped memory starts on a page.
   #if JUCE_USE_SIMD
    constexpr size_t alignment = sizeof (juce::dsp::SIMDRegister<float>);
   #else
    constexpr size_t alignment = sizeof (float);
   #endif

    // The spare bytes leave room to move the first channel up to an aligned address: with an
    // alignment of 16, 2 channels of 64 samples take 15 + 512 = 527 bytes.
    allocate (alignment - 1 + sizeof (float) * numSamples * numChannels, mapAnySize);
    channelList.malloc (juce::jmax ((size_t) 1, numChannels));

    auto* first = juce::snapPointerToAlignment (reinterpret_cast<float*> (data), alignment);

    for (size_t ch = 0; ch < numChannels; ++ch)
        channelList[ch] = first + ch * numSamples;

    return juce::dsp::AudioBlock<float> (channelList.get(), numChannels, numSamples);
}
} // namespace vxdsp
