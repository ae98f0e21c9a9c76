#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/smoothing/DelayTimeSmoother.h"
#include "dsp/kernels/ToneFilter.h"
#include "dsp/kernels/ZeroedMemory.h"
#include "engine/fx/models/FxDelayFamilyData.h"

#include <cmath>

class FxDelayData;
namespace vxdsp { struct ModulatableParam; }

// The stereo feedback delay of the rack (type 10): free or tempo-synced time
// with an L/R ratio, cross feedback or ping-pong, a saturating feedback path
// through a high-pass and a low-pass, and a dry/wet mix. Its block skeleton
// (time evaluation, line read, feedback and write path) serves the other
// rack delays, which override the time smoothing and the time block.
class VxRackFx_DelayEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_DelayEngine (FxDelayData* model);
    ~VxRackFx_DelayEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    float getTimeLeft() const noexcept { return timeLeft; }
    float getTimeRight() const noexcept { return timeRight; }
    bool hasStereoTime() const noexcept { return stereoTime; }
    int getLineLength() const noexcept { return lineLength; }
    float getCutoff (int section) const noexcept { return toneFilter.cutoff[section & 1]; }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }
    float getInputDuckTarget() const noexcept { return inputDuck.getTargetValue(); }
    float getFeedbackTarget() const noexcept { return feedbackRamp.getTargetValue(); }

protected:
    VxRackFx_DelayEngine (FxDelayFamilyData& model, vxdsp::ModulatableParam* groups, double lineSeconds);

    // The time smoother: set up in prepare, and started at the current times
    // after a reset.
    virtual void prepareTimeSmoother (double sampleRate);
    virtual void presetTimeSmoother();
    // Block-rate parameters of a derived delay, evaluated after the cross feedback.
    virtual void updateExtraParameters() {}
    // Fills the two channels of scratch2 with each sample's delay time in seconds.
    virtual void buildTimeBlock (int numSamples);

    // The unsmoothed times, with the squared per-sample time modulation.
    void fillTimeBlock (int numSamples);

    // The block-rate modulation amount of group (0 when not modulated).
    float groupModulation (int group, int curve) const noexcept;

    void updateTimeParameters();
    void updateBlockParameters();

    // The core: replaces every sample of the block (0.5 x input) by the
    // channel's delayed signal.
    virtual void processDelayLine (const juce::dsp::AudioBlock<float>& block);
    // Runs on the wet block (after the core, scaled back by 2) before the mix.
    virtual void processWet (const juce::dsp::AudioBlock<float>&) {}
    // Feedback gain at full feedback, before the saturation.
    virtual float feedbackScale() const noexcept { return 1.05f; }

    // Per-block gains of the core's loop.
    struct LoopGains
    {
        float feedback = 0.0f, cross = 0.0f, crossFeedback = 0.0f, duck = 1.0f;
    };

    // Steps the feedback ramp, builds the time block and steps the
    // cross-feedback and duck ramps.
    LoopGains beginDelayLoop (int numSamples);

    // The model's ping-pong switch (the model is only declared here).
    bool isPingPong() const noexcept;

    // The per-sample loop: read (ch, i, t) gives channel ch's delayed sample at
    // time t seconds; inputs feed the lines; the block receives the delayed
    // signal. At most two channels.
    template <typename Reader>
    void runDelayLoop (const juce::dsp::AudioBlock<float>& block, const float* const (&inputs)[2],
                       const LoopGains& gains, Reader&& read)
    {
        const int numSamples = (int) block.getNumSamples();
        const int numChannels = (int) juce::jmin ((size_t) 2, block.getNumChannels());
        if (numChannels == 0)
            return;

        const float d = gains.feedback, e = gains.cross, q = gains.crossFeedback, k = gains.duck;
        const bool pingPong = isPingPong() && numChannels == 2;
        const float* times[2] { scratch2.getChannelPointer (0), scratch2.getChannelPointer (stereoTime ? 1 : 0) };
        const float* in[2] { inputs[0], inputs[numChannels - 1] };
        float* out[2] { block.getChannelPointer (0), block.getChannelPointer ((size_t) (numChannels - 1)) };

        for (int i = 0; i < numSamples; ++i)
        {
            float y[2] {};
            for (int ch = 0; ch < numChannels; ++ch)
                y[ch] = read (ch, i, times[ch][i]);

            float w[2];
            if (pingPong)
            {
                w[0] = k * (0.707f * (in[0][i] + in[1][i]) + std::tanh (d * y[1]));
                w[1] = k * std::tanh (e * y[0]);
            }
            else if (numChannels == 2)
            {
                w[0] = k * (in[0][i] + std::tanh (d * ((1.0f - q) * y[0] + q * y[1])));
                w[1] = k * (in[1][i] + std::tanh (d * ((1.0f - q) * y[1] + q * y[0])));
            }
            else
            {
                w[0] = k * (in[0][i] + std::tanh (d * y[0]));
            }

            for (int ch = 0; ch < numChannels; ++ch)
            {
                *writePosition[ch] = toneFilter.processSample (ch, w[ch]);
                if (++writePosition[ch] >= lineEnd[ch])
                    writePosition[ch] = lineStart[ch];
                out[ch][i] = y[ch];
            }
        }

        toneFilter.flushStates();
    }

    // First-order all-pass read of a line: y = eta x line[D ago] + line[D + 1
    // ago] - eta x state, eta = 1 - fraction; the caller caches D and the
    // fraction per time.
    float readLine (int ch, int delay, float fraction, float& state) const noexcept
    {
        const int n = lineLength;
        const auto write = (int) (writePosition[ch] - lineStart[ch]);
        int A = write - delay;
        if (A < 0)
            A += n;
        int B = A - 1;
        if (B < 0)
            B += n;

        const float eta = 1.0f - fraction;
        const float* ring = lineStart[ch];
        const float y = eta * ring[A] + ring[B] - eta * state;
        state = y;
        return y;
    }

    // Integer delay (1 .. n - 2) and fraction of a time in seconds.
    void delayOfTime (float t, int& delay, float& fraction) const noexcept;

    // The delay's own read of channel ch at time t, recomputing the integer
    // delay and fraction only when the time changed.
    float readPlain (int ch, float t) noexcept
    {
        if (t != cachedTime[ch])
        {
            delayOfTime (t, delaySamples[ch], delayFraction[ch]);
            cachedTime[ch] = t;
        }
        return readLine (ch, delaySamples[ch], delayFraction[ch], readState[ch]);
    }

    // Read states under -120 dBFS are dropped after each block: at a whole
    // number of samples the all-pass read does not decay by itself.
    static void flushState (float& s) noexcept
    {
        if (! (std::abs (s) > 1.0e-6f) || ! std::isfinite (s))
            s = 0.0f;
    }

    FxDelayFamilyData& model;
    vxdsp::ModulatableParam* groups;
    const double lineSeconds;

    int delaySamples[2] {};
    float delayFraction[2] {};
    float readState[2] {};
    float cachedTime[2] {};
    float timeLeft = 0.0f;
    float timeRight = 0.0f;
    bool stereoTime = false;
    int lineLength = 0;
    vxdsp::ZeroedMemory lineStorage;
    juce::dsp::AudioBlock<float> line;
    float* lineStart[2] {};
    float* lineEnd[2] {};
    float* writePosition[2] {};

    LinearRamp feedbackRamp, crossFeedbackRamp, inputDuck, highPassRamp, lowPassRamp, dryGain, wetGain;
    vxdsp::ToneFilter toneFilter;
    float lowPassMin = 200.0f, lowPassMax = 16000.0f;
    float highPassMin = 20.0f, highPassMax = 1500.0f;
    vxdsp::DelayTimeSmoother timeSmoother;

private:
    JUCE_DECLARE_NON_COPYABLE (VxRackFx_DelayEngine)
};
