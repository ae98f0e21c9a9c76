/*
 * Evaluates the delay's parameters once per block, runs the halved input through the feedback
 * lines and mixes the result with a dry copy. The control path sets timeLeft, timeRight and the
 * ramp targets; beginDelayLoop then steps the loop's ramps and fills scratch2 with per-sample
 * times, which runDelayLoop reads while it writes the lines. prepare has to come before process,
 * because it allocates the lines. After a reset, needsRefresh makes the next block start at its
 * settled times and cutoffs.
 */
#include "engine/fx/delay/VxRackFx_DelayEngine.h"

#include "dsp/kernels/FxDelayHelpers.h"
#include "engine/fx/models/FxDelayData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>

namespace
{
using Group = FxDelayFamilyData::SharedGroup;

float loadValue (const vxdsp::ModulatableParam& p) noexcept { return p.value.load (std::memory_order_relaxed); }

} // namespace

VxRackFx_DelayEngine::VxRackFx_DelayEngine (FxDelayData* delayModel)
    : VxRackFx_DelayEngine (*delayModel, delayModel->mod.data(), 1.5)
{
}

// The caller chooses the line capacity in seconds. It has to exceed the longest time, since
// delayOfTime holds longer reads at the end of the line.
VxRackFx_DelayEngine::VxRackFx_DelayEngine (FxDelayFamilyData& m, vxdsp::ModulatableParam* g, double seconds)
    : model (m), groups (g), lineSeconds (seconds)
{
    feedbackRamp.setCurrentAndTargetValue (0.5f);
    crossFeedbackRamp.setCurrentAndTargetValue (0.0f);
    inputDuck.setCurrentAndTargetValue (1.0f);
    highPassRamp.setCurrentAndTargetValue (0.0f);
    lowPassRamp.setCurrentAndTargetValue (1.0f);
    dryGain.setCurrentAndTargetValue (0.5f);
    wetGain.setCurrentAndTargetValue (0.5f);
    // Start values that keep the smoother defined until prepareTimeSmoother sets it up for the
    // real rate.
    timeSmoother.sampleRate = 44100.0f;
    timeSmoother.samplePeriod = 1.0f / 44100.0f;
    timeSmoother.frequency = 2.0f;
    timeSmoother.coefficient = 0.0f;
}

VxRackFx_DelayEngine::~VxRackFx_DelayEngine() = default;

void VxRackFx_DelayEngine::prepareTimeSmoother (double sampleRate)
{
    timeSmoother.setup (sampleRate, 1.0f);
}

void VxRackFx_DelayEngine::presetTimeSmoother()
{
    // Both stages start at the target, so the first block after a reset reads at the right
    // distance instead of gliding there.
    delayTimeStage1[0] = delayTimeStage2[0] = timeLeft;
    delayTimeStage1[1] = delayTimeStage2[1] = timeRight;
}

void VxRackFx_DelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    // A zero, negative or non-finite rate falls back to 44100, so no length or coefficient below
    // is derived from it.
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    prepareTimeSmoother (rate);

    toneFilter.setSampleRate (rate);
    toneFilter.updateCoefficient (0);
    toneFilter.updateCoefficient (1);
    // Section 0 is the high-pass and section 1 the low-pass. These cutoffs hold until
    // updateBlockParameters derives new ones from the ramps.
    toneFilter.setCutoff (0, 25.0f);
    toneFilter.setCutoff (1, 12000.0f);

    lineLength = vxdsp::FxDelayHelpers::delayLineLength (lineSeconds, rate);
    float* secondLast[2] {};
    vxdsp::FxDelayHelpers::allocDelayScratch (line, lineStorage, lineStart, lineEnd, secondLast, lineLength);
    writePosition[0] = secondLast[0];
    writePosition[1] = secondLast[1];

    // The duck has its own 1 ms ramp, apart from the shared smoothing time, because it has to
    // react to a time jump.
    inputDuck.reset (rampLength ((double) 0.001f, rate));
    for (auto* ramp : { &feedbackRamp, &crossFeedbackRamp, &dryGain, &wetGain, &highPassRamp, &lowPassRamp })
        ramp->reset (rampLength (smoothingTime, rate));
}

void VxRackFx_DelayEngine::reset()
{
    // Before prepare the block has no channels, and there is nothing to clear.
    if (line.getNumChannels() > 0)
        line.clear();
    readState[0] = readState[1] = 0.0f;
    toneFilter.reset();
    // No delay time equals -1, so the next readPlain recomputes its integer delay and fraction.
    cachedTime[0] = cachedTime[1] = -1.0f;
    needsRefresh = true;
}

float VxRackFx_DelayEngine::groupModulation (int group, int curve) const noexcept
{
    return blockModulation (groups[group], curve);
}

void VxRackFx_DelayEngine::updateTimeParameters()
{
    const auto& lr = groups[Group::LrRatio];
    float r = vxdsp::finiteOr (loadValue (lr), 0.5f);
    // Only an exact 0.5 counts as equal times; runDelayLoop then reads channel 0 of the time block
    // for both sides.
    stereoTime = r != 0.5f;

    const bool lrModulated = lr.modulated.load (std::memory_order_relaxed);
    if (lrModulated)
    {
        r += groupModulation (Group::LrRatio, 4);
        stereoTime = true;
    }

    r = juce::jlimit (0.0000001f, 0.9999999f, vxdsp::finiteOr (r, 0.5f));
    const float ratio = curves->lookup (9, r);

    const float time = vxdsp::finiteOr (loadValue (groups[Group::Time]), 0.5f);
    const int sync = model.syncMode.load (std::memory_order_relaxed);
    float t;

    // Mode 0 is the free time; the synced modes start at 1, so mode 1 becomes index 0.
    if (sync == 0)
        t = vxdsp::FxDelayHelpers::logInterpolate (juce::jlimit (0.0f, 1.0f, time), 0.03f, 1.0f);
    else
        t = vxdsp::FxDelayHelpers::delaySyncTime (sync - 1, time, model.inverseBpm.load (std::memory_order_relaxed));

    // Synced times obey the same limits: a note value lasting 1.5 s is held at 1 s, and a
    // non-finite result becomes 0.03 s.
    t = juce::jlimit (0.03f, 1.0f, vxdsp::finiteOr (t, 0.03f));

    // A new time lowers the line input to 0.7 while the read point moves; beginDelayLoop raises it
    // again. The target test avoids restarting a ramp already on its way to 0.7.
    if (t != timeLeft)
    {
        timeLeft = t;
        if (inputDuck.getTargetValue() != 0.7f)
            inputDuck.setTargetValue (0.7f);
    }

    if (t * ratio != timeRight)
    {
        timeRight = t * ratio;
        // A modulated ratio can move the right time in every block, so it does not trigger the
        // duck, which would otherwise hardly recover.
        if (! lrModulated && inputDuck.getTargetValue() != 0.7f)
            inputDuck.setTargetValue (0.7f);
    }

    // Has to follow the new times, as the smoother starts from them.
    if (needsRefresh)
        presetTimeSmoother();
}

void VxRackFx_DelayEngine::updateBlockParameters()
{
    updateTimeParameters();

    auto target = [this] (int group, float low, float high)
    {
        const float v = loadValue (groups[group]) + groupModulation (group, 0);
        return juce::jlimit (low, high, vxdsp::finiteOr (v, low));
    };

    feedbackRamp.setTargetValue (target (Group::Feedback, 0.00001f, 0.999999f));
    crossFeedbackRamp.setTargetValue (model.crossFeedback.load (std::memory_order_relaxed) ? 1.0f : 0.0f);

    updateExtraParameters();

    highPassRamp.setTargetValue (target (Group::HighPass, 0.00001f, 0.999999f));
    lowPassRamp.setTargetValue (target (Group::LowPass, 0.00001f, 0.999999f));

    // The ramp advances one step per block and the cutoff is interpolated logarithmically: h = 0.5
    // gives sqrt (20 x 1500), about 173 Hz. A refresh computes it even when the ramp is at rest.
    if (highPassRamp.isSmoothing() || needsRefresh)
    {
        const float h = juce::jlimit (0.00001f, 0.999999f, highPassRamp.getNextValue());
        toneFilter.setCutoff (0, std::exp (std::log (highPassMin) + (std::log (highPassMax) - std::log (highPassMin)) * h));
    }

    if (lowPassRamp.isSmoothing() || needsRefresh)
    {
        const float l = juce::jlimit (0.00001f, 0.999999f, lowPassRamp.getNextValue());
        toneFilter.setCutoff (1, std::exp (std::log (lowPassMin) + (std::log (lowPassMax) - std::log (lowPassMin)) * l));
    }

    const float p = target (Group::Mix, 0.000001f, 1.0f);
    vxdsp::FxDelayHelpers::setMixGainsFromCurve (*curves, p, model.mixCurve.load (std::memory_order_relaxed), wetGain, dryGain);

    // Cleared last, because the time step, updateExtraParameters and both cutoffs above depend on
    // it.
    needsRefresh = false;
}

void VxRackFx_DelayEngine::fillTimeBlock (int numSamples)
{
    const auto n = (size_t) numSamples;
    auto* left = scratch2.getChannelPointer (0);
    auto* right = scratch2.getChannelPointer (1);
    const auto& timeGroup = groups[Group::Time];

    if (! timeGroup.modulated.load (std::memory_order_relaxed))
    {
        juce::FloatVectorOperations::fill (left, timeLeft, numSamples);
        juce::FloatVectorOperations::fill (right, timeRight, numSamples);
        return;
    }

    buildModBlock (scratch4, timeGroup, numSamples, 4);
    auto* u = scratch4.getChannelPointer (0);

    // The direction is chosen once per block: times shorten only if every modulation value is
    // below zero.
    float highest = -1.0f;
    for (size_t i = 0; i < n; ++i)
        highest = juce::jmax (highest, u[i]);
    const bool negative = highest < 0.0f;

    for (size_t i = 0; i < n; ++i)
    {
        // With timeLeft = 0.4 s, a value of 0.5 adds 0.25 x 0.6 = 0.15 s, while a block at -0.5
        // subtracts 0.25 x 0.4 = 0.1 s. The right channel moves by the same number of seconds.
        const float sq = u[i] * u[i];
        const float offset = negative ? -sq * timeLeft : sq * (1.0f - timeLeft);
        left[i] = juce::jlimit (0.03f, 0.999999f, timeLeft + offset);
        right[i] = juce::jlimit (0.03f, 0.999999f, timeRight + offset);
    }
}

void VxRackFx_DelayEngine::buildTimeBlock (int numSamples)
{
    fillTimeBlock (numSamples);
    vxdsp::smoothDelayTime (timeSmoother, scratch2.getSubBlock (0, (size_t) numSamples), delayTimeStage1, delayTimeStage2);
}

void VxRackFx_DelayEngine::delayOfTime (float t, int& delay, float& fraction) const noexcept
{
    float S = t * (float) spec.sampleRate;
    // Written as a negated comparison so that NaN becomes zero along with negative values.
    if (! (S >= 0.0f))
        S = 0.0f;
    const float whole = std::floor (S);
    // The upper limit of lineLength - 2 keeps readLine's second tap, one sample further back,
    // inside the ring; the lower limit of 1 is the newest written sample. A position of 22054.4
    // gives delay 22054 and fraction 0.4.
    delay = juce::jlimit (1, juce::jmax (1, lineLength - 2), (int) juce::jmin (whole, (float) lineLength));
    fraction = juce::jmin (S - whole, 1.0f);
}

VxRackFx_DelayEngine::LoopGains VxRackFx_DelayEngine::beginDelayLoop (int numSamples)
{
    LoopGains g;
    const float v = feedbackRamp.getNextValue();
    // A ramp value of 0.5 gives 1.05 x 0.595, about 0.62. Full feedback exceeds 1, and the tanh in
    // the loop bounds the growth.
    g.feedback = feedbackScale() * std::pow (juce::jmax (v, 0.0f), 0.75f);
    // The second ping-pong leg passes at unity once the feedback gain reaches 0.0001 and fades out
    // in proportion below that.
    g.cross = juce::jmin (g.feedback / juce::jmax (g.feedback, 0.0001f), 1.05f);

    buildTimeBlock (numSamples);

    g.crossFeedback = crossFeedbackRamp.getNextValue();
    g.duck = inputDuck.getNextValue();
    // Once the ramp has arrived at 0.7 it is sent back to 1, so the dip ends without another time
    // change.
    if (! inputDuck.isSmoothing() && inputDuck.getTargetValue() != 1.0f)
        inputDuck.setTargetValue (1.0f);
    return g;
}

bool VxRackFx_DelayEngine::isPingPong() const noexcept
{
    return model.pingPong.load (std::memory_order_relaxed);
}

void VxRackFx_DelayEngine::processDelayLine (const juce::dsp::AudioBlock<float>& block)
{
    if (block.getNumChannels() == 0)
        return;

    const auto gains = beginDelayLoop ((int) block.getNumSamples());
    // The inputs point into the block being overwritten. This works because the loop forms each
    // sample's line input before storing its output. A mono block uses channel 0 for both.
    const float* inputs[2] { block.getChannelPointer (0), block.getChannelPointer (block.getNumChannels() > 1 ? 1 : 0) };

    runDelayLoop (block, inputs, gains, [this] (int ch, int, float t) { return readPlain (ch, t); });

    for (auto& s : readState)
        flushState (s);
}

void VxRackFx_DelayEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = juce::jmin (block.getNumSamples(), scratch0.getNumSamples());
    if (numSamples == 0 || lineLength == 0 || scratch2.getNumChannels() < 2)
        return;

    auto io = block.getSubBlock (0, numSamples);
    auto dry = scratch0.getSubBlock (0, numSamples);

    updateBlockParameters();

    dry.copyFrom (io);
    // scratch1 has to stay untouched until mixDry at the end of the block.
    captureDry (dry, scratch1);

    // Halving keeps the recirculating signal lower on the tanh curve; the factor 2 afterwards
    // restores the level.
    io.multiplyBy (0.5f);
    processDelayLine (io);
    io.multiplyBy (2.0f);
    processWet (io);

    const auto numChannels = juce::jmin (io.getNumChannels(), dry.getNumChannels());
    for (size_t i = 0; i < numSamples; ++i)
    {
        // Both gains step once per sample, outside the channel loop, so the channels share the
        // same values.
        const float gd = dryGain.getNextValue();
        const float gw = wetGain.getNextValue();
        for (size_t ch = 0; ch < numChannels; ++ch)
            io.getChannelPointer (ch)[i] = io.getChannelPointer (ch)[i] * gw + dry.getChannelPointer (ch)[i] * gd;
    }

    mixDry (io, scratch1);
}
