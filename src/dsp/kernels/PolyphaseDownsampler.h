#pragma once

#include "dsp/kernels/ZeroedMemory.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace vxdsp
{

// The downward half of the framework's polyphase-IIR oversampler (its
// lower-quality design, integer latency off), for one channel: an engine that
// renders straight into the high-rate buffer skips the upward filters, whose
// output it would overwrite. Same filters, same order of operations, so the
// same samples as juce::dsp::Oversampling::processSamplesDown.
class PolyphaseDownsampler
{
public:
    static constexpr int maxStages = 4;

    // 2^numStages times oversampling (1..4) for blocks of up to maxBlockSize
    // samples at the low rate. Allocates; clears the filters.
    void prepare (int numStages, int maxBlockSize);

    void reset() noexcept;

    int getFactor() const noexcept { return 1 << numStages; }
    int getMaximumBlockSize() const noexcept { return maxBlock; }

    // The high-rate samples to be filtered down: room for getFactor() x
    // maxBlockSize samples.
    float* getHighRateBuffer() noexcept { return stages.empty() ? nullptr : stages.back().data(); }

    // Filters the first numSamples x getFactor() high-rate samples down into
    // numSamples samples of out (numSamples clamped to the prepared size).
    void process (float* out, int numSamples) noexcept;

    // process() for downsamplers prepared alike, two at a time side by side
    // in the lanes of one register and several such pairs interleaved: the
    // same samples as one process() each. Others (different preparation)
    // run one by one.
    static void processSideBySide (PolyphaseDownsampler* const* downsamplers, float* const* outs, int count,
                                   int numSamples) noexcept;

    // For kernels that run the filters in their own lanes: a one-stage
    // downsampler with two all-passes on each path gives their coefficients
    // and states (direct path first) and the delayed path's last output;
    // false (nothing written) for other designs.
    bool getHalfBandFilters (float* alpha, float* state, float& delay) const noexcept
    {
        if (! isHalfBand())
            return false;
        const auto& stage = stages[0];
        for (size_t k = 0; k < 4; ++k)
        {
            alpha[k] = stage.coefficients[k];
            state[k] = stage.state[k];
        }
        delay = stage.delay;
        return true;
    }

    // Takes back such a kernel's states after a block, snapped to zero as
    // process() leaves them.
    void setHalfBandStates (const float* state, float delay) noexcept
    {
        if (! isHalfBand())
            return;
        auto& stage = stages[0];
        for (size_t k = 0; k < 4; ++k)
        {
            stage.state[k] = state[k];
           #if JUCE_DSP_ENABLE_SNAP_TO_ZERO
            juce::dsp::util::snapToZero (stage.state[k]);
           #endif
        }
        stage.delay = delay;
    }

private:
    struct Stage
    {
        std::vector<float> coefficients;    // direct path, then the delayed path without its delay
        std::vector<float> state;
        ZeroedMemory buffer;                // this stage's input: twice its output rate
        size_t bufferSize = 0;
        float delay = 0.0f;

        float* data() const noexcept { return reinterpret_cast<float*> (buffer.get()); }

        // One channel, one all-pass at a time: for stage designs the lane
        // kernels do not take.
        void processDown (float* out, size_t numSamples) noexcept;
    };

    // Pairs of channels run interleaved in one loop, up to this many.
    static constexpr int maxPairs = 4;

    // One stage of numPairs pairs of channels A and B (b[j] may be null: A
    // alone), the direct and delayed paths of a pair in the lanes of one register.
    static void processStagePairs (Stage* const* a, Stage* const* b, float* const* outA, float* const* outB,
                                   int numPairs, size_t numSamples) noexcept;

    // Both stages of two-stage pairs interleaved sample by sample; false
    // (nothing done) for a design the kernel does not take.
    static bool processTwoStagesPairs (PolyphaseDownsampler* const* a, PolyphaseDownsampler* const* b,
                                       float* const* outA, float* const* outB, int numPairs, size_t numSamples) noexcept;

    bool isHalfBand() const noexcept { return stages.size() == 1 && stages[0].coefficients.size() == 4; }

    std::vector<Stage> stages;
    int numStages = 0;
    int maxBlock = 0;
};
} // namespace vxdsp
