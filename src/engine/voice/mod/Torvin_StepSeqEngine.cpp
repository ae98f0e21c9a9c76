/*
 * Plays a pattern of step values from a phasor clock. Each block the phases, bent by the swing
 * table if shuffle is on, become clock positions; a changed position makes advanceStep choose the
 * next step, and stepValue supplies its level. render has a path that writes all samples and a
 * short one for values that are not read; both must move phase, step, fade and counters alike, or
 * the pattern would drift when callers switch between them. currentStep, lastClockPosition and the
 * offset lists carry the pattern from block to block, and a retriggered note rewinds it.
 */
#include "engine/voice/mod/Torvin_StepSeqEngine.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/phase/TempoSync.h"
#include "dsp/mod/ModulatorTiming.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int maxRejections = 256;

int wrapStep (int step) noexcept
{
    // C++ keeps the sign in a remainder, so 32 is added before the second one: -1 becomes 31 and
    // 35 becomes 3.
    return ((step % 32) + 32) % 32;
}

// The shuffle knob's curve: built once and shared by every engine.
const juce::dsp::LookupTableTransform<float>& shuffleTable()
{
    static const juce::dsp::LookupTableTransform<float> table (
        [] (float x)
        {
            // The left half rises from 0.2 at -1 to 0.5 near 0, the right half from 0.5 to 0.8 at
            // 1, so the two meet at the centre.
            if (x < 0.0f)
                return 0.3f * std::pow (x + 1.0f, 2.5f) + 0.2f;
            if (x > 0.0f)
                return 0.3f * std::pow (x, 2.5f) + 0.5f;
            return 0.5f;
        },
        -1.0f, 1.0f, 128);
    return table;
}
} // namespace

void Torvin_StepSeqEngine::OffsetList::fillInOrder() noexcept
{
    for (int i = 0; i < numSteps; ++i)
        items[(size_t) i] = i;
    head = 0;
    size = numSteps;
}

Torvin_StepSeqEngine::Torvin_StepSeqEngine (StepSeqData& data, SynthGlobalData& global, int unit, int voice)
    : Torvin_ModEngineBase (juce::jlimit (0, 2, unit), voice),
      stepSeqData (&data),
      globalData (&global),
      displayIndex (stepSeqDisplayIndex (juce::jlimit (0, 2, unit)))
{
    updateShape();
    // Every rebuild seeds its shuffle afresh; this draw, once the first bag's
    // seed, keeps the engine's random sequence what the reference renders hold.
    random.nextInt();
    updateRate();
}

void Torvin_StepSeqEngine::updateShape()
{
    // The shuffle curve is fixed and shared; only its first use builds it.
    shuffleTable();
}

float Torvin_StepSeqEngine::swingFor (float knob) const noexcept
{
    if (knob == 0.5f || ! std::isfinite (knob))
        return 1.0f;

    const float m = shuffleTable().processSample (juce::jlimit (-1.0f, 1.0f, 2.0f * knob - 1.0f));
    // Knob 1 gives m = 0.8 and a swing of 1.5, knob 0 gives 0.2 and 0.6. The formula would turn
    // 0.5 into 1.05, hence the separate case for a neutral swing of 1.
    return m == 0.5f ? 1.0f : m * 1.5f + 0.3f;
}

void Torvin_StepSeqEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const int capacity = juce::jmax (1, (int) spec.maximumBlockSize);
    // Written before it is read; mapped in only once the unit runs.
    scratch = scratchStorage.allocateBlock (1, (size_t) capacity, true);
    phasor.prepare (spec.sampleRate);
    // The cutoff here only starts the smoother; render sets it up again when the smooth knob asks
    // for another one.
    smoother.setup (juce::jmax (spec.sampleRate, 1000.0), 100.0f);
    fadeGain.reset (juce::jmax (0, (int) std::floor (spec.sampleRate * 0.001)));
    updateRate();
}

void Torvin_StepSeqEngine::reset()
{
    phasor.rate.setCurrentAndTargetValue (phasor.rate.getTargetValue());
    forwardList.clear();
    backwardList.clear();
    // -1 equals no clock position, so the next position read counts as new, and the emptied lists
    // make the pattern begin a new pass.
    lastClockPosition = -1;
    phasor.phase = 0.0f;
}

void Torvin_StepSeqEngine::setTempo (float newBpm)
{
    bpm = newBpm;
    phasor.setTempo (newBpm);
    updateRate();
}

void Torvin_StepSeqEngine::syncToPpq (float ppq)
{
    phasor.syncToPpq (ppq);
}

void Torvin_StepSeqEngine::updateRate() noexcept
{
    const auto& unit = stepSeqData->units[unitIndex];
    const int sync = unit.sync.load (std::memory_order_relaxed);
    const float knob = unit.rate.load (std::memory_order_relaxed);

    phasor.setTempo (globalData->bpm.load (std::memory_order_relaxed));
    bpm = phasor.bpm;

    // The rate follows from the switch, knob and tempo alone: kept while they stay the same.
    if (! rateMemo.valid || rateMemo.sync != sync || std::memcmp (&rateMemo.knob, &knob, sizeof (float)) != 0
        || std::memcmp (&rateMemo.bpm, &phasor.bpm, sizeof (float)) != 0)
    {
        // The factor 1/16 makes one phasor cycle last sixteen periods of the sync rate: 2 Hz
        // becomes 0.125 Hz.
        const float rate = sync != 0 ? vxdsp::tempoSyncRate (knob, vxdsp::tempoSyncTypeForSync (sync), phasor.bpm) * 0.0625f
                                     : vxdsp::stepClockRate (knob);
        // Knob and tempo are compared bit by bit above, so a NaN matches its own stored copy and
        // does not force a new calculation each block.
        rateMemo = { sync, knob, phasor.bpm, vxdsp::finiteRate (rate), true };
    }

    const float hz = rateMemo.hz;

    if (hz != phasor.rate.getTargetValue())
        phasor.setRate (hz);
}

void Torvin_StepSeqEngine::noteOn (int)
{
    auto& unit = stepSeqData->units[unitIndex];

    if (! unit.retrigger.load (std::memory_order_relaxed))
    {
        // Without retrigger the pattern runs on across notes; a note only revives a unit that had
        // finished or was still waiting.
        finished = false;
        delayCounter = 0;
        return;
    }

    // The rate of a unit whose engine sat idle is brought up to date first,
    // so the restarted phase runs at the current rate without a glide.
    updateRate();
    phasor.restart();
    // The shuffle bag is left alone: a random pass goes on over a retrigger, while the ordered
    // directions begin again.
    stepCounter = 0;
    lastClockPosition = -1;
    forwardList.clear();
    backwardList.clear();
    unit.currentStep.store (-1, std::memory_order_relaxed);
    delayCounter = vxdsp::retriggerDelaySamples (unit.delay.load (std::memory_order_relaxed), spec.sampleRate);
    vxdsp::startFadeIn (fadeGain, unit.fade.load (std::memory_order_relaxed), spec.sampleRate);
    finished = false;
    phasor.phase = 0.0f;
}

float Torvin_StepSeqEngine::stepValue (int step, bool bipolar) const noexcept
{
    const int index = juce::jlimit (0, numSteps - 1, step < 0 ? 0 : step);
    float v = stepSeqData->units[unitIndex].stepValues[index].load (std::memory_order_relaxed);
    // Replaced before the bipolar mapping, so a non-finite value gives -1 in bipolar mode and 0
    // otherwise; a stored 0.25 maps to -0.5.
    if (! std::isfinite (v))
        v = 0.0f;
    return bipolar ? 2.0f * v - 1.0f : v;
}

bool Torvin_StepSeqEngine::isDisplayed (bool shared) const noexcept
{
    return shared || voiceIndex == globalData->lastStartedVoice.load (std::memory_order_relaxed);
}

void Torvin_StepSeqEngine::rebuildShuffleBag (int activeSteps) noexcept
{
    // The size doubles as the number of steps left: advanceStep takes from the end and rebuilds
    // the bag at 0.
    shuffleBagSize = juce::jlimit (1, numSteps, activeSteps);

    for (int i = 0; i < shuffleBagSize; ++i)
        shuffleBag[(size_t) i] = i;

    // Fresh seed from the engine's own generator (seeded at construction).
    // The generator lives only for the shuffle: its 5 KB of state would
    // otherwise sit in every engine of every voice.
    std::mt19937 bagShuffler ((std::mt19937::result_type) random.nextInt());
    std::shuffle (shuffleBag.begin(), shuffleBag.begin() + shuffleBagSize, bagShuffler);
}

int Torvin_StepSeqEngine::advanceStep() noexcept
{
    const auto& unit = stepSeqData->units[unitIndex];
    const int dir = juce::jlimit (0, 5, (int) unit.direction.load (std::memory_order_relaxed));
    const int first = juce::jlimit (0, numSteps - 1, (int) unit.startStep.load (std::memory_order_relaxed));
    const int end = juce::jlimit (0, numSteps - 1, (int) unit.endStep.load (std::memory_order_relaxed));
    // Both ends count, so 4 to 7 is four steps. An end before the start leaves one step, the
    // start.
    const int active = juce::jmax (end - first + 1, 1);
    const int last = wrapStep (first + active - 1);
    const bool pingPong = dir == 2 || dir == 3;

    // Directions 0 to 3 always find a step within two refills; the bound
    // only guards against a stuck loop.
    for (int attempt = 0; attempt <= maxRejections; ++attempt)
    {
        // A ping-pong pass is over when both lists are used up; the other directions look at the
        // forward list alone.
        if (pingPong ? (forwardList.empty() && backwardList.empty()) : forwardList.empty())
        {
            forwardList.fillInOrder();
            backwardList.fillInOrder();
        }

        int candidate = first;
        bool falling = false;

        switch (dir)
        {
            case 0:
                candidate = first + forwardList.front();
                forwardList.popFront();
                break;
            case 1:
                // Counts down from the step before first, wrapping round. For a range of 4 to 7,
                // offsets 0 to 27 land on 3 down to 0 and 31 down to 8 and are rejected; from 28
                // on they give 7, 6, 5, 4.
                candidate = first - forwardList.front() + 31;
                forwardList.popFront();
                break;
            case 2:
            case 3:
                if (! forwardList.empty())
                {
                    candidate = first + forwardList.front();
                    forwardList.popFront();
                }
                else
                {
                    candidate = first - backwardList.front() + 31;
                    backwardList.popFront();
                    falling = true;
                }
                break;
            case 4:
                candidate = first + random.nextInt (active);
                forwardList.popFront();
                break;
            default:
                if (shuffleBagSize <= 0)
                    rebuildShuffleBag (active);
                // Each step of the bag is taken once before a new shuffle. If the range shrinks
                // meanwhile, leftover offsets outside it are rejected below.
                candidate = first + shuffleBag[(size_t) --shuffleBagSize];
                forwardList.popFront();
                break;
        }

        candidate = wrapStep (candidate);

        // The wrapped distance from first must be below the count: with 4 to 7, step 3 is 31 away
        // and fails.
        const bool inRange = active >= numSteps || wrapStep (candidate - first) < active;
        // Direction 2 leaves out both ends on the way down: 0 to 3 plays 0 1 2 3 2 1, while
        // direction 3 plays 0 1 2 3 3 2 1 0. countStep relies on these lengths.
        const bool turningStep = dir == 2 && falling && (candidate == first || candidate == last);

        if (inRange && ! turningStep)
            return candidate;
    }

    return -1;
}

void Torvin_StepSeqEngine::processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int, bool, int numSamples)
{
    render (output, numSamples, true);
}

void Torvin_StepSeqEngine::processUnreadBlock (const juce::dsp::AudioBlock<float>& output, int numSamples)
{
    render (output, numSamples, false);
}

void Torvin_StepSeqEngine::render (const juce::dsp::AudioBlock<float>& output, int numSamples, bool read)
{
    const auto& work = workBlock (scratch);
    if (output.getNumChannels() == 0 || numSamples <= 0)
        return;

    const int n = juce::jmin (numSamples, (int) output.getNumSamples());
    float* out = output.getChannelPointer (0);
    auto& unit = stepSeqData->units[unitIndex];
    const bool shared = isSharedUnit ((float) unit.triggerMode.load (std::memory_order_relaxed),
                                      globalData->voiceMode.load (std::memory_order_relaxed));
    const bool recording = stepSeqData->traceRecording.load (std::memory_order_relaxed);
    // The smoother's state follows the values: those render their values.
    // The editor shows the displayed unit's first value: where nothing reads
    // the values, that one alone is worked out, in out[0].
    const float smooth = unit.smooth.load (std::memory_order_relaxed);
    const bool smoothed = smooth > 0.0001f;
    const bool values = read || smoothed;
    const bool firstOnly = ! values && isDisplayed (shared);
    const int written = values ? n : (firstOnly ? 1 : 0);

    // Whatever way the block ends, out[0] is what it starts the next with.
    struct FirstValueKeeper
    {
        float& kept;
        const float* first;
        bool any;
        ~FirstValueKeeper()
        {
            if (any)
                kept = *first;
        }
    } keeper { lastFirstValue, out, written > 0 };

    if (globalData->transportRestarted.load (std::memory_order_relaxed))
    {
        stepCounter = 0;
        lastClockPosition = -1;
        forwardList.clear();
    }

    if (! unit.enabled.load (std::memory_order_relaxed))
    {
        juce::FloatVectorOperations::clear (out, written);

        // Runs once when the unit is switched off, so the display gets a single zero and is then
        // left alone.
        if (wasOn)
        {
            wasOn = false;
            if (isDisplayed (shared))
            {
                unit.currentStep.store (currentStep, std::memory_order_relaxed);
                globalData->modulationDisplay[displayIndex].store (0.0f, std::memory_order_relaxed);
            }
        }
        return;
    }

    wasOn = true;

    // The block that brings the counter to 0 or below plays in full; until then phase and step
    // stand still.
    if (delayCounter > 0)
        delayCounter -= n;

    if (delayCounter > 0 || finished || work.getNumChannels() == 0)
    {
        if (written > 0)
        {
            // Must be fetched before the clear, which zeroes out[0] and, through the keeper,
            // lastFirstValue; on the unread path a second silent block therefore publishes 0.
            const float before = read ? out[0] : lastFirstValue;
            juce::FloatVectorOperations::clear (out, written);
            if (isDisplayed (shared))
                globalData->modulationDisplay[displayIndex].store (before, std::memory_order_relaxed);
        }
        if (recording)
            stepSeqData->appendStep (unitIndex, currentStep);
        return;
    }

    updateRate();
    phasor.syncEnabled = unit.sync.load (std::memory_order_relaxed) >= 1;

    const float shuffle = unit.shuffle.load (std::memory_order_relaxed);
    const bool swingActive = shuffle != 0.5f;

    if (swingActive)
    {
        swingTable.swing = swingFor (shuffle);
        swingTable.setSwing();
    }

    const int rendered = juce::jmin (n, (int) work.getNumSamples());
    const auto clockPosition = [] (float phase)
    { return juce::jlimit (0, clockSteps - 1, (int) (juce::jmax (phase, 0.0f) * (float) clockSteps)); };

    if (! values)
    {
        // The steps follow from the block's last phase alone, the first
        // value from the first phase too: the new step from the first
        // sample on where that phase's clock position is new already.
        float first = 0.0f;
        bool inRange = false;
        float last = firstOnly ? vxdsp::advanceLfoPhaseBlock (phasor, work, rendered, first, inRange)
                               : vxdsp::advanceLfoPhaseBlock (phasor, work, rendered);
        if (swingActive)
        {
            last = swingTable.warp (last);
            first = swingTable.warp (first);
        }

        // After a jump of the position the old clock value is kept, so the jump itself starts no
        // step; the next block without the flag compares again.
        const int clock = globalData->positionJumped.load (std::memory_order_relaxed) ? lastClockPosition : clockPosition (last);
        const bool stepStarted = clock != lastClockPosition;
        const bool startsFirst = stepStarted && clockPosition (first) != lastClockPosition;
        const bool bipolar = firstOnly && unit.bipolar.load (std::memory_order_relaxed);
        // Taken before advanceStep changes currentStep: this is the value that holds until the new
        // step begins.
        const float held = firstOnly ? stepValue (currentStep, bipolar) : 0.0f;

        if (stepStarted)
        {
            lastClockPosition = clock;
            currentStep = advanceStep();
        }

        if (firstOnly)
        {
            out[0] = startsFirst ? stepValue (currentStep, bipolar) : held;
            vxdsp::applyFadeIn (fadeGain, out, 1);
            globalData->modulationDisplay[displayIndex].store (out[0], std::memory_order_relaxed);
        }

        // The fade must move on by n samples, as in the full path; with firstOnly, applyFadeIn has
        // already used the first.
        for (int i = firstOnly ? 1 : 0; i < n && fadeGain.isSmoothing(); ++i)
            fadeGain.getNextValue();

        if (recording)
            stepSeqData->appendStep (unitIndex, currentStep);
        // The step that would begin a one-shot's second cycle does not play.
        if (stepStarted && countStep (unit) && startsFirst && firstOnly)
            out[0] = 0.0f;
        // countStep stands before startsFirst in the condition above because it counts; the other
        // order would miss steps that begin after the first sample.
        return;
    }

    vxdsp::fillLfoPhaseBlock (phasor, work, rendered);
    if (swingActive)
        swingTable.warpBlock (work, rendered);

    const float* phases = work.getChannelPointer (0);

    // Only the last phase decides whether a step starts, so a block starts one step at most, even
    // if it crosses several positions.
    int clock = clockPosition (phases[rendered - 1]);
    if (globalData->positionJumped.load (std::memory_order_relaxed))
        clock = lastClockPosition;

    const bool bipolar = unit.bipolar.load (std::memory_order_relaxed);
    const float held = stepValue (currentStep, bipolar);
    bool stepStarted = false;
    int startSample = 0;

    if (clock == lastClockPosition)
    {
        juce::FloatVectorOperations::fill (out, held, n);
    }
    else
    {
        int i = rendered - 1;
        // With last position 4 and positions 4, 4, 5, 5, i becomes 2: samples 0 and 1 keep the old
        // step's value.
        for (int k = 0; k < rendered; ++k)
            if (clockPosition (phases[k]) != lastClockPosition)
            {
                i = k;
                break;
            }

        lastClockPosition = clock;
        startSample = juce::jmin (i, n - 1);
        currentStep = advanceStep();
        juce::FloatVectorOperations::fill (out, held, startSample);
        juce::FloatVectorOperations::fill (out + startSample, stepValue (currentStep, bipolar), n - startSample);
        stepStarted = true;
    }

    if (smoothed)
    {
        // More smoothing lowers the curve's input. A curve value of 1 gives a cutoff of 50 and a
        // value of 0 gives 0.5.
        const float cutoff = vxdsp::exp20Curve (1.0f - juce::jmin (smooth, 1.0f)) * 49.5f + 0.5f;
        if (cutoff != smoother.cutoff)
            smoother.setup (smoother.sampleRate, cutoff);
        smoother.process (output.getSingleChannelBlock (0).getSubBlock (0, (size_t) n));
    }

    vxdsp::applyFadeIn (fadeGain, out, n);

    if (isDisplayed (shared))
        globalData->modulationDisplay[displayIndex].store (out[0], std::memory_order_relaxed);
    if (recording)
        stepSeqData->appendStep (unitIndex, currentStep);

    // The step that would begin a one-shot's second cycle does not play.
    if (stepStarted && countStep (unit))
        juce::FloatVectorOperations::clear (out + startSample, n - startSample);
}

bool Torvin_StepSeqEngine::countStep (const StepSeqUnitParams& unit) noexcept
{
    // Counted even while one-shot is off, so switching it on later compares all steps since the
    // last retriggered note or transport restart.
    ++stepCounter;

    if (! unit.retrigger.load (std::memory_order_relaxed) || ! unit.oneShot.load (std::memory_order_relaxed))
        return false;

    const int dir = unit.direction.load (std::memory_order_relaxed);
    const int first = juce::jlimit (0, numSteps - 1, (int) unit.startStep.load (std::memory_order_relaxed));
    const int end = juce::jlimit (0, numSteps - 1, (int) unit.endStep.load (std::memory_order_relaxed));
    const int active = juce::jmax (end - first + 1, 1);
    // For 0 to 3 a pass is 6 steps in direction 2, 8 in direction 3 and 4 otherwise, where the
    // fifth start then ends it. The floor of 1 covers direction 2 with a single step, where the
    // formula gives 0.
    const int cycle = juce::jmax (1, dir == 2 ? 2 * active - 2 : (dir == 3 ? 2 * active : active));

    if (stepCounter <= cycle)
        return false;

    // render stays silent from the next block on until noteOn clears this.
    finished = true;
    return true;
}
