/*
 * Renders one plucked string a block at a time: it writes a noise excitation into channel 0 of the
 * output, runs it in place through a chain of filters and a tuned delay line, then spreads the
 * mono result to two channels with fade, velocity and mixer gains. A block has three stages,
 * beginBlock(), the chain and finishBlock(), and chainDone, chainData and chainLength carry the
 * state between them. The stages are split so that the chains of several strings can be gathered
 * and stepped together by runChains(). prepare() must come before notes, since it sizes the
 * buffers and sets the sample rate, and startNote() sets the key and fine tuning that
 * updateString() turns into a frequency once a block.
 */
#include "engine/voice/osc/PluckOscEngine.h"

#include "dsp/kernels/NanGuards.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "engine/voice/osc/PluckNoise.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"
#include "dsp/kernels/StereoGainLanes.h"

#include <emmintrin.h>

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// right = mono x fade x gainRight, then mono = mono x fade x gainLeft, in one
// pass, the fade a ramp. The ramp is copied into a local, so that the writes
// cannot touch it and it stays in registers; it is handed back advanced.
void spreadToStereo (float* mono, float* right, PluckRamp& fade, float gainLeft, float gainRight, int n) noexcept
{
    auto ramp = fade;
    const __m128 l = _mm_set1_ps (gainLeft), r = _mm_set1_ps (gainRight);
    int i = 0;
    // Four samples a step with unaligned loads and stores, so the pointers need no 16-byte
    // alignment. x is read before either store, which lets mono serve as both input and left
    // output.
    for (; i + 4 <= n; i += 4)
    {
        float f0, f1, f2, f3;
        ramp.nextFour (f0, f1, f2, f3);
        const __m128 x = _mm_mul_ps (_mm_loadu_ps (mono + i), _mm_setr_ps (f0, f1, f2, f3));
        _mm_storeu_ps (right + i, _mm_mul_ps (x, r));
        _mm_storeu_ps (mono + i, _mm_mul_ps (x, l));
    }
    // The last 0 to 3 samples: with n = 10 the loop above covers 0 to 7 and this one 8 and 9, the
    // ramp carrying on from where it stood.
    for (; i < n; ++i)
    {
        const float x = mono[i] * ramp.getNextValue();
        right[i] = x * gainRight;
        mono[i] = x * gainLeft;
    }
    fade = ramp;
}
} // namespace

PluckOscEngine::PluckOscEngine (OscData* data)
    : PluckOscEngine (data, vxdsp::nextRandomSeed())
{
}

// The pitch core gets the seed with some bits flipped, so its generator does not start from the
// same seed as the excitation noise. A given randomSeed repeats the same start state.
PluckOscEngine::PluckOscEngine (OscData* data, juce::int64 randomSeed)
    : random (randomSeed), pitchCore (randomSeed ^ 0x3c6ef372), oscData (data)
{
    excitationEnvelope.setCurrentAndTargetValue (1.0f);
    releaseFade.setCurrentAndTargetValue (1.0f);
    // A provisional rate; prepare() sets the blocker up again with the real one.
    dcBlocker.setup (44100.0, 20.0f, vxdsp::TptOnePole::Mode::highPass);
    trebleFilter.setCutoff (2000.0f);
    bodyFilter.setCutoff (400.0f);
}

// Sizes and resets everything that depends on the sample rate or block size. The idle memory is
// requested here so that rendering does not have to allocate it.
void PluckOscEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    // A zero, negative or NaN rate falls back to 44100. The value is written back to spec from the
    // float, so both members hold the same rate.
    sampleRate = spec.sampleRate > 0.0 ? (float) spec.sampleRate : 44100.0f;
    spec.sampleRate = (double) sampleRate;

    const juce::dsp::ProcessSpec mono { spec.sampleRate, spec.maximumBlockSize, 1 };
    resonator.prepare (mono);
    positionFilter.prepare (mono);
    pitchCore.prepare (spec);

    // Both emphasis filters start flat at 0 dB with fixed centres, body at 400 Hz and treble at
    // 2000 Hz. Afterwards updateString() changes just their gains.
    for (auto* filter : { &bodyFilter, &trebleFilter })
    {
        filter->setSampleRate (juce::jmax (sampleRate, 1000.0f));
        filter->setCutoff (filter == &bodyFilter ? 400.0f : 2000.0f);
        filter->setQ (1.0f);
        filter->setGainDecibels (0.0f);
        filter->updateCoefficients();
        filter->reset();
    }

    // The noise burst lasts 10 ms, rounded down to whole samples: 441 at 44100 Hz, 480 at 48000
    // Hz.
    excitationLength = (int) std::floor (0.01 * (double) sampleRate);
    excitationEnvelope.reset (excitationLength);
    excitationEnvelope.setCurrentAndTargetValue (excitationEnvelope.getTargetValue());

    dcBlocker.setup (mono.sampleRate, 20.0f, vxdsp::TptOnePole::Mode::highPass);
    dcBlocker.reset();

    prepareGainBlocks (spec.maximumBlockSize);

    // One allocation holds two delay lines and then one block of samples. With a block of 512 that
    // is 2 x 514 + 512 = 1540 floats; runChainAlone() relies on this layout.
    idleLineSize = (size_t) spec.maximumBlockSize + 2;
    idleDataSize = (size_t) spec.maximumBlockSize;
    idleMemory.allocateFloats (2 * idleLineSize + idleDataSize);
}

// The string's whole-semitone key: note plus octave and transpose, the fraction dropped by the
// cast and the result held to 0..127. Note 60.7 with octave -1 and transpose 3 gives 51.7, so key
// 51. Here h indexes the units unclamped, so callers must pass 0 or 1.
int PluckOscEngine::keyFor (const SynthGlobalData& globalData, float note, int h) const noexcept
{
    const float octave = oscData != nullptr ? vxdsp::clampSafe (oscData->units[h].octave.load (relaxed), -2.0f, 2.0f) : 0.0f;
    const float key = octave * 12.0f + vxdsp::finiteOr (note, 0.0f) + vxdsp::clampSafe (globalData.transpose.load (relaxed), -24.0f, 24.0f);
    return juce::jlimit (0, 127, (int) key);
}

// Starts a new pluck: sets the key, clears the comb and restarts the noise burst. Clearing
// released is what lifts an earlier release fade, because finishBlock() reads releaseFade only
// while that flag is set.
void PluckOscEngine::startNote (const SynthGlobalData& globalData, float note, float previousNote, float velocity,
                                double tuningRatio, int h) noexcept
{
    h = juce::jlimit (0, 1, h);
    // Kept for startLegatoNote(), which is given no h of its own.
    unitIndex = h;
    noteVelocity = vxdsp::clampSafe (velocity, 0.0f, 1.0f);
    released = false;
    // A fresh sequence per note without touching the system clock on the audio thread.
    random.setSeed (random.nextInt64());

    // Hundredths of a semitone to semitones, so 25 becomes 0.25. It is read once per note start: a
    // later change of the global fine tune reaches the string with the next startNote(), not
    // during a legato change.
    masterFine = vxdsp::clampSafe (globalData.fineTune.load (relaxed), -100.0f, 100.0f) * 0.01f;

    if (oscData != nullptr)
        pitchCore.startNote (*oscData, globalData, note, previousNote, tuningRatio, h);

    stringKey = keyFor (globalData, note, h);
    stringDelay = resonator.setNote (stringKey);

    positionFilter.reset();
    // A starting value; updateString() sets the comb's delay from the pick position before the
    // chain runs.
    positionFilter.setDelay (stringDelay / 10.0f);

    // The string has no phase; the draw of one stays so the excitation noise
    // keeps its sequence.
    random.nextFloat();
    // A placeholder until beginBlock() computes the first real increment.
    increment = 0.0001f;

    // Length first, then the start value, then the goal: the burst falls from 1 to 0 over
    // excitationLength samples.
    excitationEnvelope.reset (excitationLength);
    excitationEnvelope.setCurrentAndTargetValue (1.0f);
    excitationEnvelope.setTargetValue (0.0f);
}

// Moves the sounding string to a new key without a new pluck: the excitation, velocity, release
// state and fine tuning stay as they are. The octave comes from the unit of the last startNote().
void PluckOscEngine::startLegatoNote (const SynthGlobalData& globalData, float note, float previousNote, double tuningRatio) noexcept
{
    pitchCore.startLegatoGlide (note, previousNote, tuningRatio);

    stringKey = keyFor (globalData, note, unitIndex);
    stringDelay = resonator.setNote (stringKey);
}

void PluckOscEngine::release (float seconds) noexcept
{
    // Before prepare() the rate is 0 and a length in samples has no meaning, so the call is
    // ignored.
    if (! (spec.sampleRate > 1000.0))
        return;

    released = true;
    // Seconds to whole samples: 0.25 s at 48000 Hz is 12000. Negative or non-finite times count as
    // 0, and the cap of 2.0e9 below keeps a very long time within the range of int.
    const double length = std::floor (juce::jmax (0.0, (double) vxdsp::finiteOr (seconds, 0.0f)) * spec.sampleRate);
    releaseFade.reset ((int) juce::jmin (length, 2.0e9));
    releaseFade.setCurrentAndTargetValue (1.0f);
    releaseFade.setTargetValue (0.0f);
}

// One value for the whole block: the base value plus its modulation. The sum is not limited here,
// so each caller clamps it to its own range.
float PluckOscEngine::modulated (const vxdsp::ModulatableParam& p, const juce::dsp::AudioBlock<float>& modBlock,
                                 const juce::dsp::AudioBlock<float>& noteSources, int n) const noexcept
{
    return p.value.load (relaxed) + oscmod::modulationOf (p, *sCurveTables, 0, modBlock, noteSources, n);
}

void PluckOscEngine::computeMixerGains (const juce::dsp::AudioBlock<float>& modBlock,
                                        const juce::dsp::AudioBlock<float>& noteSources,
                                        const SynthGlobalData& globalData, int h, int n) noexcept
{
    h = juce::jlimit (0, 1, h);
    oscmod::computeMixerGains (gainBlock, panBlock, globalData.mixerLevels[h], globalData.mixerPans[h], 1.0f,
                               *curveTables, *sCurveTables, modBlock, noteSources, n);
}

// Reads the unit's parameters once per block, so the settings move in block-sized steps. The order
// matters: the frequency must be set before the comb, whose delay is a fraction of the string's
// delay. It relies on stringKey and masterFine from the note start.
void PluckOscEngine::updateString (const juce::dsp::AudioBlock<float>& modBlock,
                                   const juce::dsp::AudioBlock<float>& noteSources, int h, int n) noexcept
{
    if (oscData == nullptr)
        return;

    const OscUnitParams& unit = oscData->units[juce::jlimit (0, 1, h)];

    const float treble = unit.pluckTreble.modulated.load (relaxed)
                             ? vxdsp::clampSafe (modulated (unit.pluckTreble, modBlock, noteSources, n), 1.0e-5f, 0.99999f)
                             : vxdsp::clampSafe (unit.pluckTreble.value.load (relaxed), 0.0f, 1.0f);
    // Treble 0..1 becomes a boost of 0 to 10 dB; 0.4 gives 4 dB.
    trebleFilter.setGainDecibels (10.0f * treble);
    trebleFilter.updateCoefficients();

    // Modulated tuning moves in whole semitones: tune 2 with a modulation of 0.3 gives floor (3.75
    // + 2) = 5. Without modulation the value is used as it is, fraction included.
    float tune = vxdsp::clampSafe (unit.tune.value.load (relaxed), -12.0f, 12.0f);
    if (unit.tune.modulated.load (relaxed))
        tune = vxdsp::clampSafe (std::floor (oscmod::modulationOf (unit.tune, *sCurveTables, 0, modBlock, noteSources, n) * 12.5f + tune),
                          -12.0f, 12.0f);

    float fine = vxdsp::clampSafe (unit.fine.value.load (relaxed), -1.0f, 1.0f);
    if (unit.fine.modulated.load (relaxed))
        fine = vxdsp::clampSafe (modulated (unit.fine, modBlock, noteSources, n), -1.0f, 1.0f);

    // Distance from A4 (key 69) in semitones; fine at its limits adds half a semitone either way.
    // Key 57 with no tuning gives -12 and so 220 Hz.
    const float semitones = fine * 0.5f + masterFine + ((float) stringKey - 69.0f + tune);
    // The power is computed again only when the pitch changed. The initial frequencyFor of -1000
    // lies far below any reachable sum, which forces the first computation.
    if (! (semitones == frequencyFor))
    {
        frequencyFor = semitones;
        stringFrequency = 440.0f * std::pow (2.0f, semitones * 0.08333333f);
    }
    resonator.setFrequency (stringFrequency);
    // Replaces the delay that setNote() returned with the one for the tuned frequency, which the
    // comb below is derived from.
    stringDelay = resonator.getTargetDelay();

    const float position = unit.pluckPosition.modulated.load (relaxed)
                               ? vxdsp::clampSafe (modulated (unit.pluckPosition, modBlock, noteSources, n), 0.0f, 1.0f)
                               : vxdsp::clampSafe (unit.pluckPosition.value.load (relaxed), 0.0f, 1.0f);
    // The comb's delay is the string's delay over 20 at position 0, over 11 at 0.5 and over 2 at
    // 1. A string delay of 200 samples so gives 10, about 18 and 100 samples.
    positionFilter.setDelay (stringDelay / juce::jmax (20.0f - 18.0f * position, 1.0f));

    const bool ampEnv = unit.pluckAmpEnv.load (relaxed);
    positionFilter.setAmpEnvelopeMode (ampEnv);

    // In amplitude-envelope mode the decay parameter is ignored and the shortest decay time is
    // used; otherwise 0..1 maps to 0.5..4, with 0.5 giving 2.25.
    if (ampEnv)
    {
        resonator.setDecayTime (0.5f);
    }
    else
    {
        const float decay = unit.pluckDecay.modulated.load (relaxed)
                                ? vxdsp::clampSafe (modulated (unit.pluckDecay, modBlock, noteSources, n), 0.0f, 1.0f)
                                : vxdsp::clampSafe (unit.pluckDecay.value.load (relaxed), 0.0f, 1.0f);
        resonator.setDecayTime (decay * 3.5f + 0.5f);
    }

    const float body = unit.pluckBody.modulated.load (relaxed)
                           ? vxdsp::clampSafe (modulated (unit.pluckBody, modBlock, noteSources, n), 0.0f, 1.0f)
                           : vxdsp::clampSafe (unit.pluckBody.value.load (relaxed), 0.0f, 1.0f);
    // Body 0..1 becomes a boost of 0 to 6 dB.
    bodyFilter.setGainDecibels (6.0f * body);
    bodyFilter.updateCoefficients();
}

void PluckOscEngine::renderBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& in, int h) noexcept
{
    if (beginBlock (output, in, h))
        runChainAlone();
    // Called even when beginBlock() returned false: chainDone is then set and finishBlock() leaves
    // the output as it is.
    finishBlock (output, in.modBlock, in.noteSources, in.globalData, in.n, h);
}

void PluckOscEngine::renderPair (PluckOscEngine (&strings)[2], juce::dsp::AudioBlock<float> output,
                                 const OscRenderContext& in) noexcept
{
    if (output.getNumChannels() < 4)
    {
        for (int h = 0; h < 2; ++h)
            strings[h].renderBlock (output, in, h);
        return;
    }

    beginPair (strings, output, in);
    PluckOscEngine* running[2] {};
    // The count says how many entries of running are valid; with 0 pending chains runChains() does
    // nothing.
    runChains (running, getPendingChains (strings, running));
    finishPair (strings, output, in.modBlock, in.noteSources, in.globalData, in.n);
}

void PluckOscEngine::beginPair (PluckOscEngine (&strings)[2], juce::dsp::AudioBlock<float> output,
                                const OscRenderContext& in) noexcept
{
    // The strings share the gain blocks: each one's mixer gains are computed
    // when it is finished (and only where modulated).
    for (int h = 0; h < 2; ++h)
        strings[h].beginBlock (output.getSubsetChannelBlock ((size_t) (2 * h), 2), in, h);
}

// Collects the strings that beginBlock() left with an excitation to process. running needs room
// for two pointers. Call it between beginPair() and finishPair(), since finishBlock() sets
// chainDone again.
int PluckOscEngine::getPendingChains (PluckOscEngine (&strings)[2], PluckOscEngine** running) noexcept
{
    int count = 0;
    for (auto& s : strings)
        if (! s.chainDone)
            running[count++] = &s;
    return count;
}

void PluckOscEngine::finishPair (PluckOscEngine (&strings)[2], juce::dsp::AudioBlock<float> output,
                                 const juce::dsp::AudioBlock<float>& modBlock,
                                 const juce::dsp::AudioBlock<float>& noteSources,
                                 const SynthGlobalData& globalData, int n) noexcept
{
    for (int h = 0; h < 2; ++h)
        strings[h].finishBlock (output.getSubsetChannelBlock ((size_t) (2 * h), 2), modBlock, noteSources, globalData, n, h);
}

bool PluckOscEngine::beginBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& in, int h) noexcept
{
    auto& phaseBlock = in.phaseBlock;
    auto& incrementBlock = in.incrementBlock;
    const auto& modBlock = in.modBlock;
    const auto& noteSources = in.noteSources;
    auto& vibratoBlock = in.vibratoBlock;
    auto& vibratoPhase = in.vibratoPhase;
    const auto& ampEnvelope = in.ampEnvelope;
    const auto& globalData = in.globalData;
    int n = in.n;

    // Set before any early return, so that each way out without an excitation also tells
    // getPendingChains() and finishBlock() to skip this string.
    chainDone = true;
    h = juce::jlimit (0, 1, h);
    // finishBlock() applies the same limits to n; keep the two alike, or the gains would cover a
    // different length than the chain.
    n = juce::jmin (n, (int) output.getNumSamples(), (int) gainBlock.getNumSamples());
    if (n <= 0 || output.getNumChannels() < 2)
        return false;

    const auto ns = (size_t) n;
    auto out = output.getSubsetChannelBlock (0, 2).getSubBlock (0, ns);

    // The string's pitch comes from its key, so nothing reads the vibrato's
    // wave nor the phases; the LFO's phase still moves on.
    if (h == 0)
        oscmod::fillVibratoLfo (vibratoPhase, vibratoBlock, *curveTables, globalData, n, oscmod::VibratoFill::none);

    // A null oscData makes this false, and the test below then stops before it reads the unit.
    const bool blocksFit = oscData != nullptr
                        && phaseBlock.getNumChannels() >= 8 && phaseBlock.getNumSamples() >= ns
                        && incrementBlock.getNumChannels() >= 8 && incrementBlock.getNumSamples() >= ns;
    if (! blocksFit || ! oscData->units[h].enabled.load (relaxed))
    {
        out.clear();
        return false;
    }

    // Only the first increment is read: the string is tuned once a block.
    pitchCore.computeIncrements (OscPitchContext (in, *oscData, n), firstIncrements, h, 1,
                                 OscPitchCore::PitchSource::unit, OscPitchCore::IncrementFill::first);
    // A non-finite increment becomes 0 and so takes the silent path below.
    increment = vxdsp::finiteOr (firstIncrements[0], 0.0f);

    // Without a pitch the string is not run; its pair stays silent.
    if (increment == 0.0f)
    {
        out.clear();
        return false;
    }

    updateString (modBlock, noteSources, h, n);

    const bool ampEnv = oscData->units[h].pluckAmpEnv.load (relaxed);
    float* string = out.getChannelPointer (0);

    // Once the burst is over the chain is fed zeros, and what is heard is the string's delay line
    // and filters ringing on.
    if (! excitationEnvelope.isSmoothing())
    {
        juce::FloatVectorOperations::clear (string, n);
    }
    else if (ampEnv)
    {
        // The generator's seed is taken out for the loop and handed back after it, so the next
        // draw continues the same sequence. excitationEnvelope is not advanced in this mode, so
        // noise keeps feeding the string beyond the 10 ms burst, shaped by the amplitude envelope.
        // A draw of 0.75 becomes 0.5 and, after the quarter gain, 0.125.
        PluckNoise noise { random.getSeed() };
        for (size_t i = 0; i < ns; ++i)
            string[i] = (2.0f * noise.nextFloat() - 1.0f) * 0.25f;
        random.setSeed (noise.seed);
        if (ampEnvelope.getNumChannels() >= 1 && ampEnvelope.getNumSamples() >= ns)
            juce::FloatVectorOperations::multiply (string, ampEnvelope.getChannelPointer (0), n);
    }
    else
    {
        PluckNoise noise { random.getSeed() };
        // Worked on as a local copy and stored back below; without that the burst would start over
        // in each block.
        auto envelope = excitationEnvelope;
        size_t i = 0;
        // The ramp comes in fours while the noise is still drawn one sample at a time, in order,
        // so the grouping does not change the sequence.
        for (; i + 4 <= ns; i += 4)
        {
            float e[4];
            envelope.nextFour (e[0], e[1], e[2], e[3]);
            for (size_t k = 0; k < 4; ++k)
                string[i + k] = (2.0f * noise.nextFloat() - 1.0f) * e[k];
        }
        for (; i < ns; ++i)
            string[i] = (2.0f * noise.nextFloat() - 1.0f) * envelope.getNextValue();
        excitationEnvelope = envelope;
        random.setSeed (noise.seed);
    }

    // Points into the caller's output, which must therefore stay in place until the chain has run.
    chainData = string;
    chainLength = n;
    chainDone = false;
    return true;
}

// Gathers the state of the five stages for the pair kernel, in the order the signal passes them.
// After the run keepChainState() must put it back, or the next block would start from the old
// state.
PluckStringPair::String PluckOscEngine::chainState() noexcept
{
    return { dcBlocker, trebleFilter.state(), positionFilter.state(), resonator.state(), bodyFilter.state() };
}

// The counterpart of chainState(). The kernel steps the stages outside their own process(), so the
// end-of-block calls are made here.
void PluckOscEngine::keepChainState (const PluckStringPair::String& chain) noexcept
{
    dcBlocker = chain.dcBlocker;
    dcBlocker.snapState();
    trebleFilter.keep (chain.treble);
    trebleFilter.endBlock();
    positionFilter.keep (chain.position);
    resonator.keep (chain.loop);
    bodyFilter.keep (chain.body);
    bodyFilter.endBlock();
}

// Runs the chain of a string without a partner. It uses the pair kernel when both delay stages
// agree and the block fits the idle buffer; otherwise each stage processes the block in turn, in
// the same order.
void PluckOscEngine::runChainAlone() noexcept
{
    float* string = chainData;
    const auto ns = (size_t) chainLength;

    if (positionFilter.beginBlock() && resonator.beginBlock() && ns <= idleDataSize)
    {
        // Beside a silent partner: all zero, on lines of its own.
        auto* idleLines = reinterpret_cast<float*> (idleMemory.get());
        // The layout set up in prepare(): with a line size of 514 the comb's line starts at 0, the
        // loop's at 514 and the idle samples at 1028.
        const int lineSize = (int) idleLineSize;
        PluckStringPair::String idle {};
        idle.position.delay = { idleLines, lineSize, lineSize - 2, 0, 0.0f };
        idle.loop.delay = { idleLines + lineSize, lineSize, lineSize - 2, 0, 0.0f };

        auto chain = chainState();
        PluckStringPair::run (chain, string, idle, idleLines + 2 * lineSize, chainLength);
        keepChainState (chain);
    }
    else
    {
        juce::dsp::AudioBlock<float> mono (&string, 1, ns);
        const juce::dsp::ProcessContextReplacing<float> context (mono);
        dcBlocker.process (string, ns);
        trebleFilter.process (context);
        positionFilter.process (context);
        resonator.process (context);
        bodyFilter.process (context);
    }
}

void PluckOscEngine::runChains (PluckOscEngine* const* strings, int count) noexcept
{
    // Strings of any voices go in pairs of one length, two pairs stepped
    // together; one without a partner runs beside idle lanes.
    constexpr int group = 4;
    // Each pass takes up to four strings of equal length and goes on from where it stopped.
    // Lengths 64, 64, 64, 32, 32 give a pair and a lone string of 64, then a pair of 32. The first
    // string matches its own length, so every pass advances by at least one.
    for (int first = 0; first < count;)
    {
        PluckOscEngine* taken[group] {};
        int numTaken = 0;
        int next = first;
        for (; next < count && numTaken < group; ++next)
        {
            auto* s = strings[next];
            if (s->chainLength != strings[first]->chainLength)
                break;
            // A string whose delay stages decline the kernel is run at once and takes no place in
            // the group, so the search for partners goes on past it.
            if (s->positionFilter.beginBlock() && s->resonator.beginBlock())
                taken[numTaken++] = s;
            else
                s->runChainAlone();
        }
        first = next;

        PluckStringPair::String chains[group];
        // Rounded down to an even number: with three taken, two states are gathered here and the
        // third string goes to runChainAlone() below.
        for (int i = 0; i < numTaken - numTaken % 2; ++i)
            chains[i] = taken[i]->chainState();

        if (numTaken >= 4)
        {
            // The pairs are strings 0 with 1 and 2 with 3: a holds the first of each pair, b the
            // second.
            PluckStringPair::String* a[2] { &chains[0], &chains[2] };
            PluckStringPair::String* b[2] { &chains[1], &chains[3] };
            float* aData[2] { taken[0]->chainData, taken[2]->chainData };
            float* bData[2] { taken[1]->chainData, taken[3]->chainData };
            PluckStringPair::runTwo (a, aData, b, bData, taken[0]->chainLength);
        }
        else if (numTaken >= 2)
        {
            PluckStringPair::run (chains[0], taken[0]->chainData, chains[1], taken[1]->chainData, taken[0]->chainLength);
        }

        for (int i = 0; i < numTaken - numTaken % 2; ++i)
            taken[i]->keepChainState (chains[i]);
        if (numTaken % 2 != 0)
            taken[numTaken - 1]->runChainAlone();
    }
}

void PluckOscEngine::finishBlock (juce::dsp::AudioBlock<float> output,
                                  const juce::dsp::AudioBlock<float>& modBlock,
                                  const juce::dsp::AudioBlock<float>& noteSources,
                                  const SynthGlobalData& globalData, int n, int h) noexcept
{
    h = juce::jlimit (0, 1, h);
    n = juce::jmin (n, (int) output.getNumSamples(), (int) gainBlock.getNumSamples());
    if (n <= 0 || output.getNumChannels() < 2)
        return;

    // chainDone is false only after beginBlock() got past its checks, so oscData is not null from
    // here on. Setting it again right after keeps a second call from applying the gains twice.
    if (chainDone)
        return;
    chainDone = true;

    const auto ns = (size_t) n;
    auto out = output.getSubsetChannelBlock (0, 2).getSubBlock (0, ns);
    float* string = out.getChannelPointer (0);

    const OscUnitParams& unit = oscData->units[h];
    const bool ampEnv = unit.pluckAmpEnv.load (relaxed);
    const float sensitivity = vxdsp::clampSafe (unit.pluckVelocity.load (relaxed), 0.0f, 1.0f);
    const bool velocityScaled = ! ampEnv && sensitivity > 0.0f;
    // Blends between full level and the note's velocity: sensitivity 0.5 with velocity 0.6 gives
    // 0.3 + 0.5 = 0.8. In amplitude-envelope mode this gain is not applied.
    const float velocityGain = sensitivity * noteVelocity + (1.0f - sensitivity);

    // The mono string into both channels; one pair of gains for a block
    // without level or pan modulation.
    float left = 0.0f, right = 0.0f;
    if (oscmod::steadyMixerGains (globalData.mixerLevels[h], globalData.mixerPans[h], 1.0f, *curveTables, left, right))
    {
        if (velocityScaled)
        {
            left *= velocityGain;
            right *= velocityGain;
        }
        // The release fade in the same pass; unfaded or under a steady fade,
        // the stereo gain lanes do it: v = x fade, then v left and v right,
        // each times a scale of 1, which changes no value.
        if (! released || ! releaseFade.isSmoothing())
            vxdsp::StereoGainLanes::applyFixed (string, out.getChannelPointer (1), released ? releaseFade.getTargetValue() : 1.0f,
                                                left, right, 1.0f, n);
        else
            spreadToStereo (string, out.getChannelPointer (1), releaseFade, left, right, n);
        return;
    }

    // As the block's multiplyBy does, with the ramp in a local: the writes
    // through string cannot touch it, so it stays in a register.
    if (released && ! releaseFade.isSmoothing())
    {
        // With the ramp finished its target is 0, so a released string stays silent until the next
        // startNote().
        juce::FloatVectorOperations::multiply (string, releaseFade.getTargetValue(), n);
    }
    else if (released)
    {
        auto fade = releaseFade;
        for (size_t i = 0; i < ns; ++i)
            string[i] *= fade.getNextValue();
        releaseFade = fade;
    }

    // Computed per string just before use, because the gain block is overwritten by each call.
    computeMixerGains (modBlock, noteSources, globalData, h, n);
    if (velocityScaled)
        gainBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, ns).multiplyBy (velocityGain);
    // The right channel must come first: string is also the left channel, and the next line
    // overwrites the mono signal.
    juce::FloatVectorOperations::multiply (out.getChannelPointer (1), string, gainBlock.getChannelPointer (1), n);
    juce::FloatVectorOperations::multiply (string, gainBlock.getChannelPointer (0), n);
}
