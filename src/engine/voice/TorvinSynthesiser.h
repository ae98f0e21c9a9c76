#pragma once

#include "engine/voice/MasterVolumeCurve.h"
#include "engine/voice/filter/FilterLaneRunner.h"
#include "engine/voice/limiter/VxLimiter.h"
#include "engine/voice/mod/ModChannelReaders.h"
#include "dsp/kernels/ZeroedMemory.h"
#include "engine/voice/mod/Torvin_LfoEngine.h"
#include "engine/voice/mod/Torvin_MacroEngine.h"
#include "engine/voice/mod/Torvin_SahEngine.h"
#include "engine/voice/mod/Torvin_StepSeqEngine.h"
#include "engine/voice/mod/VxMod_MpeEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class SynthGlobalData;
class OscData;
class FilterData;
class LfoData;
class StepSeqData;
class SahData;
class MacroData;
class TorvinVoice;
struct VoiceModels;

// The instrument's note handler: plays Poly, Mono or Legato over the usable
// voices without ever stealing one (room is made ahead of time by fading
// voices out quickly), writes the MIDI modulation sources, and renders each
// stretch between MIDI events: shared modulators, voices, effects rack,
// master volume, boost and limiter.
class TorvinSynthesiser : public juce::Synthesiser
{
public:
    static constexpr int maxVoices = 20;
    static constexpr float boostFactor = 1.9952623f;
    static constexpr int poly = 0, mono = 1, legato = 2;

    // Reads the global, oscillator, filter, LFO, step-sequencer,
    // sample-and-hold and macro models of the given set.
    explicit TorvinSynthesiser (const VoiceModels& models);
    ~TorvinSynthesiser() override;

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Quick-releases every voice whose key is down, fades released voices,
    // leaves pedal-held voices alone, empties the note lists and lets the
    // wheel and pressure values reach their targets.
    void releaseAllVoices();

    // After a sample that was not a finite number: stops every voice at once
    // with its state cleared, empties the note lists and resets the limiter
    // (the processor clears the effects rack alongside). When the
    // voices are busy elsewhere (the try-lock fails) they are reset at the
    // start of the next render instead.
    void resetSound() noexcept;

    // The master section after the effects rack: master volume, boost and the
    // limiter, over a whole block.
    void renderMasterSection (juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept;

    // How many voices, from the front of the voice list, notes may use;
    // the voices beyond them are stopped with their state cleared.
    void setUsableVoices (int numVoices) noexcept;
    // Poly: synth_voicenumb + 6 (6 to 20); Mono and Legato: 5.
    static int usableVoicesFor (int mode, int voiceNumber) noexcept;
    int getUsableVoices() const noexcept { return usableVoices; }

    // 0 poly, 1 mono, 2 legato.
    void setVoiceMode (int mode) noexcept { voiceMode = juce::jlimit (0, 2, mode); }
    int getVoiceMode() const noexcept { return voiceMode; }

    // Views of processor-owned blocks: shared modulator outputs (11 x block
    // size), MIDI source values (1 x 7) and room for the display voice's
    // modulation channels (16 x block size).
    void setGlobalModBlock (juce::dsp::AudioBlock<float> block) noexcept { globalModBlock = block; }
    void setMidiSourceBlock (juce::dsp::AudioBlock<float> block) noexcept { midiSourceBlock = block; }
    void setDisplayModBlock (juce::dsp::AudioBlock<float> block) noexcept;
    // The display voice's modulation channels as the last stretch left them,
    // in the shape of the display block: the voice's own channels, or the
    // display block holding a copy while no voice of that shape is shown (and
    // until a voice first is). The view stays valid from one stretch to the
    // next; only its channel pointers move. Taken after setDisplayModBlock.
    juce::dsp::AudioBlock<float> getDisplayModChannels() const noexcept
    {
        return { shownChannels, juce::jmin (displayModBlock.getNumChannels(), (size_t) numDisplayChannels),
                 displayModBlock.getNumSamples() };
    }
    // The display channels that their readers (the effects rack) may read
    // in the next block, besides those the voices' own readers take: the
    // display voice writes these too. Every channel until told otherwise.
    void setDisplayReadChannels (uint32_t channels) noexcept { displayReadChannels = channels; }
    uint32_t getDisplayReadChannels() const noexcept { return displayReadChannels; }
    // On: the display voice's channels are copied into the display block
    // after every stretch, which the view then always shows (the reference
    // the shown channels must read as).
    void setCopiesDisplayChannels (bool shouldCopy) noexcept { copiesDisplayChannels = shouldCopy; }

    // The framework's block loop (voices rendered between events in stretches
    // of at least 32 samples), with note messages read from their bytes.
    using juce::Synthesiser::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, int startSample, int numSamples);

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void handleAftertouch (int midiChannel, int midiNoteNumber, int aftertouchValue) override;
    void handleChannelPressure (int midiChannel, int channelPressureValue) override;

    int countSoundingVoices() const;
    int getNumActiveVoices() const;

    static void removeNoteFromList (std::vector<int>& list, int note);

    // Read by the voices while they start.
    int getLastNote() const noexcept { return lastNote; }
    bool isLegatoActive() const noexcept { return legatoActive; }
    int getNoteOnCounter() const noexcept { return noteOnCounter; }
    int getDisplayVoice() const noexcept { return displayVoice; }
    // The voice whose modulation channels the display block takes after this
    // stretch (nullptr: none), and a few channels of block size that the
    // voices use in turn while they start their chunks: 0 to 3 take the
    // modulators nobody reads, 4 is the modulator engines' work block.
    const TorvinVoice* getModDisplayVoice() const noexcept { return modDisplayVoice; }
    // The modulation channels read in this stretch, by the readers of the
    // synthesiser's models (voices on the same models take them from here).
    const ModChannelReaders& getChannelReaders() const noexcept { return channelReaders; }
    uint32_t getReadModChannels() const noexcept { return readModChannels; }
    juce::dsp::AudioBlock<float> getModScratch() const noexcept { return modScratch; }
    // The voices' work blocks that last only through one call of their
    // stages (TorvinVoice::numScratchChannels): the voices render one after
    // another, so one block serves them all.
    juce::dsp::AudioBlock<float> getVoiceScratch() const noexcept { return sharesVoiceScratch ? voiceScratch : juce::dsp::AudioBlock<float>(); }
    // Off: every voice works in its own blocks (the reference the shared
    // scratch must render as).
    void setSharesVoiceScratch (bool shouldShare) noexcept { sharesVoiceScratch = shouldShare; }
    static constexpr int numModScratchChannels = 5;
    static constexpr int modWorkChannel = 4;
    // Every voice writes every modulation channel and its modulator engines
    // work in blocks of their own (the tests' reference).
    void setWritesEveryModChannel (bool shouldWrite) noexcept { writesEveryModChannel = shouldWrite; }
    bool getWritesEveryModChannel() const noexcept { return writesEveryModChannel; }

    // The note handlers keep what they look at per voice (its note, whether
    // it sounds, whether it fades quickly) in step with the voices while a
    // block's events are taken, instead of asking every voice per note, and
    // count the note list's entries per note. On, each event of a block also
    // compares what is kept with the voices and the list themselves and
    // counts the times they differ.
    void setChecksKeptVoices (bool shouldCheck) noexcept { checksKeptVoices = shouldCheck; }
    int getKeptVoiceChecks() const noexcept { return keptVoiceChecks; }   // those with the voices' state kept
    int getKeptVoiceMismatches() const noexcept { return keptVoiceMismatches; }

    // The notes switched on, in the order they came: gathered from the note
    // list's slots into a view of its own, on the thread that holds the voices.
    const std::vector<int>& getNoteList() const noexcept;
    const std::vector<int>& getHeldKeys() const noexcept { return heldKeys; }

    const VxLimiter& getLimiter() const noexcept { return limiter; }

    // The shared modulator engines (voice index 0).
    const Torvin_LfoEngine& getLfoEngine (int unit) const noexcept { return lfoEngines[juce::jlimit (0, 1, unit)]; }
    const Torvin_StepSeqEngine& getStepSeqEngine (int unit) const noexcept { return stepSeqEngines[juce::jlimit (0, 2, unit)]; }
    const VxMod_MpeEngine& getMpeEngine (int unit) const noexcept { return mpeEngines[juce::jlimit (0, 2, unit)]; }
    const Torvin_SahEngine& getSahEngine() const noexcept { return sahEngine; }

protected:
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* sound, int midiChannel,
                                           int midiNoteNumber, bool stealIfNoneAvailable) const override;
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    void handleMidiEvent (const juce::MidiMessage&) override;

private:
    struct ReleaseCandidate
    {
        int stamp, voiceIndex, note;
    };

    TorvinVoice* voiceAt (int index) const noexcept
    {
        if (juce::isPositiveAndBelow (index, juce::jmin ((int) maxVoices, voices.size()))
            && seenVoices[(size_t) index] == voices.getUnchecked (index))
            return typedVoices[(size_t) index];

        return uncachedVoiceAt (index);
    }
    TorvinVoice* uncachedVoiceAt (int index) const noexcept;
    // The voices' state as the note handlers read it, by list position; valid
    // only inside a block's render (the lock held, the voices checked), and
    // only for up to maxVoices voices, all of them TorvinVoice.
    struct KeptVoices
    {
        static constexpr int numNotes = 128;
        bool valid = false;
        uint32_t active = 0;    // a note playing
        uint32_t fading = 0;    // the amplitude envelope quick-releasing
        int note[maxVoices] {};
        uint32_t byNote[numNotes] {};
    };
    // True when the kept state holds (built now if need be) and the note has
    // an entry.
    bool keepsVoicesFor (int note) noexcept
    {
        return voiceTypesChecked && juce::isPositiveAndBelow (note, KeptVoices::numNotes)
            && (kept.valid || rebuildKeptVoices());
    }
    bool rebuildKeptVoices() noexcept;
    // After the voice at that position may have changed.
    void keepVoice (int index) noexcept;
    void forgetKeptVoices() noexcept { kept.valid = false; }
    bool keptVoicesMatch() const noexcept;
    void quickReleaseAt (int index);
    // The first `limit` voices as TorvinVoice (null where a voice is of
    // another type), checked against the list once rather than per voice.
    struct VoiceSpan
    {
        TorvinVoice* const* first;
        int count;
        TorvinVoice* const* begin() const noexcept { return first; }
        TorvinVoice* const* end() const noexcept { return first + count; }
    };
    VoiceSpan cachedVoices (int limit) const noexcept;
    // A note-on or note-off from its bytes; any other message as a MidiMessage.
    void handleBlockEvent (const juce::MidiMessageMetadata& event);
    // The note handlers with the lock already held.
    void startNoteLocked (int midiChannel, int midiNoteNumber, float velocity);
    void stopNoteLocked (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff);
    // The first free usable voice, made the display voice.
    TorvinVoice* takeFreeVoice (juce::SynthesiserSound* sound) noexcept;
    // The voice to start (null for none), made the display voice.
    TorvinVoice* takeVoice (TorvinVoice* voice) noexcept;
    // Remembers each voice as a TorvinVoice (or none), so that finding a voice
    // costs no type check while the voices stay the same.
    void cacheVoiceTypes() const noexcept;
    void makeRoomForNote (int midiChannel);
    // Steals voices while `sounding` (the voices sounding now) leaves too little room.
    void makeRoomPoly (int sounding);
    void quickRelease (TorvinVoice& voice);
    void writeMidiSource (int index, float value) noexcept;
    float midiSource (int index) const noexcept;
    bool latchSwitchOn (int source) const noexcept;

    void runSharedModulators (int n) noexcept;
    // The shared engine of a unit position (0 LFO1, 1 LFO2, 2 sample-and-hold,
    // 3-5 the SEQ/MEnv units in their current mode).
    Torvin_ModEngineBase& sharedEngineAt (int position) noexcept;
    void applyMasterGain (juce::AudioBuffer<float>& output, int startSample, int n,
                          juce::SmoothedValue<float> (&smoothers)[2]) noexcept;
    void applyLimiter (juce::AudioBuffer<float>& output, int startSample, int n) noexcept;
    void updateDisplayVoice() noexcept;
    // Whether the display channels can show the voice's own channels.
    bool canShowChannelsOf (const TorvinVoice* voice) const noexcept;
    // The display block takes the values shown, which it shows from then on.
    void keepShownChannels() noexcept;
    // The voice at that position in the voice list.
    void showChannelsOf (const TorvinVoice& voice, int position) noexcept;
    // Every voice's render in stages, the filter cores of all voices side by
    // side in SIMD lanes.
    void renderVoicesSideBySide (juce::AudioBuffer<float>& output, int startSample, int numSamples);
    void resetVoicesAndLimiter() noexcept;

    MasterVolumeCurve volumeCurve;
    juce::SmoothedValue<float> modWheelSmoother { 0.0f };
    juce::SmoothedValue<float> pressureSmoother { 0.0f };
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    int displayVoice = -1;
    int lastDisplayVoice = -1;
    int lastNote = -1;
    float lastVelocity = 0.0f;
    float pressureValue = 0.0f;
    float modWheelValue = 0.0f;
    int usableVoices = 4;
    int voiceMode = 0;
    bool legatoActive = false;
    bool displayWasActive = false;
    int sampleCounter = 0;
    int noteOnCounter = 0;
    bool polyAftertouchSeen = false;
    bool sustainDown = false;

    SynthGlobalData* globalData;
    FilterData* filterData;
    LfoData* lfoData;
    StepSeqData* stepSeqData;
    SahData* sahData;
    OscData* oscData;

    // Models the synthesiser was built without are replaced by default ones
    // of its own, so the shared engines always have data to read.
    std::unique_ptr<SynthGlobalData> ownGlobalData;
    std::unique_ptr<LfoData> ownLfoData;
    std::unique_ptr<StepSeqData> ownStepSeqData;
    std::unique_ptr<SahData> ownSahData;
    std::unique_ptr<MacroData> ownMacroData;
    Torvin_LfoEngine lfoEngines[2];
    Torvin_StepSeqEngine stepSeqEngines[3];
    VxMod_MpeEngine mpeEngines[3];
    Torvin_SahEngine sahEngine;
    Torvin_MacroEngine macroEngine;
    // LFO1, LFO2, sample-and-hold, step sequencers 1-3, multi-point envelopes 1-3.
    juce::Array<Torvin_ModEngineBase*> engines;

    bool sharedUnitActive[6] {};
    bool anySharedUnitActive = false;
    juce::dsp::AudioBlock<float> globalModBlock, midiSourceBlock, displayModBlock;
    const TorvinVoice* modDisplayVoice = nullptr;
    static constexpr int numDisplayChannels = 16;
    float* shownChannels[numDisplayChannels] {};
    // The voice whose channels the display channels show (nullptr: the
    // display block), and its position in the voice list.
    const TorvinVoice* shownVoice = nullptr;
    int shownPosition = -1;
    bool copiesDisplayChannels = false;
    uint32_t displayReadChannels = ModChannelReaders::allChannels;
    ModChannelReaders channelReaders;
    uint32_t readModChannels = ModChannelReaders::allChannels;
    bool writesEveryModChannel = false;
    vxdsp::ZeroedMemory modScratchStorage, voiceScratchStorage;
    juce::dsp::AudioBlock<float> modScratch, voiceScratch;
    bool sharesVoiceScratch = true;
    juce::Random random;
    float alternateValue = -1.0f;

    static constexpr int unitOrder[6] { 0, 1, 3, 4, 5, 2 };
    static constexpr int envelopeDisplayIds[4] { 13, 14, 15, 16 };
    int sourceDisplayIds[7] { 0, 1, 2, 3, 4, 5, 6 };

    // The voices as cacheVoiceTypes last saw them; an entry counts only while
    // the voice at its index is still the one seen.
    mutable std::array<juce::SynthesiserVoice*, maxVoices> seenVoices {};
    mutable std::array<TorvinVoice*, maxVoices> typedVoices {};
    // Set while a block's render holds the lock with the cache checked: the
    // voices cannot change until it ends.
    bool voiceTypesChecked = false;
    // Set at the start of a block's render when no voice past the usable ones sounds.
    bool pastUsableSilent = false;

    KeptVoices kept;
    bool checksKeptVoices = false;
    int keptVoiceChecks = 0, keptVoiceMismatches = 0;

    std::vector<int> heldKeys, sustainedNotes;
    // The notes switched on, in the order they came (a note may come more
    // than once), bounded by listCapacity. Kept in slots: a note taken off
    // leaves a gap that the slots close up only once they are full, and each
    // note 0..127 links its slots in order, so that taking it off touches
    // only those.
    static constexpr int listCapacity = 256;
    void listNote (int note) noexcept;
    void unlistNote (int note) noexcept;
    void clearNoteList() noexcept;
    bool hasListedNotes() const noexcept { return listedLive > 0; }
    int highestListedNote() const noexcept;
    bool isGap (int slot) const noexcept { return ((slotGaps[(size_t) slot >> 6] >> (slot & 63)) & 1) != 0; }
    void closeListGaps() noexcept;
    std::vector<int> noteSlots;
    std::array<uint64_t, listCapacity / 64> slotGaps {};
    std::array<int, KeptVoices::numNotes> firstSlotOf {}, lastSlotOf {};
    std::array<int, listCapacity> nextSlot {};
    std::array<int, KeptVoices::numNotes> listedCounts {};
    int listedOthers = 0, listedLive = 0;
    mutable std::vector<int> noteListView;
    std::vector<ReleaseCandidate> releaseCandidates;

    juce::SmoothedValue<float> volumeSmoothers[2] { 0.0f, 0.0f };
    juce::SmoothedValue<float> boostSmoothers[2] { 0.0f, 0.0f };
    VxLimiter limiter;
    FilterLaneRunner filterLanes;
    int reportedLatency = -1;
    std::atomic<bool> soundResetPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvinSynthesiser)
};
