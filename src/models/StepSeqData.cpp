#include "models/StepSeqData.h"

#include "models/StateText.h"

#include <cstring>

namespace
{
    const char* const headSuffixes[] = {
        "_onoff", "_mode", "_trig", "_bipolar", "_oneshot", "_dir", "_sync", "_strt",
        "_end", "_rate", "_gate", "_shuffle", "_delay", "_fade", "_smth"
    };

    const char* const tailSuffixes[] = { "_sustainonoff", "_sustainpos", "_retrig" };

    constexpr int firstStepValue = 15;
}

StepSeqData::StepSeqData() = default;
StepSeqData::~StepSeqData() = default;

void StepSeqData::initialise()
{
    parameterIds.clearQuick();

    for (int n = 1; n <= 3; ++n)
    {
        const juce::String prefix = "stepseqmenv" + juce::String (n);

        for (auto* suffix : headSuffixes)
            parameterIds.add (prefix + suffix);

        for (int s = 1; s <= StepSeqUnitParams::numSteps; ++s)
            parameterIds.add (prefix + "_stepval" + juce::String (s));

        for (auto* suffix : tailSuffixes)
            parameterIds.add (prefix + suffix);
    }

    jassert (parameterIds.size() == numIds);
}

void StepSeqData::parameterChangedAt (int index, float value)
{
    if (index < 0 || index >= numIds)
        return;

    auto& u = units[index / idsPerUnit];
    const int k = index % idsPerUnit;

    if (k >= firstStepValue && k < firstStepValue + StepSeqUnitParams::numSteps)
    {
        u.stepValues[k - firstStepValue] = value;
    }
    else
    {
        switch (k)
        {
            case 0: u.enabled = toSwitch (value); break;
            case 1: break; // the mode belongs to the global model
            case 2: u.triggerMode = toChoice (value); break;
            case 3: u.bipolar = toSwitch (value); break;
            case 4: u.oneShot = toSwitch (value); break;
            case 5: u.direction = toChoice (value); break;
            case 6: u.sync = toChoice (value); break;
            case 7: u.startStep = toChoice (value); break;
            case 8: u.endStep = toChoice (value); break;
            case 9: u.rate = value; break;
            case 10: u.gate = value; break;
            case 11: u.shuffle = value; break;
            case 12: u.delay = value; break;
            case 13: u.fade = value; break;
            case 14: u.smooth = value; break;
            case 47: u.sustainOn = toSwitch (value); break;
            case 48: u.sustainPos = value; break;
            case 49: u.retrigger = toSwitch (value); break;
            default: break;
        }
    }

    displayChanged.store (true, std::memory_order_release);
}

float StepSeqData::clampTableValue (float value) noexcept
{
    if (! std::isfinite (value) || value < tableMinimum)
        return tableMinimum;

    return value > 1.0f ? 1.0f : value;
}

juce::String StepSeqData::getStepTableText (int n) const
{
    if (! isUnit (n))
        return {};

    std::array<float, StepSeqUnitParams::tableSize> values;
    copySavedEnvelopeTable (n, values.data());

    std::array<juce::uint32, StepSeqUnitParams::tableSize> words;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const float v = std::isfinite (values[i]) ? values[i] : 0.0f;
        juce::uint32 bits = 0;
        std::memcpy (&bits, &v, sizeof (bits));
        words[i] = juce::ByteOrder::swapIfBigEndian (bits);
    }

    return StateText::encode (words.data(), (size_t) tableBytes);
}

bool StepSeqData::loadStepTableText (const juce::String& text, int n)
{
    if (! isUnit (n) || text.isEmpty())
        return false;

    std::array<juce::uint32, StepSeqUnitParams::tableSize> words {};

    if (StateText::decodeFixed (text, words.data(), (size_t) tableBytes) != StateText::DecodeResult::decoded)
        return false;

    std::array<float, StepSeqUnitParams::tableSize> values;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const juce::uint32 bits = juce::ByteOrder::swapIfBigEndian (words[i]);
        float v = 0.0f;
        std::memcpy (&v, &bits, sizeof (v));
        values[i] = clampTableValue (v);
    }

    const juce::ScopedLock sl (lock);
    units[n].envelopeTable = values;
    units[n].savedEnvelopeTable = values;
    return true;
}

bool StepSeqData::replaceEnvelopeTable (const float* values, int numValues, int n)
{
    if (! isUnit (n) || values == nullptr || numValues != tableSize)
        return false;

    std::array<float, StepSeqUnitParams::tableSize> clean;

    for (size_t i = 0; i < clean.size(); ++i)
        clean[i] = std::isfinite (values[i]) ? values[i] : 0.0f;

    {
        const juce::ScopedLock sl (lock);
        units[n].envelopeTable = clean;
        units[n].savedEnvelopeTable = clean;
    }

    units[n].tableVersion.fetch_add (1, std::memory_order_release);
    return true;
}

bool StepSeqData::tryCopyEnvelopeTable (int n, float* destination, int32_t& copiedVersion) const noexcept
{
    if (! isUnit (n) || destination == nullptr)
        return false;

    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
        return false;

    copiedVersion = units[n].tableVersion.load (std::memory_order_acquire);
    std::copy (units[n].envelopeTable.begin(), units[n].envelopeTable.end(), destination);
    return true;
}

void StepSeqData::copySavedEnvelopeTable (int n, float* destination) const
{
    if (! isUnit (n) || destination == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    std::copy (units[n].savedEnvelopeTable.begin(), units[n].savedEnvelopeTable.end(), destination);
}

void StepSeqData::beginTraceBlock() noexcept
{
    if (traceReady.load (std::memory_order_acquire))
        return;

    for (auto& u : units)
    {
        u.stepTrace.clear();
        u.envelopeTrace.clear();
    }

    traceRecording.store (true, std::memory_order_release);
}

void StepSeqData::appendStep (int n, int32_t step) noexcept
{
    if (isUnit (n) && traceRecording.load (std::memory_order_relaxed) && ! traceReady.load (std::memory_order_acquire))
        units[n].stepTrace.append (step);
}

void StepSeqData::appendEnvelopePosition (int n, float position) noexcept
{
    if (isUnit (n) && traceRecording.load (std::memory_order_relaxed) && ! traceReady.load (std::memory_order_acquire))
        units[n].envelopeTrace.append (position);
}

void StepSeqData::endTraceBlock() noexcept
{
    if (traceRecording.exchange (false, std::memory_order_acq_rel))
        traceReady.store (true, std::memory_order_release);
}

bool StepSeqData::takeTraces (int n, int32_t* steps, int& numSteps, float* positions, int& numPositions, int maxValues) noexcept
{
    numSteps = 0;
    numPositions = 0;

    if (! isUnit (n) || ! traceReady.load (std::memory_order_acquire))
        return false;

    numSteps = units[n].stepTrace.copyTo (steps, maxValues);
    numPositions = units[n].envelopeTrace.copyTo (positions, maxValues);
    traceReady.store (false, std::memory_order_release);
    return true;
}

bool StepSeqData::readTraceSnapshot (int n, int32_t* steps, int& numSteps, float* positions, int& numPositions,
                                     int maxValues, uint32_t& lastSeen)
{
    numSteps = 0;
    numPositions = 0;

    if (! isUnit (n))
        return false;

    const juce::SpinLock::ScopedLockType sl (snapshotLock);

    if (traceReady.load (std::memory_order_acquire))
    {
        for (int u = 0; u < 3; ++u)
        {
            auto& snap = snapshots[u];
            snap.numSteps = units[u].stepTrace.copyTo (snap.steps.data(), (int) snap.steps.size());
            snap.numPositions = units[u].envelopeTrace.copyTo (snap.positions.data(), (int) snap.positions.size());
        }
        ++snapshotSequence;
        traceReady.store (false, std::memory_order_release);
    }

    if (snapshotSequence == lastSeen)
        return false;

    lastSeen = snapshotSequence;
    const auto& snap = snapshots[n];
    const int limit = juce::jmax (0, maxValues);
    if (steps != nullptr)
        for (numSteps = 0; numSteps < juce::jmin (limit, snap.numSteps); ++numSteps)
            steps[numSteps] = snap.steps[(size_t) numSteps];
    if (positions != nullptr)
        for (numPositions = 0; numPositions < juce::jmin (limit, snap.numPositions); ++numPositions)
            positions[numPositions] = snap.positions[(size_t) numPositions];
    return true;
}
