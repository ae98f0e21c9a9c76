#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/ControllerQueue.h"
#include "core/EditorBridge.h"
#include "core/WheelQueue.h"
#include "dsp/kernels/ZeroedMemory.h"
#include "engine/midifx/host/MidiBlockWriter.h"
#include "engine/midifx/host/MidiFxNoteRecords.h"
#include "engine/midifx/host/NoteOutputTracker.h"

class PluginSettingState;
class SynthGlobalData;
class VxParamBase;

// The processor's MIDI input: sorts the host's MIDI of a block into note
// events, controller values and pass-through messages, keeps the keys held at
// the input and the chain's sounding output notes, and carries the editor's
// wheels to the audio thread and the input's wheel values back to the editor.
class MidiInputStage
{
public:
    // The timers the input requests, with their ids.
    struct Timers
    {
        EditorBridge& bridge;
        int saveLearn;       // a learned controller was assigned
        int wheelDisplay;    // wheel values for the editor are waiting
        int controllerQueue; // controller values were queued
    };

    MidiInputStage (PluginSettingState& settings, const SynthGlobalData& synthGlobalData, Timers timers);

    // Message thread: the editor's wheels, taken over at the start of the next block.
    void pushPitchWheel (float value);
    void pushModWheel (float value);

    // Audio thread, under the processor's main lock. Timers are only requested
    // from the editor bridge, never started here.
    void addEditorWheels (juce::MidiBuffer& midi, int channel);
    void beginBlock() noexcept { noteEvents.clearQuick(); }
    void handleMidiInput (const juce::MidiBuffer& hostMidi, juce::MidiBuffer& blockMidi, int numSamples);
    void numberNoteEvents();
    void clearHeldNotes() noexcept { heldNotes.clearQuick(); }
    // No key is held at the input and no note sounds at the chain's output.
    bool hasNoNotes() const noexcept { return heldNotes.isEmpty() && noteOutputTracker.trackedNotes.isEmpty(); }

    MidiFxNoteEventList& getNoteEvents() noexcept { return noteEvents; }
    MidiFxHeldKeyList& getHeldNotes() noexcept { return heldNotes; }
    NoteOutputTracker& getNoteOutputTracker() noexcept { return noteOutputTracker; }

    // Message thread: sets the parameters of the values queued so far, in
    // arrival order, and drops them.
    void applyQueuedControllers (VxParamBase& holder);
    const ControllerQueue& getControllerQueue() const noexcept { return controllerQueue; }

    // Wheel values of the host's MIDI for the editor's wheels.
    std::atomic<int> modWheelDisplayValue { 0 };
    std::atomic<bool> modWheelDisplayPending { false };
    std::atomic<int> pitchWheelDisplayValue { 0 };
    std::atomic<bool> pitchWheelDisplayPending { false };

private:
    static constexpr int numKeys = 128;
    static constexpr int numNoteIds = 16383;      // ids run 0..16382
    static constexpr int maxLinkedNotes = 16384;  // tracked notes reached in O(1); later ones are scanned

    // Per key, while a block is numbered: its tracked notes in order, linked
    // through nextOfKey, and how far its note-offs have got.
    struct KeyChain
    {
        int first = -1, last = -1;  // linked tracked notes of the key
        int passed = -1;            // every note of the key up to this index is ended
        int scannedTo = 0;          // unlinked notes before this index hold other keys
        int lastOnId = 0;           // id of the key's last note-on
        bool struck = false;
    };

    // The keys whose note-offs carried an id in this block, by id. All zero
    // bytes are an empty entry.
    struct TakenKeys
    {
        uint32_t stamp;      // the block the bits belong to
        uint64_t bits[2];
    };

    static bool isKey (int key) noexcept { return juce::isPositiveAndBelow (key, numKeys); }
    // A key's note-off or note-on (velocity 1..127) at sample p of a block of n.
    void addNoteOff (int key, int p);
    void addNoteOn (int key, int velocity, int p, int n);
    // Removes the key's held entries, calling visitRemoved with each in turn.
    template <typename Visit>
    void removeHeldKey (int key, Visit visitRemoved);
    // While the input is read, each key's entry in the held list is found
    // at once: a key held at most once has its position noted, and the entry
    // of a key let go stays as a gap until the read ends.
    void indexHeldKeys() noexcept;
    void closeHeldGaps() noexcept;
    void linkTrackedNote (int trackedIndex) noexcept;
    int nextTrackedOfKey (int key, int after) noexcept;
    bool isTaken (int key, int noteId) const noexcept;
    void markTaken (int key, int noteId) noexcept;

    PluginSettingState& settings;
    const SynthGlobalData& synthGlobalData;
    Timers timers;

    MidiFxNoteEventList noteEvents;
    MidiFxHeldKeyList heldNotes;
    NoteOutputTracker noteOutputTracker;
    MidiBlockWriter outWriter;
    ControllerQueue controllerQueue;
    WheelQueue pitchBendQueue, modWheelQueue;

    static constexpr int gapKey = std::numeric_limits<int>::min();
    static constexpr int heldRoom = 2 * MidiBlockWriter::eventsWithoutGrowing;
    std::array<int, numKeys> heldAt {};   // -1: the key is not held
    bool heldIndexed = false;             // false: the held list is searched
    int heldGaps = 0;

    std::array<KeyChain, numKeys> keyChains;
    std::vector<int> nextOfKey;         // next tracked note of the same key, or -1
    // Zeroed, and resident only for the ids that come to be marked.
    vxdsp::ZeroedMemory takenKeyMemory;
    TakenKeys* takenKeys = nullptr;
    uint32_t blockStamp = 0;

    JUCE_DECLARE_NON_COPYABLE (MidiInputStage)
};
