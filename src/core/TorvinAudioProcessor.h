#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
#include <memory>

#include "core/ParameterRouteTable.h"
#include "core/ParameterTextCache.h"
#include "core/EditorBridge.h"
#include "core/HostTransport.h"
#include "core/MidiInputStage.h"
#include "core/PluginSettingState.h"
#include "core/PluginStateFormat.h"
#include "core/PresetBrowserState.h"
#include "core/StateTreeCopies.h"
#include "core/VxParamBase.h"
#include "platform/MtsEspClient.h"
#include "dsp/kernels/ZeroedMemory.h"

#include "models/EnvData.h"
#include "models/FilterData.h"
#include "models/LfoData.h"
#include "models/MacroData.h"
#include "models/MathData.h"
#include "models/OscData.h"
#include "models/SahData.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"

#include "engine/midifx/models/MidiFxModels.h"

#include "engine/fx/models/FxModels.h"

#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/fx/scope/ScopeData.h"
#include "engine/midifx/host/VxMidiFX_MainEngine.h"
#include "engine/voice/TorvinSound.h"
#include "engine/voice/TorvinSynthesiser.h"
#include "engine/voice/TorvinVoice.h"
#include "engine/voice/VoiceModels.h"
#include "engine/voice/osc/UserWavetableBuilder.h"

// The plug-in: owns every engine, data model and piece of state, runs the
// per-block audio road and routes every parameter change to the data models.
class TorvinAudioProcessor : public juce::AudioProcessor,
                             public VxParamBase,
                             public PluginSettingState,
                             private juce::AsyncUpdater
{
public:
    // Timer ids of the processor's timers, run by the editor bridge.
    enum TimerId
    {
        timerMidiFxOrder = 0,
        timerPresetModified = 2,
        timerUndoGroup = 4,
        timerDeferredRestore = 6,
        timerFadeIn = 7,
        timerInitialWindow = 10,
        timerWheelDisplay = 13,
        timerDisplayStart = 14,
        timerEngineReset = 15,
        timerRefreshCounter = 16,
        timerLearnTimeout = 17,
        timerControllerQueue = 18,
        timerSaveLearn = 19,
        timerUndoCommand = 20,
        timerClearUndo = 21,
        timerParameterFlush = 22,
        timerReady = 23
    };

    static constexpr int maxVoices = 20;

    TorvinAudioProcessor();
    ~TorvinAudioProcessor() override;

    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override; // defined with the editor
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The processor's timers; each firing comes to timerCallback. Off the
    // message thread a start is a request the editor bridge takes up.
    void startTimer (int timerId, int intervalMs) { editorBridge.requestTimer (timerId, intervalMs); }
    void stopTimer (int timerId) { editorBridge.stopTimer (timerId); }
    bool isTimerRunning (int timerId) const noexcept { return editorBridge.isTimerRunning (timerId); }
    // Message thread: the work of one timer id (each fires once per start);
    // ids without work do nothing.
    void timerCallback (int timerId);
    using PluginSettingState::timerCallback;
    // Message thread, from an open editor's display tick: turns the modulator
    // models' display flags into a display pulse, once the display start is over.
    void pollEditorDisplays();

    // VxParamBase
    void setInitPresetName() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // PluginSettingState
    void setCurrentPresetFile (const juce::String& path) override;
    void setPresetName (const juce::String& name) override;
    juce::String getPresetName() override;

    // Audio thread; when another thread holds the main lock the settings stay
    // pending for the next block.
    void applyVoiceSettings();
    void initialiseDataModels();
    void armMidiLearn (const juce::String& parameterId);
    void clearMidiMapEntry (const juce::String& parameterId);
    juce::String getMidiLearnCcText (const juce::String& parameterId) const;
    bool isModSourceBipolar (const juce::String& sourceName) const;
    bool isModSourceIndexBipolar (int sourceIndex) const;

    // Builds the band-limited levels of every user wavetable marked for a
    // rebuild and hands them to the audio thread, which swaps them in at the
    // start of its next block. Called by whoever changed the tables, never on
    // the audio thread; builders take turns.
    void rebuildDirtyWavetables();

    // Plug-in state: one element tagged stateType, in the host chunk, in preset
    // files and in the copies the editor hands back. Any thread: the trees'
    // part comes from their copies.
    void writeState (juce::XmlElement& element);
    juce::XmlElement createStateXml();
    // The host chunk: the bytes copyXmlToBinary (createStateXml()) gives.
    void writeStateChunk (juce::MemoryBlock& destData);
    void restoreState (const juce::XmlElement* state);
    void queueStateRestore (std::unique_ptr<juce::XmlElement>& state);

    // The MIDI input: note events, held keys, controller queue and wheels.
    MidiInputStage& getMidiInput() noexcept { return midiInput; }
    // The values the editor listens to and the command messages it is sent.
    EditorBridge& getEditorBridge() noexcept { return editorBridge; }

    bool isReadyForOutput() const noexcept { return readyForOutput.load(); }
    // A changed voice number or mode waits for the next block.
    bool isVoiceSettingsPending() const noexcept { return voiceSettingsPending.load(); }
    // Source 1 or 2 was switched; the next block resets its value.
    bool isModSourceResetPending (int source) const noexcept
    {
        return (source == 1 ? modSource1ResetPending : modSource2ResetPending).load();
    }
    // Blocks whose output held a sample that was not a finite number; each
    // came out silent and reset the sound engines.
    int getNonFiniteBlocks() const noexcept { return nonFiniteBlocks.load (std::memory_order_relaxed); }
    // The rate and longest block of the last prepareToPlay.
    const juce::dsp::ProcessSpec& getProcessSpec() const noexcept { return processSpec; }
    const ParameterRouteTable& getParameterRoutes() const noexcept { return parameterRoutes; }
    // The state a deferred restore applies (or last applied); null before the first.
    const juce::XmlElement* getPendingState() const noexcept { return pendingState.get(); }
    // Whether a state a host set off the message thread still waits for it.
    bool isHostStatePending() const;

private:
    // Declared ahead of the engines that keep it.
    MTSClient* tuningClient = nullptr;

public:
    VxRackFx_MainEngine fxRack;
    TorvinSynthesiser synthesiser;
    juce::MidiKeyboardState keyboardState;

    SynthGlobalData synthGlobalData;
    OscData oscData;
    FilterData filterData;
    EnvData envData;
    LfoData lfoData;
    StepSeqData stepSeqData;
    SahData sahData;
    MathData mathData;
    MacroData macroData;

    // The MIDI-effect models; iterating gives them in routing order.
    MidiFxModels midiFxModels;

    // The effect models; iterating gives them in routing order.
    FxModels fxModels;
    FxRackOrder fxRackOrder;

    PresetBrowserState presetBrowserState;

    // The scope's display renders on this thread while it shows.
    juce::TimeSliceThread scopeThread { "Scope Thread" };
    ScopeData scope;

    VxMidiFX_MainEngine midiFxHost;
    HostTransport transport { { synthGlobalData, midiFxHost, midiFxModels, fxModels, fxRack } };

private:
    // Row -> the model that takes the row's changes, built once the models
    // have their id lists.
    ParameterRouteTable parameterRoutes;

    std::atomic<bool> voiceSettingsPending { false };
    std::atomic<bool> engineResetPending { false };
    std::atomic<int> nonFiniteBlocks { 0 };
    std::atomic<bool> readyForOutput { false };
    // Set from a flush request until the flush runs, and while the instance is
    // built (its constructor starts the flush itself).
    std::atomic<bool> parameterFlushRequested { true };
    int numVoices = maxVoices;
    juce::dsp::ProcessSpec processSpec { 1000.0, 8, 2 };

    // Scratch blocks of the render, sized by prepareToPlay.
    juce::HeapBlock<char> voiceScratchStorage, modValueStorage, modChannelStorage;
    juce::dsp::AudioBlock<float> voiceScratchBlock, modValueBlock, modChannelBlock;

    std::atomic<bool> modSource1ResetPending { false };
    std::atomic<bool> modSource2ResetPending { false };

    std::unique_ptr<juce::XmlElement> pendingState;

    // The parameter values' texts of the last state written.
    ParameterTextCache parameterTexts { numParameters };
    juce::CriticalSection parameterTextLock;
    // Size of the last chunk written, the room the next one starts with.
    std::atomic<size_t> lastStateChunkBytes { 0 };

    // The saved trees as any thread may read them.
    StateTreeCopies stateCopies { [this] (juce::XmlElement& header) { writeStateHeader (header); } };
    // A host's state set off the message thread, kept until the message thread
    // has restored it; a state written meanwhile is this one. Never changed once
    // read, so the message thread restores from it without a copy.
    std::shared_ptr<const PluginStateFormat::State> pendingHostState;
    juce::uint32 pendingHostSerial = 0;
    bool pendingHostInInitialWindow = false;
    juce::CriticalSection pendingHostStateLock;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputFade[2];
    // Taken by the audio thread only, and only with a try-lock.
    juce::CriticalSection mainLock;

    static constexpr int wavetableSlots = 4;
    static constexpr int wavetableLevels = 20;
    static constexpr int wavetableLevelLength = 2049;
    // Two level storages per slot: the voices play one while the other is built.
    juce::dsp::AudioBlock<float> wavetableBlocks[wavetableSlots], wavetableBackBlocks[wavetableSlots];
    vxdsp::ZeroedMemory wavetableStorage[wavetableSlots], wavetableBackStorage[wavetableSlots];
    static constexpr int wavetableLength = 2048;
    // Builds the band-limited levels of changed user wavetables, off the audio thread.
    UserWavetableBuilder wavetableBuilder { oscData };

    void buildParameterRoutes();
    // Whether the MIDI-effect rack, the audio-effect rack and the bottom area are locked.
    struct RackLocks
    {
        bool midi = false, audio = false, bottom = false;
    };
    // Any thread: the parameter rows of a state, less the rows of locked parts
    // (after the first restore).
    void restoreParameters (const PluginStateFormat::Attributes& attributes, bool inInitialWindow, RackLocks locks);
    // The message thread's part of a restore, with the parameter rows or without.
    void restoreState (const juce::XmlElement* state, bool withParameters, bool inInitialWindow);
    void restoreState (const PluginStateFormat::State& state, bool withParameters, bool inInitialWindow);
    // The element's children; its attributes come from `attributes`.
    void restoreStateParts (const PluginStateFormat::Attributes& attributes, const juce::XmlElement& element,
                            bool withParameters, bool inInitialWindow);
    // What every restore ends with, a state of ours or not.
    void endRestore();
    void followStateTrees();
    void writeStateHeader (juce::XmlElement& header);
    void writeStateAfterParameters (juce::XmlElement& element);
    // Whether this thread may touch the state trees: the message thread, a
    // thread holding its lock, or any thread when there is no message manager.
    static bool ownsStateTrees();
    void applyPendingHostState();
    void handleAsyncUpdate() override;
    // The synth models as the voice engine takes them.
    VoiceModels voiceModels() noexcept;
    // One block of at most the prepared size; offset is where it starts in the
    // host's block.
    void processPiece (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int offset);
    int samplesHeldBy (const juce::AudioBuffer<float>& buffer) const noexcept;
    void stopKeyDownVoices();
    void setFadeTargets (float target);
    int parameterRowOf (const juce::String& parameterId) const override;
    void applyPendingFadeTarget();

    EditorBridge editorBridge { *this,
                                { &lfoData.displayChanged, &stepSeqData.displayChanged, &sahData.displayChanged },
                                [this] (int timerId) { timerCallback (timerId); } };
    MidiInputStage midiInput { *this, synthGlobalData, { editorBridge, timerSaveLearn, timerWheelDisplay, timerControllerQueue } };
    // New fade target from the message thread, taken over by the next block (NaN: none).
    std::atomic<float> pendingFadeTarget { std::numeric_limits<float>::quiet_NaN() };
    juce::MidiBuffer blockMidi;
    // A longer host block's MIDI: one piece's share, and what goes back to the host.
    juce::MidiBuffer pieceMidi, pieceMidiOut;
    // Copies between the block's buffers in one pass each.
    MidiBlockWriter midiCopier;
    MidiFxEchoReleaseList timedScratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvinAudioProcessor)
};
