#pragma once

#include "dsp/mod/ModulatableParam.h"
#include "models/VxDataModelBase.h"

#include <juce_core/juce_core.h>

// One oscillator of the vector oscillator. The volume and pan slot masks are
// the slotMask fields of `volume` and `pan`.
struct VectorOscParams
{
    std::atomic<float> octave { 0.0f };
    std::atomic<int32_t> phasePosition { 0 };
    std::atomic<bool> phaseLink { true };
    vxdsp::ModulatableParam tune;
    vxdsp::ModulatableParam fine;
    vxdsp::ModulatableParam volume;
    vxdsp::ModulatableParam pan;
};

struct VectorPathPoint
{
    std::atomic<float> x { 0.5f };
    std::atomic<float> y { 0.5f };
};

struct VectorPathSegment
{
    std::atomic<float> time { 0.785f };
    std::atomic<float> timeMultiplier { 1.0f };
};

// Everything of the synth that is not per oscillator, filter, envelope or
// modulator unit, plus the transport and display fields exchanged between
// processor, synthesiser, engines and editor.
class SynthGlobalData : public VxDataModelBase
{
public:
    static constexpr int numModulationDisplayChannels = 19;
    static constexpr int numGlobalModulators = 6;
    static constexpr int numPathPoints = 5;
    static constexpr float panMinimum = 0.000001f;
    static constexpr float panMaximum = 0.999999f;

    SynthGlobalData();
    ~SynthGlobalData() override;

    void initialise() override;
    void updateModulationFlags (int group, int unit) override;

    // Mask index: 0..2 mixer levels, 3..5 mixer pans, 6 noise level, 7 noise
    // pan, 14 and 15 the Mod OSC controls, 16 + unit vector oscillator
    // volumes, 20 + unit vector oscillator pans.
    void setSlotMask (bool slot1Active, bool slot2Active, int maskIndex) noexcept;

    // The record of a modulation group and unit as the table lists them (the
    // vector oscillators 16..19 by unit 0..3, the others by unit 0); nullptr
    // for any other pair.
    vxdsp::ModulatableParam* getModulationRecord (int group, int unit) noexcept;

    // Path points from and to the state attributes "rm_p1x" .. "rm_p5y". The
    // points are read only when the element has "rm_p1x"; a missing or
    // non-numeric coordinate reads as 0.5, and coordinates are kept in 0..1.
    void restorePathPoints (const juce::XmlElement& state);
    void storePathPoints (juce::XmlElement& state) const;
    void setPathPoint (int index, float x, float y) noexcept;

    // Transport, display and hand-over fields.
    std::atomic<float> ppqPosition { -1.0f };
    std::atomic<int32_t> lastStartedVoice { -1 };
    std::atomic<int32_t> oscMode { 0 };
    std::atomic<float> bpm { 120.0f };
    std::atomic<bool> stateRestored { false };
    std::atomic<bool> transportRestarted { false };
    std::atomic<bool> midiOutEnabled { false };
    std::atomic<bool> positionJumped { false };
    std::atomic<int32_t> latencySamples { -1 };
    std::atomic<bool> latencyChanged { false };
    std::atomic<float> pressureCopy { 0.0f };

    // Mixer (slot masks in each record's slotMask).
    vxdsp::ModulatableParam mixerLevels[3];
    vxdsp::ModulatableParam mixerPans[3];
    vxdsp::ModulatableParam noiseLevel;
    vxdsp::ModulatableParam noisePan;

    vxdsp::ModulatableParam portamento;
    std::atomic<int32_t> portamentoMode { 1 };
    std::atomic<int32_t> stepSeqModes[3] { { 0 }, { 0 }, { 0 } };
    std::atomic<int32_t> voiceMode { 0 };
    std::atomic<int32_t> voiceCount { 8 };
    std::atomic<int32_t> monoMode { 0 };
    std::atomic<bool> multiCcAssign { false };
    std::atomic<float> transpose { 0.0f };
    std::atomic<float> fineTune { 0.0f };
    std::atomic<float> masterVolume { 0.5f };
    std::atomic<bool> masterLimiter { false };
    std::atomic<bool> masterBoost { false };
    std::atomic<bool> masterBoostChanged { false };
    std::atomic<float> pitchBendDown { 2.0f };
    std::atomic<float> pitchBendUp { 2.0f };
    std::atomic<float> pitchBendValue { 0.0f };
    std::atomic<bool> subEnabled { true };
    std::atomic<int32_t> subWave { 0 };
    std::atomic<int32_t> subOctave { 1 };
    std::atomic<int32_t> subMaster { 0 };
    std::atomic<bool> oscSync { false };
    std::atomic<int32_t> modOscMode { 0 };
    std::atomic<int32_t> modOscSyncMode { 0 };
    std::atomic<int32_t> modOscFmOption { 0 };
    std::atomic<bool> modOscFmPunch { false };
    vxdsp::ModulatableParam modOscControl;
    vxdsp::ModulatableParam modOscControl2;

    // Vibrato.
    std::atomic<float> vibratoRateHz { 0.0f };
    vxdsp::ModulatableParam vibratoRate;
    vxdsp::ModulatableParam vibratoDelay;
    vxdsp::ModulatableParam vibratoFade;
    vxdsp::ModulatableParam vibratoDepths[4];

    std::atomic<bool> globalModulatorActive[numGlobalModulators] {};
    std::atomic<float> modulationDisplay[numModulationDisplayChannels] {};
    std::atomic<int32_t> modSourceOverride1 { 0 };
    std::atomic<int32_t> modSourceOverride2 { 1 };
    std::atomic<int32_t> modSourceMapState[7] {};

    // Vector oscillator.
    VectorOscParams vectorOscs[4];
    std::atomic<int32_t> soloOscillator { -1 };
    std::atomic<int32_t> vectorControlMode { 0 };
    vxdsp::ModulatableParam vectorX;
    vxdsp::ModulatableParam vectorY;
    std::atomic<int32_t> pathMode { 0 };
    VectorPathPoint pathPoints[numPathPoints];
    std::atomic<bool> pathTimeIndividual { false };
    vxdsp::ModulatableParam pathGlobalTime;
    std::atomic<float> pathGlobalTimeMultiplier { 1.0f };
    VectorPathSegment pathSegments[5];
    std::atomic<bool> rotationEnabled { false };
    std::atomic<int32_t> rotationDirection { 0 };
    std::atomic<float> rotationPhase { 0.0f };
    std::atomic<bool> rotationSync { false };
    std::atomic<int32_t> rotationSyncType { 0 };
    std::atomic<int32_t> rotationSyncSpeed { 0 };
    std::atomic<float> rotationSpeedMultiplier { 5.009f };
    vxdsp::ModulatableParam rotationFreeSpeed;
    vxdsp::ModulatableParam rotationWidth;

private:
    static void storeSolo (void* model, const ModelField& row, float value);

    JUCE_DECLARE_NON_COPYABLE (SynthGlobalData)
};
