#pragma once

#include <cstdint>
#include <vector>

struct VoiceModels;
class FilterData;
class MathData;

namespace vxdsp
{
struct ModulatableParam;
}

// Which of a voice's 16 modulation channels anything reads in a block: the
// slots of every modulatable parameter the voice's engines take, the filter
// cutoffs' slots and envelopes, the math units (while active, with their
// inputs) and the amplitude envelope. Worked out from the models' atomics,
// without a lock; a source counts as read whatever its depth.
class ModChannelReaders
{
public:
    static constexpr uint32_t allChannels = 0xffffu;

    // Collects the parameters of the given models (a model left out reads nothing).
    explicit ModChannelReaders (const VoiceModels& models);

    // Bit c set: channel c is read.
    uint32_t readChannels() const noexcept;

    // Whether both were collected from the same models.
    bool readsSameModelsAs (const ModChannelReaders& other) const noexcept
    {
        return params == other.params && filter == other.filter && math == other.math;
    }

    // The channel bit of a source number as the slot readers take it, 0 for the
    // MIDI sources and "none".
    static uint32_t bitOfSource (int source) noexcept;

private:
    std::vector<const vxdsp::ModulatableParam*> params;
    const FilterData* filter = nullptr;
    const MathData* math = nullptr;
};
