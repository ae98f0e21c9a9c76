/*
 * Runs the four envelopes of one voice a block at a time. Note on puts them in attack, and note
 * off moves them to release or to a short linear fade. For each block they are sorted by whether
 * they step, fade or hold, and the first two sorts are rendered together from pointers into the
 * bank's value and stage arrays. Velocity scales the finished output, so the stored values stay
 * unscaled and a release or fade starts from the true level. Call prepare before the first note,
 * since it sets the fade speed.
 */
#include "engine/voice/env/VoiceEnvelopeBank.h"

#include "dsp/kernels/NanGuards.h"
#include "models/EnvData.h"
#include "models/SynthGlobalData.h"

VoiceEnvelopeBank::VoiceEnvelopeBank (EnvData* envDataToUse, SynthGlobalData* globalDataToUse, int index)
    : voiceIndex (index), envData (envDataToUse), globalData (globalDataToUse)
{
    for (int i = 0; i < numEnvelopes; ++i)
        envelopes[i].setEnvelopeIndex (i);
}

void VoiceEnvelopeBank::prepare (const juce::dsp::ProcessSpec& newSpec) noexcept
{
    spec = newSpec;

    for (auto& e : envelopes)
        e.setSampleRate (spec);

    reset();
}

void VoiceEnvelopeBank::reset() noexcept
{
    for (int i = 0; i < numEnvelopes; ++i)
    {
        values[i] = 0.0f;
        stages[i] = VxADSR_base::idle;
    }
}

void VoiceEnvelopeBank::startNote (float velocity) noexcept
{
    reset();

    // A velocity that is not finite counts as full velocity.
    const float vel = vxdsp::finiteOr (velocity, 1.0f);

    for (int i = 0; i < numEnvelopes; ++i)
    {
        float amount = 0.0f, attackShape = 0.5f, drShape = 0.5f;

        if (envData != nullptr)
        {
            const auto& p = envData->envelopes[i];
            amount = vxdsp::finiteOr (p.velocity.load (std::memory_order_relaxed), 0.0f);
            attackShape = p.attackShape.load (std::memory_order_relaxed);
            drShape = p.decayReleaseShape.load (std::memory_order_relaxed);
        }

        // Blends between unity and velocity: amount 0.5 with velocity 0.4 gives 0.5 * 0.4 + 0.5 =
        // 0.7. With amount 0 the gain is exactly 1, which processBlock skips.
        velocityGains[i] = amount > 0.0f ? amount * vel + (1.0f - amount) : 1.0f;

        // The shapes are read here alone, not per block, so a shape changed during a note takes
        // effect at the next one.
        envelopes[i].setTargetRatioA (VxADSR_base::targetRatioForShape (attackShape));
        envelopes[i].setTargetRatioDR (VxADSR_base::targetRatioForShape (drShape));
        // reset leaves the quick-release flag as it is; if still set, it would render the new
        // attack as a fade.
        envelopes[i].cancelQuickRelease (true);
        stages[i] = VxADSR_base::attack;
    }
}

void VoiceEnvelopeBank::release (bool allowTailOff) noexcept
{
    for (int i = 0; i < numEnvelopes; ++i)
    {
        if (allowTailOff)
        {
            if (stages[i] != VxADSR_base::idle)
                stages[i] = VxADSR_base::release;
        }
        else
        {
            // The stage is tested before the next line overwrites it, and the fade step is scaled
            // from the level reached so far.
            envelopes[i].startQuickRelease (stages[i] != VxADSR_base::idle, values[i]);
            stages[i] = VxADSR_base::release;
        }
    }
}

void VoiceEnvelopeBank::processBlock (juce::dsp::AudioBlock<float> output,
                                      const juce::dsp::AudioBlock<const float>& modStore,
                                      const juce::dsp::AudioBlock<const float>& sources,
                                      int numSamples, uint32_t firstOnly) noexcept
{
    if (envData == nullptr)
        return;

    // n may be 0. The loop below then still refreshes the stage parameters, and with them the
    // amplitude release time, without advancing an envelope.
    const int n = juce::jlimit (0, (int) output.getNumSamples(), numSamples);
    const auto channels = juce::jmin ((int) output.getNumChannels(), numEnvelopes);
    const float rate = (float) spec.sampleRate;

    // The envelopes that step sample by sample run side by side, and so do
    // those in a quick release. One whose parameters read modulation comes
    // after the blocks of those before it.
    struct Group
    {
        VxADSR_base* envelopes[numEnvelopes] {};
        float* outputs[numEnvelopes] {};
        float* values[numEnvelopes] {};
        int* stages[numEnvelopes] {};
        int count = 0;

        // There is no bounds check: an envelope is added at most once between two renders, so
        // count stays within numEnvelopes.
        void add (VxADSR_base& e, float* out, float& value, int& stage) noexcept
        {
            envelopes[count] = &e;
            outputs[count] = out;
            values[count] = &value;
            stages[count] = &stage;
            ++count;
        }
    };
    Group stepping, fading;

    auto renderGroups = [&]
    {
        VxADSR_base::renderSideBySide (stepping.envelopes, stepping.outputs, stepping.values, stepping.stages,
                                       stepping.count, n);
        VxADSR_base::fadeSideBySide (fading.envelopes, fading.outputs, fading.values, fading.stages, fading.count, n);
        stepping.count = fading.count = 0;
    };

    for (int i = 0; i < channels; ++i)
    {
        auto& envelope = envelopes[i];
        float* out = output.getChannelPointer ((size_t) i);

        // If only envelope 2 is modulated, 0 and 1 are rendered first, so it can read their new
        // samples, and 2 and 3 then run together.
        if (stepping.count + fading.count > 0 && envelope.readsModulation (*envData))
            renderGroups();

        const bool stepsPerSample = envelope.stepsPerSample (stages[i]);

        if (n > 0 && (stepsPerSample || envelope.isQuickReleaseActive()))
        {
            // The group renderers read only finished coefficients and steps, so these must be set
            // before the envelope joins a group.
            envelope.updateStageParameters (modStore, sources, *envData, rate);
            (stepsPerSample ? stepping : fading).add (envelope, out, values[i], stages[i]);
        }
        else
        {
            // Sustain and idle hold their value through the block.
            const bool firstRead = ((firstOnly >> i) & 1u) != 0;
            // Only a held value can be cut to one sample; a stepping or fading envelope has to run
            // through all n to arrive at its next state.
            envelope.processBlock (out, modStore, sources, *envData, values[i], stages[i], 0, firstRead ? juce::jmin (n, 1) : n,
                                   rate);
        }
    }

    if (stepping.count + fading.count > 0)
        renderGroups();

    if (n == 0)
        return;

    for (int i = 0; i < channels; ++i)
        if (velocityGains[i] < 1.0f)
            juce::FloatVectorOperations::multiply (output.getChannelPointer ((size_t) i), velocityGains[i],
                                                   ((firstOnly >> i) & 1u) != 0 ? 1 : n);

    // Comes after the gains, so the display gets the velocity-scaled level.
    if (globalData != nullptr && globalData->lastStartedVoice.load (std::memory_order_relaxed) == voiceIndex)
        for (int i = 0; i < channels; ++i)
            globalData->modulationDisplay[displaySlots[i]].store (output.getSample (i, 0), std::memory_order_relaxed);
}
