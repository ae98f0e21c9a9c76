#pragma once

#include <functional>

#include "dsp/mod/ModulatableParam.h"
#include "models/TraceBuffer.h"
#include "models/StateText.h"
#include "models/VxDataModelBase.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// Per-oscillator parameters of one oscillator unit.
struct OscUnitParams
{
    std::atomic<float> wave { 0.0f };
    std::atomic<float> wave2 { 0.0f };
    std::atomic<float> octave { 0.0f };
    std::atomic<bool> enabled { false };
    std::atomic<int32_t> unisonCount { 0 };
    std::atomic<float> phaseStart { -1.0f };
    std::atomic<float> tuneRange { 0.0f };
    vxdsp::ModulatableParam tune;
    vxdsp::ModulatableParam fine;
    vxdsp::ModulatableParam pulseWidth;
    vxdsp::ModulatableParam detune;
    vxdsp::ModulatableParam width;
    vxdsp::ModulatableParam waveMorph;
    vxdsp::ModulatableParam edge;
    std::atomic<bool> displayChanged { true };
    std::atomic<float> displayShape { 0.5f };
    std::atomic<float> displayEdge { 1.0f };
    std::atomic<int32_t> displayWave { 0 };
    vxdsp::ModulatableParam pdX;
    vxdsp::ModulatableParam pdY;
    std::atomic<float> pdDisplayYRange { 1.0f };
    std::atomic<float> pdDisplayY { 0.5f };
    std::atomic<float> pdDisplayX { 0.5f };
    vxdsp::ModulatableParam pdYRange;
    std::atomic<bool> pluckAmpEnv { false };
    std::atomic<float> pluckVelocity { 0.0f };
    vxdsp::ModulatableParam pluckTreble;
    vxdsp::ModulatableParam pluckPosition;
    vxdsp::ModulatableParam pluckBody;
    vxdsp::ModulatableParam pluckDecay;

    OscUnitParams();
};

// One band-limited level of a user wavetable.
struct WavetableLevel
{
    double limit = 0.0;
    int32_t size = 0;
};

// One user wavetable of the vector oscillator: 2048 samples and the
// band-limited levels built from them. Levels are built off the audio thread
// into the back storage and handed over; the audio thread swaps the two
// storages at the start of a block, so the voices never see a half-built table.
struct UserWavetableSlot
{
    static constexpr int tableSize = 2048;
    static constexpr int maxLevels = 20;

    // Who holds the back storage: the builder (idle), nobody until the audio
    // thread takes it (ready), the audio thread while it swaps (swapping).
    enum Handover : int32_t { handoverIdle, handoverReady, handoverSwapping };

    std::atomic<bool> rebuildDirty { false };
    juce::AudioBuffer<double> samples { 1, tableSize };   // guarded by OscData::lock
    mutable StateText::Cache text;                         // guarded by OscData::lock
    std::atomic<int32_t> levelCount { 0 };
    int32_t levelCapacity = maxLevels;
    WavetableLevel levels[maxLevels];                     // audio thread only
    juce::dsp::AudioBlock<float> levelBlock;              // the storage the voices play
    std::atomic<bool> displayDirty { false };

    WavetableLevel builtLevels[maxLevels];                // back: the builder's until handed over
    int32_t builtCount = 0;
    juce::dsp::AudioBlock<float> backBlock;
    std::atomic<int32_t> handover { handoverIdle };
};

struct VectorTracePoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// Data model of the oscillator section: units 1 to 3 of the basic, Mod OSC,
// PD OSC and Pluck OSC modes, their display hand-overs, the vector oscillator
// trace, and the four user wavetables.
class OscData : public VxDataModelBase
{
public:
    static constexpr int numUnits = 4;
    static constexpr int numWavetables = 4;
    static constexpr int wavetableBytes = UserWavetableSlot::tableSize * 8;
    static constexpr int vectorTraceCapacity = 256;
    static constexpr double rampStep = 0.00097703956;
    // Stored samples are kept finite and within this magnitude.
    static constexpr double sampleLimit = 1.0e6;

    OscData();
    ~OscData() override;

    void initialise() override;
    // The modulatable record of a group (0 tune ... 13 pluckDecay) of units 1
    // to 3 (0..2, after initialise) or nullptr.
    vxdsp::ModulatableParam* getModulationRecord (int group, int unit) noexcept;

    // User wavetables. ---------------------------------------------------

    // The processor's level storage of slot n: one channel per level, at least
    // 2049 samples each. Fewer channels limit the level capacity.
    void setWavetableBlock (juce::dsp::AudioBlock<float> block, int n) noexcept;
    void clearWavetableLevels (int n) noexcept;
    void appendWavetableLevel (const float* levelSamples, double limit, int n) noexcept;

    // The second level storage of slot n, of the same shape, that levels are
    // built into while the voices play the first.
    void setWavetableBackBlock (juce::dsp::AudioBlock<float> block, int n) noexcept;

    // Builder side (never the audio thread, one builder at a time): claims the
    // back storage of slot n, withdrawing levels handed over earlier that the
    // audio thread has not taken yet, and starts an empty level list there.
    void beginWavetableBuild (int n) noexcept;
    void appendBuiltWavetableLevel (const float* levelSamples, double limit, int n) noexcept;
    // Hands the built levels of slot n to the audio thread.
    void publishWavetableBuild (int n) noexcept;

    // Audio thread, start of a block: every slot whose built levels were handed
    // over swaps its two storages and takes the built level list. Lock-free,
    // allocation-free; true when a slot changed.
    bool takeBuiltWavetables() noexcept;

    // Fills all four slots with the ramp and asks for their rebuild.
    void resetUserWavetables();

    // Copies 2048 samples into slot n under the lock; sets no flag.
    void setUserWavetable (const double* source, int n);
    // The editor's replacement of slot n: new samples, then rebuildDirty and
    // rebuildPending, all under the lock; then, outside the lock, the rebuild
    // handler builds the new table's levels on the calling thread.
    void replaceUserWavetable (const double* source, int n);
    // Set once by the owner of the wavetable builder (never on the audio thread).
    void setRebuildHandler (std::function<void()> handler) { rebuildHandler = std::move (handler); }
    void copyUserWavetable (double* destination, int n) const;
    void copyUserWavetableUnlocked (double* destination, int n) const noexcept;

    juce::String getUserWavetableText (int n) const;
    // Returns true when the slot was replaced: by the table of a text of
    // 16,384 bytes, or by silence for a well-formed text of another size.
    // A malformed text (no full stop, a bad count, foreign characters,
    // missing or surplus characters) leaves the slot and its flags as they are.
    bool loadUserWavetableText (const juce::String& text, int n);

    // Builder: takes and clears the rebuild request.
    bool takeRebuildRequest() noexcept;
    // Builder: when slot n is dirty and the lock is free, copies its samples,
    // clears rebuildDirty and returns true. When a writer holds the lock the
    // slot stays dirty and the request is raised again. Never blocks.
    bool takeWavetableForRebuild (int n, double* destination) noexcept;

    // Vector trace hand-over. --------------------------------------------
    void beginTraceBlock() noexcept;   // synthesiser, block start
    void appendVectorTrace (float x, float y) noexcept;   // vector oscillator
    void endTraceBlock() noexcept;     // synthesiser, block end
    // Editor: copies a ready trace and hands the buffer back; -1 when none.
    int takeVectorTrace (VectorTracePoint* destination, int maxPoints) noexcept;

    // Synthesiser, idle block: PD display values of units 1 and 2 follow the
    // parameters.
    void copyPdParametersToDisplay() noexcept;

    int32_t unisonCounts[4] { 0, 2, 4, 6 };
    OscUnitParams units[numUnits];
    std::atomic<bool> pdDisplayChanged { false };
    UserWavetableSlot userWavetables[numWavetables];
    std::atomic<bool> rebuildPending { false };
    TraceBuffer<VectorTracePoint, vectorTraceCapacity> vectorTrace;
    std::atomic<bool> traceReady { false };
    std::atomic<bool> traceRecording { false };

private:
    // The custom rows: the unison choice picks from unisonCounts; the phase
    // position becomes phaseStart.
    static void storeUnison (void* model, const ModelField& row, float value);
    static void storePhaseStart (void* model, const ModelField& row, float value);

    std::function<void()> rebuildHandler;
    static bool isSlotIndex (int n) noexcept { return n >= 0 && n < numWavetables; }
    void storeSamplesLocked (const double* source, int n) noexcept;

    JUCE_DECLARE_NON_COPYABLE (OscData)
};
