/*
 * Runs a polyphonic synthesiser plug-in: it renders MIDI to stereo audio, routes parameter changes
 * to the engine's models, and saves and restores its whole state. For sound, processBlock cuts
 * long host blocks into prepared lengths, and processPiece takes each through MIDI effects,
 * voices, effects rack, master section and fade. The message thread owns the trees; other threads
 * read stateCopies and leave a restore in pendingHostState. Atomic flags carry requests to the
 * audio thread, which try-locks mainLock and outputs silence if it is taken. One-shot timers order
 * the slower steps, such as fade, restore, engine reset and undo clearing.
 */
#include "core/TorvinAudioProcessor.h"

#include "core/StateChunkWriter.h"

#include "core/PluginStateFormat.h"
#include "models/Fft2048.h"
#include "models/StateText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Whether every sample is a finite number, in one pass without a branch per
// sample: the magnitude bits of infinity and NaN are 0x7f800000 and above.
bool allFinite (const float* samples, int n) noexcept
{
    juce::uint32 largest = 0;
    for (int i = 0; i < n; ++i)
    {
        juce::uint32 bits;
        // Copying the bytes reads the float's bits without breaking the aliasing rules that a
        // pointer cast would.
        std::memcpy (&bits, samples + i, sizeof (bits));
        // The mask drops the sign, so negative values compare by magnitude: -1.0f is 0xbf800000
        // and becomes 0x3f800000, while minus infinity becomes 0x7f800000 and is caught.
        largest = juce::jmax (largest, bits & 0x7fffffffu);
    }
    // With n at 0 the maximum stays 0, so an empty run counts as finite.
    return largest < 0x7f800000u;
}

// Fixed positions in the parameter table, read by applyVoiceSettings. They must move with the
// table if rows are inserted before them.
constexpr int rowVoiceMode = 24;
constexpr int rowVoiceNumber = 25;

// Points all carry the type name "point1"; their place among the unit's children tells them apart.
// No undo manager is passed, so building a tree leaves no undo step.
juce::ValueTree makeMpeEnvPoint (double x, double y, int type)
{
    juce::ValueTree point ("point1");
    point.setProperty ("xfactor", x, nullptr);
    point.setProperty ("yfactor", y, nullptr);
    point.setProperty ("breakflag", true, nullptr);
    point.setProperty ("ptype", type, nullptr);
    return point;
}

// Three units with two points each, both at the same height, so the default shape has no slope
// between its points.
juce::ValueTree makeDefaultMpeEnvTree()
{
    juce::ValueTree root ("mpenv_master");
    for (int unit = 1; unit <= 3; ++unit)
    {
        juce::ValueTree unitTree ("mpenv_unit" + juce::String (unit));
        // The literals are floats widened to double, so the tree holds the float's rounding.
        // Writing them as plain double literals would change the stored values and the text saved
        // from them.
        unitTree.appendChild (makeMpeEnvPoint ((double) -0.0014619883f, (double) 0.9057971f, 0), nullptr);
        unitTree.appendChild (makeMpeEnvPoint ((double) 0.98099416f, (double) 0.9057971f, 1), nullptr);
        root.appendChild (unitTree, nullptr);
    }
    return root;
}

// Builds 3 units of 32 steps with 4 notes each, 384 zero properties in all. Units, steps and notes
// are numbered from 1 in their names.
juce::ValueTree makeDefaultArpTree()
{
    juce::ValueTree root ("arp_master");
    for (int unit = 1; unit <= 3; ++unit)
    {
        juce::ValueTree unitTree ("arp_unit" + juce::String (unit));
        for (int step = 1; step <= 32; ++step)
        {
            juce::ValueTree stepTree ("step" + juce::String (step));
            for (int n = 1; n <= 4; ++n)
                stepTree.setProperty ("note" + juce::String (n), 0, nullptr);
            unitTree.appendChild (stepTree, nullptr);
        }
        root.appendChild (unitTree, nullptr);
    }
    return root;
}

// The host's position at a piece that starts `samples` into the host's block.
juce::AudioPlayHead::PositionInfo movedOn (juce::AudioPlayHead::PositionInfo position, int samples, double rate)
{
    // The first piece, a stopped transport and an unusable rate keep the host's position as it is.
    // Writing the test as a negated comparison also catches a rate that is not a number, before
    // the divisions below.
    if (samples <= 0 || ! position.getIsPlaying() || ! (rate > 0.0))
        return position;

    if (auto time = position.getTimeInSamples())
        position.setTimeInSamples (*time + samples);
    // For a piece starting 512 samples in at 48000 Hz, this adds 512 / 48000, about 0.0107
    // seconds.
    if (auto seconds = position.getTimeInSeconds())
        position.setTimeInSeconds (*seconds + samples / rate);
    // Beats can be moved only when the tempo is known too. At 120 bpm, 512 samples at 48000 Hz add
    // 512 * 2 / 48000, about 0.0213 quarter notes.
    if (auto ppq = position.getPpqPosition())
        if (auto bpm = position.getBpm())
            position.setPpqPosition (*ppq + samples * (*bpm / 60.0) / rate);
    return position;
}

// The room a block's MIDI buffer keeps: a dense block's short events (and the
// note-offs the MIDI path adds to them), or 16 bytes a sample of a long block.
size_t midiBufferBytes (int blockSize)
{
    // JUCE's MidiBuffer stores a 4-byte time and a 2-byte length before the message, so a 3-byte
    // event takes 9 bytes.
    constexpr int bytesPerEvent = (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + 3;
    // A block size of 0, as the constructor passes, leaves the event-based term as the floor. A
    // block of 4096 samples asks for at least 65536 bytes.
    return (size_t) juce::jmax (2 * MidiBlockWriter::eventsWithoutGrowing * bytesPerEvent, blockSize * 16);
}

// The returned block is a view into the storage passed in, so the storage must outlive it, and
// allocating again from the same storage invalidates earlier views. The memory is cleared because
// the allocation itself leaves it unset.
template <typename Sample>
juce::dsp::AudioBlock<Sample> allocateBlock (juce::HeapBlock<char>& storage, size_t channels, size_t samples)
{
    auto block = juce::dsp::AudioBlock<Sample> (storage, channels, samples);
    block.clear();
    return block;
}
} // namespace

//==============================================================================
TorvinAudioProcessor::TorvinAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      VxParamBase (static_cast<juce::AudioProcessor&> (*this)),
      tuningClient (MTS_RegisterClient()),
      fxRack (&fxRackOrder, fxModels, &scope),
      synthesiser (voiceModels()),
      midiFxModels (scaleTree),
      midiFxHost (&synthGlobalData, midiFxModels, midiFxOrder, tuningClient)
{
    // Reserved here so that processPiece can fill the list on the audio thread without allocating;
    // its clearQuick keeps this room from block to block.
    timedScratch.ensureStorageAllocated (256);
    for (auto* midi : { &blockMidi, &pieceMidi, &pieceMidiOut })
        midi->ensureSize (midiBufferBytes (0));

    // Sizes that hold until the first prepareToPlay. The block length must not be 0, because
    // processBlock steps through long blocks by it. A host asking for 48000 Hz and 512 samples
    // differs from this pair, so prepareToPlay then does its full work.
    processSpec = { 1000.0, 8, 2 };

    // The scope starts its thread while it is showing.
    scope.resetChannelBuffers();

    mpeEnvTree = makeDefaultMpeEnvTree();
    arpTree = makeDefaultArpTree();

    initialiseDataModels();
    buildParameterRoutes();

    for (int k = 0; k < numVoices; ++k)
        synthesiser.addVoice (new TorvinVoice (k, &synthesiser, voiceModels(), tuningClient));
    synthesiser.addSound (new TorvinSound());

    // While this is false, parameterChanged does not start the preset-modified and undo timers, so
    // filling the trees is not taken for an edit.
    stateTreesReady = false;
    initialiseStateTrees();
    stateTreesReady = true;

    loadSettings();
    // Comes after the trees are filled and the settings loaded. The members are followed by
    // address, so they must stay where they are for the processor's lifetime.
    followStateTrees();

    // Registered after the trees are set up, so their first values do not come back through
    // valueTreePropertyChanged.
    midiFxTree.addListener (this);

    editorBridge.createTimers ({ timerMidiFxOrder, timerPresetModified, timerUndoGroup, timerDeferredRestore, timerFadeIn,
                                 timerInitialWindow, timerWheelDisplay, timerDisplayStart, timerEngineReset,
                                 timerRefreshCounter, timerLearnTimeout, timerControllerQueue, timerSaveLearn,
                                 timerUndoCommand, timerClearUndo, timerParameterFlush, timerReady });

    // Slots get a front and a back block of equal size, both handed to oscData before the first
    // rebuild at the end of this constructor. processPiece picks up finished tables through
    // takeBuiltWavetables.
    for (int slot = 0; slot < wavetableSlots; ++slot)
    {
        // Resident only once a user wavetable is built into them.
        wavetableBlocks[slot] = wavetableStorage[slot].allocateBlock ((size_t) wavetableLevels, (size_t) wavetableLevelLength);
        wavetableBackBlocks[slot] = wavetableBackStorage[slot].allocateBlock ((size_t) wavetableLevels, (size_t) wavetableLevelLength);
        oscData.setWavetableBlock (wavetableBlocks[slot], slot);
        oscData.setWavetableBackBlock (wavetableBackBlocks[slot], slot);
    }
    // The handler captures this processor, so the destructor replaces it with an empty one before
    // the members go.
    oscData.setRebuildHandler ([this] { wavetableBuilder.rebuildDirty(); });
    rebuildDirtyWavetables();

    // A host may build an instance on a thread of its own without waiting for
    // the message thread: callbacks there begin once the instance is whole.
    startTimer (timerDisplayStart, 1000);
    // Closes the initial restore window after two seconds if no restore has closed it sooner.
    // While it is open, a restore takes the lock settings from the state instead of obeying the
    // present ones.
    startTimer (timerInitialWindow, 2000);
    // processPiece outputs silence until this timer fires and sets readyForOutput, two seconds
    // from here.
    startTimer (timerReady, 2000);
    startParameterFlush();
    // Must be false for the next parameterChanged to start the flush timer; left true, later
    // changes would find the flag taken and start nothing.
    parameterFlushRequested.store (false);
}

// The order matters: the message thread is shut out first, then the callbacks into this object are
// cut, and the settings are saved while the members are still whole.
TorvinAudioProcessor::~TorvinAudioProcessor()
{
    // Timer callbacks and tree listeners of this instance run on the message
    // thread: keep it out until every member and base is gone.
    lockMessageThreadForDestruction();
    oscData.setRebuildHandler ({});

    // Registration can yield no client, so the pointer is tested. Clearing it afterwards keeps the
    // stale handle from being used again in this destructor.
    if (tuningClient != nullptr)
        MTS_DeregisterClient (tuningClient);
    tuningClient = nullptr;

    // A save still waiting on timerSaveLearn would be lost when the timers stop below, so the
    // settings are written here directly.
    saveSettings();

    // Timer 23 and the request poll too: no timer fires into the members being destroyed.
    for (int id = 0; id <= timerReady; ++id)
        stopTimer (id);
    editorBridge.stopTimer (EditorBridge::pollTimerId);

    midiFxTree.removeListener (this);
}

//==============================================================================
const juce::String TorvinAudioProcessor::getName() const { return "TORVIN"; }
// The buffers are kept on purpose of the early return in prepareToPlay: a host that stops and
// starts again with the same rate and block size gets no new allocation, so anything freed here
// would be missing.
void TorvinAudioProcessor::releaseResources() {}
// An endless tail tells the host to keep calling processBlock after its notes have ended, so that
// long releases and effects are not cut off.
double TorvinAudioProcessor::getTailLengthSeconds() const { return std::numeric_limits<double>::infinity(); }
bool TorvinAudioProcessor::acceptsMidi() const { return true; }
bool TorvinAudioProcessor::producesMidi() const { return false; }
bool TorvinAudioProcessor::isMidiEffect() const { return false; }
bool TorvinAudioProcessor::hasEditor() const { return true; }
int TorvinAudioProcessor::getNumPrograms() { return 1; }
int TorvinAudioProcessor::getCurrentProgram() { return 0; }
void TorvinAudioProcessor::setCurrentProgram (int) {}
const juce::String TorvinAudioProcessor::getProgramName (int) { return {}; }
void TorvinAudioProcessor::changeProgramName (int, const juce::String&) {}

// Stereo is the one output accepted, which matches processPiece: it clears a buffer that does not
// have two channels and renders nothing.
bool TorvinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
// Hosts call these on threads of their own, and may hold their own locks
// while their message thread waits for them, so neither waits for the message
// thread. The trees belong to the message thread: another thread writes a
// state from their copies, and its restore is handed to the message thread.
void TorvinAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // On the owning thread a state still waiting is applied first, so the chunk written below
    // holds what the host last set.
    if (ownsStateTrees())
    {
        applyPendingHostState();
    }
    else
    {
        std::shared_ptr<const PluginStateFormat::State> pending;
        {
            // The lock covers just the copying of the shared pointer. That pointer keeps the state
            // alive while it is written, even if the message thread drops its own reference
            // meanwhile.
            const juce::ScopedLock sl (pendingHostStateLock);
            pending = pendingHostState;
        }
        if (pending != nullptr)
        {
            // Until the waiting state is applied, the tree copies still describe the one before
            // it. Writing the waiting state back gives the host what it has just set.
            PluginStateFormat::writeChunk (*pending, destData);
            return;
        }
    }

    writeStateChunk (destData);
}

void TorvinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk that is not a whole state of ours changes nothing at all.
    std::shared_ptr<const PluginStateFormat::State> state = PluginStateFormat::readChunk (data, sizeInBytes, stateType);
    if (state == nullptr)
        return;

    if (ownsStateTrees())
    {
        {
            // The state being restored now is newer than one left by another thread. The old one
            // and its pending update are dropped, or they would overwrite this restore a moment
            // later.
            const juce::ScopedLock sl (pendingHostStateLock);
            pendingHostState.reset();
            ++pendingHostSerial;
        }
        cancelPendingUpdate();
        restoreState (*state, true, initialRestoreWindow.load());
        return;
    }

    // The parameters at once, as host automation reaches them, so that the
    // host reads the restored values as soon as the call returns; the trees
    // on the message thread.
    const bool inInitialWindow = initialRestoreWindow.load();
    // This thread may not touch the trees, so the locks come from the copies as text, and a
    // leading number above 0 counts as locked.
    const RackLocks locks { PluginStateFormat::leadingInt (stateCopies.treeProperty ("midifx", "midifx_lock")) > 0,
                            PluginStateFormat::leadingInt (stateCopies.treeProperty ("fxrack_master", "audiofx_lock")) > 0,
                            PluginStateFormat::leadingInt (stateCopies.treeProperty ("uistate", "bottompanel_lock")) > 0 };
    // While this is set, parameterChanged does not mark the preset as modified or open an undo
    // step for the values written here.
    restoreInProgress.store (true);
    restoreParameters (state->attributes, inInitialWindow, locks);
    initialRestoreWindow.store (false);
    restoreInProgress.store (false);

    {
        const juce::ScopedLock sl (pendingHostStateLock);
        pendingHostState = std::move (state);
        // The window was closed just above, so its earlier value travels with the state. Without
        // it the message thread would see a closed window and apply the present locks to a first
        // restore.
        pendingHostInInitialWindow = inInitialWindow;
        ++pendingHostSerial;
    }
    // Requests made before the message thread gets round to them merge into one callback. Two
    // restores in quick succession therefore apply the trees of the second only, while the
    // parameters were set by both.
    triggerAsyncUpdate();
}

bool TorvinAudioProcessor::isHostStatePending() const
{
    const juce::ScopedLock sl (pendingHostStateLock);
    return pendingHostState != nullptr;
}

// With no message manager there is no message thread to hand work to, so the caller counts as the
// owner. A thread that holds the message manager's lock counts as well, not just the message
// thread itself.
bool TorvinAudioProcessor::ownsStateTrees()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager();
}

void TorvinAudioProcessor::handleAsyncUpdate() { applyPendingHostState(); }

void TorvinAudioProcessor::applyPendingHostState()
{
    std::shared_ptr<const PluginStateFormat::State> state;
    juce::uint32 serial = 0;
    bool inInitialWindow = false;
    {
        const juce::ScopedLock sl (pendingHostStateLock);
        if (pendingHostState == nullptr)
            return;
        // The waiting state is left in place during the restore, so another thread that asks for
        // the state gets that chunk rather than half-restored trees. The lock is released before
        // the long work, so a host thread is not held up.
        state = pendingHostState;
        serial = pendingHostSerial;
        inInitialWindow = pendingHostInInitialWindow;
    }

    // The host's thread has restored the parameter rows already.
    restoreState (*state, false, inInitialWindow);

    // A newer state that arrived meanwhile stays pending.
    const juce::ScopedLock sl (pendingHostStateLock);
    // If serial 5 was taken and another state arrived during the restore, the counter is now 6.
    // That state is kept, and its own update applies it.
    if (pendingHostSerial == serial)
        pendingHostState.reset();
}

// The order here fixes the order of the children in a saved state, so changing it changes the
// bytes of every later save.
void TorvinAudioProcessor::followStateTrees()
{
    // In the order the state holds them.
    for (auto* tree : { &mpeEnvTree, &midiFxTree, &veloCurveTree, &scaleTree, &arpTree, &fxRackTree, &uiStateTree })
        stateCopies.add (*tree);
    // These two trees supply the name, author, category and rating in the header. Following them
    // refreshes the header when they change, without adding them as children.
    stateCopies.addHeaderSource (presetNameTree);
    stateCopies.addHeaderSource (presetInfoTree);
}

// Reads the trees themselves, so it must run on the thread that owns them; other threads get the
// result through the stored header.
void TorvinAudioProcessor::writeStateHeader (juce::XmlElement& element)
{
    element.setAttribute ("pluginVersion", versionStringToNumber ("1.4.6"));
    element.setAttribute ("presetName", presetNameTree.getProperty ("preset_n", "--------").toString());
    element.setAttribute ("preset_author", presetInfoTree.getProperty ("preset_author").toString());
    // The fallbacks for category and rating are the same as in restoreStateParts, so a tree
    // without them and a state without them lead to the same values.
    element.setAttribute ("preset_cate", PluginStateFormat::leadingInt (presetInfoTree.getProperty ("preset_cate", 100000)));
    element.setAttribute ("preset_rating", PluginStateFormat::leadingInt (presetInfoTree.getProperty ("preset_rating", 400003)));
    // The locks also stand in their own trees. They are repeated at the top level because
    // restoreStateParts reads them from there during the initial window.
    element.setAttribute ("midifx_lock", PluginStateFormat::leadingInt (midiFxTree.getProperty ("midifx_lock", 0)));
    element.setAttribute ("audiofx_lock", PluginStateFormat::leadingInt (fxRackTree.getProperty ("audiofx_lock", 0)));
}

juce::XmlElement TorvinAudioProcessor::createStateXml()
{
    juce::XmlElement element (stateType);
    writeState (element);
    return element;
}

// The sequence of header, parameters and the rest is also the one writeStateChunk produces. A
// change to either method has to be made in both.
void TorvinAudioProcessor::writeState (juce::XmlElement& element)
{
    stateCopies.appendHeaderTo (element);

    for (int row = 0; row < numParameters; ++row)
        element.setAttribute (getParameterIdentifier (row), (double) getParameterValue (row));

    writeStateAfterParameters (element);
}

void TorvinAudioProcessor::writeStateChunk (juce::MemoryBlock& destData)
{
    // The bytes of copyXmlToBinary (createStateXml()), with the parameter
    // values written straight out in the place the element would hold them.
    juce::XmlElement header (stateType), rest (stateType);
    stateCopies.appendHeaderTo (header);
    writeStateAfterParameters (rest);

    // The size of the last chunk, stored at the end of this method, feeds the next call. It is
    // atomic because the host may ask for states from more than one thread.
    StateChunkWriter chunk (destData, stateType, lastStateChunkBytes.load() + 1024);
    chunk.attributesOf (header);
    {
        // Two threads writing at once: the second goes without the cache.
        const juce::ScopedTryLock sl (parameterTextLock);
        if (sl.isLocked())
            parameterTexts.beginState();
        for (int row = 0; row < numParameters; ++row)
        {
            // Read once per row, so the cached text and the value it stands for belong together
            // even if automation moves the parameter meanwhile.
            const auto value = getParameterValue (row);
            if (sl.isLocked())
                chunk.attribute (getParameterIdentifier (row), parameterTexts.textOf (row, value));
            else
                chunk.attribute (getParameterIdentifier (row), ParameterTextCache::textOf (value));
        }
    }
    // The remaining attributes have to come before any child, since XML keeps attributes inside
    // the opening tag.
    chunk.attributesOf (rest);
    chunk.childrenOfAndFinish (rest);
    lastStateChunkBytes.store (destData.getSize());
}

// Runs on whichever thread is saving, so the trees are taken from stateCopies and the rest is
// asked of the models.
void TorvinAudioProcessor::writeStateAfterParameters (juce::XmlElement& element)
{
    for (int n = 1; n <= 3; ++n)
        element.setAttribute ("mpetblstr" + juce::String (n), stepSeqData.getStepTableText (n - 1));

    stateCopies.appendTreesTo (element);

    // The curve is saved as the engine holds it.
    if (auto* curve = element.getChildByName ("velocurve"))
        curve->setAttribute ("tablestr", midiFxModels.velo.getCurveText());

    // Slots without a user table write no attribute, and restoreStateParts leaves a slot alone
    // when its text is empty.
    for (int n = 1; n <= OscData::numWavetables; ++n)
    {
        const auto text = oscData.getUserWavetableText (n - 1);
        if (text.isNotEmpty())
            element.setAttribute ("wtable" + juce::String (n), text);
    }

    synthGlobalData.storePathPoints (element);
}

// Serves the delayed preset load. A null pointer or a foreign tag changes no values, but
// endRestore still runs, so the flags are cleared and the engine is reset.
void TorvinAudioProcessor::restoreState (const juce::XmlElement* state)
{
    restoreState (state, true, initialRestoreWindow.load());
}

// Writes the parameter rows and touches no tree, which lets setStateInformation call it from the
// host's thread. The locks are passed in because each caller has to read them in its own way.
void TorvinAudioProcessor::restoreParameters (const PluginStateFormat::Attributes& attributes, bool inInitialWindow,
                                              RackLocks locks)
{
    // The rows of a locked part keep their values, except in the first restore.
    juce::SparseSet<int> keptRows;
    if (! inInitialWindow)
    {
        if (locks.midi)
            for (int i = 0; i < midiFxLockIndexes.getNumRanges(); ++i)
                keptRows.addRange (midiFxLockIndexes.getRange (i));
        if (locks.audio)
            for (int i = 0; i < audioFxLockIndexes.getNumRanges(); ++i)
                keptRows.addRange (audioFxLockIndexes.getRange (i));
        if (locks.bottom && bottomWindowLockIndexes.getNumRanges() > 0)
            keptRows.addRange (bottomWindowLockIndexes.getRange (0));
    }

    // A state without a version reads as 0.0 and is therefore treated as older than 1.05.
    const double version = attributes.number ("pluginVersion", 0.0);
    // Both ends are included, so seven rows are meant. For states older than 1.05 they are set to
    // 0 without looking at the attributes, then limited to their range like the others.
    constexpr int firstModSourceStateRow = 1997, lastModSourceStateRow = 2003;

    // The rows stand in the state one after the other, as the writer puts them.
    int lastFound = -1;

    for (int row = 0; row < numParameters; ++row)
    {
        if (keptRows.contains (row))
            continue;

        const auto& range = parameterTable.ranges.getReference (row);
        double value = 0.0;
        if (version < 1.05 && row >= firstModSourceStateRow && row <= lastModSourceStateRow)
        {
            value = 0.0;
        }
        else
        {
            int found = -1;
            // The search starts just after the last hit. If row 0 was found at attribute 7, row 1
            // starts at 8; if row 1 is missing, the position stays and row 2 starts at 8 again. A
            // missing attribute gives the row's default.
            value = attributes.number (parameterIdList[row], (double) parameterTable.defaultValues[row], lastFound + 1, found);
            if (found >= 0)
                lastFound = found;
        }

        // A row that holds the value already is left alone: setting it again
        // would tell every listener, and through the wrappers the host, of a
        // change that is none.
        const auto restored = (float) juce::jlimit ((double) range.start, (double) range.end, value);
        if (restored != getParameterValue (row))
            setParameterValue (row, restored);
    }
}

void TorvinAudioProcessor::restoreState (const juce::XmlElement* state, bool withParameters, bool inInitialWindow)
{
    if (state != nullptr && state->getTagName().equalsIgnoreCase (stateType))
        restoreStateParts (PluginStateFormat::Attributes (*state), *state, withParameters, inInitialWindow);

    endRestore();
}

// Takes a host chunk whose attributes are already parsed, whereas the XML overload builds them
// from the element first. Both end in endRestore whatever the tag says.
void TorvinAudioProcessor::restoreState (const PluginStateFormat::State& state, bool withParameters, bool inInitialWindow)
{
    if (state.element != nullptr && state.element->getTagName().equalsIgnoreCase (stateType))
        restoreStateParts (state.attributes, *state.element, withParameters, inInitialWindow);

    endRestore();
}

void TorvinAudioProcessor::restoreStateParts (const PluginStateFormat::Attributes& attributes,
                                              const juce::XmlElement& element, bool withParameters, bool inInitialWindow)
{
    restoreInProgress.store (true);
    // The restore changes several properties in the same trees. Inside the batch they are only
    // marked, and endBatch copies each marked tree once; the two calls must stay paired.
    stateCopies.beginBatch();

    const auto name = attributes.has ("presetName") ? attributes.text ("presetName") : juce::String ("--------");
    // The name is kept in three places: the displayed value, the tree behind the saved header and
    // the preset info. They are set together so that they agree, and outside the undo manager.
    presetName = name;
    presetNameTree.setProperty ("preset_n", name, nullptr);
    presetInfoTree.setProperty ("preset_name", name, nullptr);

    presetInfoTree.setProperty ("preset_author", attributes.text ("preset_author"), nullptr);
    presetInfoTree.setProperty ("preset_cate", attributes.integer ("preset_cate", 100000), nullptr);
    presetInfoTree.setProperty ("preset_rating", attributes.integer ("preset_rating", 400003), nullptr);

    // Read before the initial window overwrites them and before uiStateTree is replaced. Further
    // down, bottomLocked is the only record of the user's setting.
    const RackLocks locks { PluginStateFormat::leadingInt (midiFxTree.getProperty ("midifx_lock")) > 0,
                            PluginStateFormat::leadingInt (fxRackTree.getProperty ("audiofx_lock")) > 0,
                            PluginStateFormat::leadingInt (uiStateTree.getProperty ("bottompanel_lock")) > 0 };
    const bool midiLocked = locks.midi, audioLocked = locks.audio, bottomLocked = locks.bottom;

    // In the first restore the saved state decides the locks, and any number above 0 is normalised
    // to 1. Later restores leave the session's own locks in charge.
    if (inInitialWindow)
    {
        midiFxTree.setProperty ("midifx_lock", attributes.integer ("midifx_lock", 0) > 0 ? 1 : 0, nullptr);
        fxRackTree.setProperty ("audiofx_lock", attributes.integer ("audiofx_lock", 0) > 0 ? 1 : 0, nullptr);
        uiStateTree.setProperty ("bottompanel_lock", attributes.integer ("bottompanel_lock", 0) > 0 ? 1 : 0, nullptr);
    }

    if (withParameters)
        restoreParameters (attributes, inInitialWindow, locks);

    // Copying into the existing tree keeps its identity, so listeners and the followed copies stay
    // attached. Assigning the parsed tree to the member would switch it to another node. This part
    // is restored whatever the locks say.
    if (auto* child = element.getChildByName ("mpenv_master"))
        mpeEnvTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*child), nullptr);

    for (int n = 1; n <= 3; ++n)
    {
        // A table that already holds the text is left alone: reading it again
        // would only lift a never-drawn table's zeros to the table minimum,
        // so a saved state would not come back byte for byte.
        const auto text = attributes.text ("mpetblstr" + juce::String (n));
        if (text.isNotEmpty() && ! StateText::sameText (text, stepSeqData.getStepTableText (n - 1)))
            stepSeqData.loadStepTableText (text, n - 1);
    }

    if (inInitialWindow || ! midiLocked)
    {
        if (auto* child = element.getChildByName ("midifx"))
        {
            const auto tree = juce::ValueTree::fromXml (*child);
            // Only these three properties are taken from the saved element. The lock stays as it
            // is, which copying the whole tree would not ensure.
            midiFxTree.setProperty ("midifx_order", tree.getProperty ("midifx_order"), nullptr);
            midiFxTree.setProperty ("viewposfactorx", tree.getProperty ("viewposfactorx", 0.0), nullptr);
            midiFxTree.setProperty ("midifx_scalelabel", tree.getProperty ("midifx_scalelabel", "Scale"), nullptr);
            // Set at once so that the engine does not wait. The property change also starts
            // timerMidiFxOrder, which reads the same text again 10 ms later.
            midiFxOrder = midiFxTree.getProperty ("midifx_order").toString();
        }

        if (auto* child = element.getChildByName ("velocurve"))
        {
            veloCurveTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*child), nullptr);
            // The tree keeps the saved text and the model plays the curve, so both need updating.
            // The same pairing holds for the scale, the arpeggiator and the effects order below.
            midiFxModels.velo.setCurveFromText (veloCurveTree.getProperty ("tablestr").toString());
        }

        if (auto* child = element.getChildByName ("scale"))
        {
            scaleTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*child), nullptr);
            midiFxModels.scale.setScaleTableText (scaleTree.getProperty ("scale_map").toString());
        }

        if (auto* child = element.getChildByName ("arp_master"))
        {
            arpTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*child), nullptr);
            midiFxModels.arp.loadStepNotes (arpTree);
        }
    }

    if (inInitialWindow || ! audioLocked)
    {
        if (auto* child = element.getChildByName ("fxrack_master"))
        {
            fxRackTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*child), nullptr);
            fxRackOrder.setOrderText (fxRackTree.getProperty ("fx_order").toString());
            // This point is reached outside the window only when the rack was unlocked. The copied
            // tree may bring a lock saved with the preset, so it is switched off again to keep the
            // user's choice.
            if (! inInitialWindow)
                fxRackTree.setProperty ("audiofx_lock", false, nullptr);
        }
    }

    if (auto* child = element.getChildByName ("uistate"))
    {
        // The tree is replaced even when the bottom panel is locked; outside the initial window
        // just the lock itself is put back, from the value read at the start.
        uiStateTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*child), nullptr);
        if (! inInitialWindow)
            uiStateTree.setProperty ("bottompanel_lock", bottomLocked, nullptr);
    }

    // A table that already holds the text keeps its levels: no decode, no rebuild.
    for (int n = 1; n <= OscData::numWavetables; ++n)
    {
        const auto text = attributes.text ("wtable" + juce::String (n));
        if (text.isNotEmpty() && ! StateText::sameText (text, oscData.getUserWavetableText (n - 1)))
            oscData.loadUserWavetableText (text, n - 1);
    }
    // Runs once after all the tables are loaded, so loading several tables leads to a single call.
    rebuildDirtyWavetables();

    // Path points only when the state has them; a coordinate that is not a
    // finite number reads as 0.5, the model keeps each within 0..1.
    if (attributes.has ("rm_p1x"))
    {
        for (int k = 1; k <= SynthGlobalData::numPathPoints; ++k)
        {
            const auto base = "rm_p" + juce::String (k);
            synthGlobalData.setPathPoint (k - 1, (float) attributes.number (base + "x", 0.5),
                                                 (float) attributes.number (base + "y", 0.5));
        }
    }

    lfoData.displayChanged.store (true);
    oscData.units[0].displayChanged.store (true);
    oscData.units[1].displayChanged.store (true);
    // Leaves no delay or reverb of the previous sound ringing in the rack under the new settings.
    fxRack.clearBuffers();
    stateCopies.endBatch();
}

// Common end of every restore, including one that found nothing to apply. It closes the initial
// window, so locks count from here on, and leaves the engine reset and the undo clearing to
// timers.
void TorvinAudioProcessor::endRestore()
{
    initialRestoreWindow.store (false);
    restoreInProgress.store (false);
    // The reset is asked for 30 ms later, and the audio thread carries it out at the start of its
    // next block, since the voices belong to that thread.
    startTimer (timerEngineReset, 30);
    editorBridge.postEditorCommand (1);
    synthGlobalData.stateRestored.store (true);
    // Undo steps opened by the restore's own changes exist by then, so the clearing removes them
    // as well.
    startTimer (timerClearUndo, 300);
}

//==============================================================================
void TorvinAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A host that announces no block length still gets one sample, which keeps the allocations
    // valid and the stepping in processBlock moving.
    const int n = juce::jmax (1, maximumExpectedSamplesPerBlock);
    // Preparing again with unchanged values keeps the buffers, sounding voices and effect tails as
    // they are.
    if (sampleRate == processSpec.sampleRate && (juce::uint32) n == processSpec.maximumBlockSize)
        return;

    processSpec = { sampleRate, (juce::uint32) n, 2 };


    voiceScratchStorage.free();
    modValueStorage.free();
    modChannelStorage.free();
    // The blocks are views, so a new allocation leaves older copies pointing at freed memory. The
    // rack, the synthesiser and the voices are therefore all given the new ones below.
    voiceScratchBlock = allocateBlock<float> (voiceScratchStorage, 11, (size_t) n);
    modValueBlock = allocateBlock<float> (modValueStorage, 1, 7);
    modChannelBlock = allocateBlock<float> (modChannelStorage, 16, (size_t) n);

    // The rack reads the display voice's channels where the synthesiser shows them.
    synthesiser.setDisplayModBlock (modChannelBlock);
    fxRack.prepare (processSpec);
    // Must follow setDisplayModBlock, because the channels handed to the rack are the ones the
    // synthesiser shows after that call.
    fxRack.setModulationBlocks (synthesiser.getDisplayModChannels(), modValueBlock);

    synthesiser.prepare (processSpec);
    synthesiser.setCurrentPlaybackSampleRate (sampleRate);
    synthesiser.setNoteStealingEnabled (true);
    synthesiser.setGlobalModBlock (voiceScratchBlock);
    synthesiser.setMidiSourceBlock (modValueBlock);

    for (int k = 0; k < numVoices; ++k)
    {
        // getVoice looks the voice up under the synthesiser's lock.
        if (auto* voice = dynamic_cast<TorvinVoice*> (synthesiser.getVoice (k)))
        {
            voice->prepare (processSpec);
            voice->setGlobalModBlock (voiceScratchBlock);
            voice->setMidiSourceBlock (modValueBlock);
            for (int slot = 0; slot < wavetableSlots; ++slot)
                voice->setWavetableLevels (slot, oscData.userWavetables[slot].levelBlock);
        }
    }

    midiFxHost.prepare (processSpec);

    transport.prepare (sampleRate);
    // From here to the tracker resets, held notes, voices, keyboard and MIDI effects are cleared
    // together. Clearing only some would leave a note that one part still holds and another has
    // forgotten.
    midiInput.clearHeldNotes();

    stopKeyDownVoices();
    synthesiser.releaseAllVoices();
    keyboardState.reset();

    midiInput.getNoteOutputTracker().reset();
    midiFxHost.reset();

    for (auto* midi : { &blockMidi, &pieceMidi, &pieceMidiOut })
        midi->ensureSize (midiBufferBytes (n));

    // The float 0.08f lies slightly below 0.08, so at 48000 Hz the product is just under 3840 and
    // the floor gives 3839 samples.
    const int fadeLength = (int) std::floor (sampleRate * (double) 0.08f);
    for (auto& gain : outputFade)
    {
        gain.reset (fadeLength);
        // Current value and target are equal, so playback starts at full level without a fade.
        gain.setCurrentAndTargetValue (1.0f);
    }
    // Not-a-number stands for no request, since 0 and 1 are both real targets. This also drops a
    // fade asked for before the preparation.
    pendingFadeTarget.store (std::numeric_limits<float>::quiet_NaN());
}

// Ends voices that still believe their key is down, with a release instead of a cut. Voices held
// by the sustain pedal are spared.
void TorvinAudioProcessor::stopKeyDownVoices()
{
    for (int k = 0; k < synthesiser.getNumVoices(); ++k)
        if (auto* voice = synthesiser.getVoice (k))
            if (voice->isKeyDown() && ! voice->isSustainPedalDown())
                voice->stopNote (0.0f, true);
}

int TorvinAudioProcessor::parameterRowOf (const juce::String& parameterId) const
{
    return parameterTable.indexOf (parameterId);
}

// Called from timers on the message thread. The smoothers belong to the audio thread, so the
// target is only left here, and a later request replaces one not yet taken.
void TorvinAudioProcessor::setFadeTargets (float target)
{
    pendingFadeTarget.store (target);
}

void TorvinAudioProcessor::applyPendingFadeTarget()
{
    // Taking the value and clearing it in one step means a request is applied once, and one
    // arriving at the same moment is not lost.
    const float target = pendingFadeTarget.exchange (std::numeric_limits<float>::quiet_NaN());
    if (std::isnan (target))
        return;
    for (auto& gain : outputFade)
        gain.setTargetValue (target);
}

int TorvinAudioProcessor::samplesHeldBy (const juce::AudioBuffer<float>& buffer) const noexcept
{
    // The VST3 wrapper hands over its own buffer, prepared for the maximum block
    // the host announced; of a longer block it holds only that many samples.
    const int n = buffer.getNumSamples();
    // Before the host has announced a block size it reads as 0, and then the buffer's own length
    // is used.
    if (wrapperType == wrapperType_VST3 && getBlockSize() > 0)
        return juce::jmin (n, getBlockSize());
    return n;
}

void TorvinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int held = samplesHeldBy (buffer);
    const int longest = (int) processSpec.maximumBlockSize;

    // The usual case passes straight through without copying any MIDI.
    if (held == buffer.getNumSamples() && held <= longest)
    {
        processPiece (buffer, midiMessages, 0);
        return;
    }

    // A longer block goes through in pieces no longer than prepared, over the
    // samples the buffer holds. MIDI beyond them comes at their last sample.
    auto* const* channels = buffer.getArrayOfWritePointers();
    pieceMidiOut.clear();

    // With 1000 samples held and 512 prepared, the pieces are 512 samples at 0 and 488 at 512.
    for (int start = 0; start < held; start += longest)
    {
        const int length = juce::jmin (longest, held - start);
        // Refers to the host's own channel memory at an offset, so rendering into the piece writes
        // straight into the host's block.
        juce::AudioBuffer<float> piece (channels, buffer.getNumChannels(), start, length);

        pieceMidi.clear();
        {
            const MidiBlockWriter::Scope copying (midiCopier, pieceMidi);
            for (const auto metadata : midiMessages)
            {
                // An event stamped 700 in a block of 512 held samples is moved to 511, so a late
                // note-off is still played rather than dropped.
                const int position = juce::jlimit (0, held - 1, metadata.samplePosition);
                // The range excludes its end, so an event belongs to exactly one piece: position
                // 512 falls into the second piece, at its sample 0.
                if (position >= start && position < start + length)
                    midiCopier.add (metadata.data, metadata.numBytes, position - start);
            }
        }

        processPiece (piece, pieceMidi, start);
        const MidiBlockWriter::Scope copying (midiCopier, pieceMidiOut);
        // Adds the piece's start back, so that outgoing events carry positions in the host's whole
        // block.
        midiCopier.addEvents (pieceMidi, 0, -1, start);
    }

    // The host's events are read again for each piece, so they may be replaced only after the
    // loop.
    midiMessages.clear();
    const MidiBlockWriter::Scope copying (midiCopier, midiMessages);
    midiCopier.addEvents (pieceMidiOut, 0, -1, 0);
}

void TorvinAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int offset)
{
    // Tried before the lock is taken for the block. If it fails, the request stays set and the
    // test below silences the block, so the voices do not play with outdated settings.
    if (voiceSettingsPending.load())
        applyVoiceSettings();

    // Never waits: a block that finds the lock taken goes out silent and
    // leaves the voices as they are.
    const juce::ScopedTryLock sl (mainLock);
    const int n = buffer.getNumSamples();

    if (! sl.isLocked() || ! readyForOutput.load() || buffer.getNumChannels() != 2 || voiceSettingsPending.load())
    {
        // Nothing is read: the host gets neither sound nor its own MIDI back.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, n);
        midiMessages.clear();
        return;
    }

    // Keeps decaying filters and reverbs from slowing down on denormal numbers; the previous mode
    // returns when the block ends.
    const juce::ScopedNoDenormals noDenormals;

    oscData.takeBuiltWavetables();

    // The exchange consumes the request, and the host is told only when the figure differs,
    // because a latency change can make it rebuild its delay compensation.
    if (synthGlobalData.latencyChanged.exchange (false))
    {
        const int latency = juce::jmax (0, synthGlobalData.latencySamples.load());
        if (latency != getLatencySamples())
            setLatencySamples (latency);
    }

    // The plug-in has an output bus and no input, so whatever the host left in the buffer is not
    // part of the sound.
    buffer.clear();

    if (n <= 0)
    {
        midiMessages.clear();
        return;
    }

    applyPendingFadeTarget();

    // Either the play head or its position may be missing; the transport is then not updated for
    // this piece. The offset makes later pieces of a long block start at their own time.
    if (auto* host = getPlayHead())
        if (auto position = host->getPosition())
            transport.follow (movedOn (*position, offset, processSpec.sampleRate), processSpec.sampleRate, n);

    // The editor's wheel moves join the host's events before anything reads them, so both take the
    // same path.
    midiInput.addEditorWheels (midiMessages, midiChannel);

    midiInput.beginBlock();
    blockMidi.clear();

    auto& noteEvents = midiInput.getNoteEvents();
    auto& heldNotes = midiInput.getHeldNotes();
    auto& noteOutputTracker = midiInput.getNoteOutputTracker();

    // Engine reset after a restore: whatever sounds ends at sample 0 and the
    // chain starts clean; this block's own MIDI is then read and played.
    if (engineResetPending.exchange (false))
    {
        // Runs before this block's MIDI is read. Placed after it, the reset would end the new
        // notes too.
        midiInput.clearHeldNotes();
        noteOutputTracker.endAllNotes (blockMidi, 0);
        synthesiser.releaseAllVoices();
        midiFxHost.flushPendingNoteOffs (blockMidi, midiChannel, 1); // a one-sample span: at sample 0
        midiFxHost.reset();
        keyboardState.reset();
    }

    // The last argument adds notes played on the on-screen keyboard to the buffer, so this must
    // come before handleMidiInput reads it.
    keyboardState.processNextMidiBuffer (midiMessages, 0, n, true);
    midiInput.handleMidiInput (midiMessages, blockMidi, n);
    // The input has been taken over into blockMidi. The host's buffer is empty from here on and is
    // refilled at the end only if MIDI output is enabled.
    midiMessages.clear();

    midiInput.numberNoteEvents();
    timedScratch.clearQuick();
    midiFxHost.processBlockNotes (blockMidi, noteOutputTracker, noteEvents, timedScratch, heldNotes, 1,
                                  transport.samplesPerBeat, n);

    // The exchange comes first, so the request is used up even if the block is too short. Source 1
    // is held at index 2 and source 2 at index 1.
    if (modSource1ResetPending.exchange (false) && modValueBlock.getNumSamples() > 2)
        modValueBlock.setSample (0, 2, 0.0f);
    if (modSource2ResetPending.exchange (false) && modValueBlock.getNumSamples() > 1)
        modValueBlock.setSample (0, 1, 0.0f);

    // Voices, then the effects rack over the whole block, then the master
    // section. The display voice also writes the channels the rack may read.
    synthesiser.setDisplayReadChannels (fxRack.readModChannels());
    synthesiser.renderNextBlock (buffer, blockMidi, 0, n);
    {
        auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, (size_t) n);
        fxRack.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    synthesiser.renderMasterSection (buffer, 0, n);
    // Cleared after all rendering, so that every stage of this block could still see the restart.
    synthGlobalData.transportRestarted.store (false);

    // Both channels receive the same targets and length, so the first one answers for the pair.
    if (outputFade[0].isSmoothing())
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            for (int i = 0; i < n; ++i)
                samples[i] *= outputFade[ch].getNextValue();
        }
    }
    else if (outputFade[0].getTargetValue() < 0.00001f)
    {
        // After a fade to zero the output stays silent until a new target arrives; after a fade to
        // one neither branch runs and the samples are left as they are.
        buffer.clear();
    }

    // A sample that is not a finite number comes from a fault in some engine:
    // the block goes out silent and the voices, limiter and effects rack are
    // reset. Finite samples are clipped to +-20.
    bool finite = true;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        finite = allFinite (buffer.getReadPointer (ch), n) && finite;

    if (finite)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::clip (buffer.getWritePointer (ch), buffer.getReadPointer (ch), -20.0f, 20.0f, n);
    }
    else
    {
        buffer.clear();
        synthesiser.resetSound();
        fxRack.requestClear();
        // A plain count that orders no other data, so relaxed access is enough.
        nonFiniteBlocks.fetch_add (1, std::memory_order_relaxed);
    }

    midiMessages.clear();
    if (synthGlobalData.midiOutEnabled.load())
    {
        const MidiBlockWriter::Scope copying (midiCopier, midiMessages);
        midiCopier.addEvents (blockMidi, 0, n, 0);
    }

    // Releases voices left with their key down when no note is held and neither the arpeggiator
    // nor the note echo has one coming, so a lost note-off does not hang.
    if (midiInput.hasNoNotes() && ! midiFxHost.isArpHoldingNotes()
        && ! midiFxHost.isNoteEchoWaiting())
    {
        stopKeyDownVoices();
        keyboardState.reset();
    }

    blockMidi.clear();
}


//==============================================================================
void TorvinAudioProcessor::rebuildDirtyWavetables()
{
    wavetableBuilder.rebuildDirty();
}

//==============================================================================
void TorvinAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    using Action = ParameterRouteTable::Action;

    const int row = parameterTable.indexOf (id);
    auto action = Action::none;

    // An id outside the host's table has no row and so no extra action; it is still offered to the
    // models by name.
    if (row >= 0)
        action = parameterRoutes.apply (row, value);
    else
        parameterRoutes.applyById (id, value);   // ids some model lists beyond the host parameters

    // The parameter state's flush timer stops while nothing changes.
    if (! parameterFlushRequested.exchange (true))
        startTimer (timerParameterFlush, 20);

    switch (action)
    {
        case Action::voiceSettings:
            // The voices are changed under mainLock, so the change is only noted here and
            // processPiece carries it out through applyVoiceSettings.
            voiceSettingsPending.store (true);
            break;
        case Action::modSource1:
        case Action::modSource2:
            (action == Action::modSource1 ? modSource1ResetPending : modSource2ResetPending).store (true);
            editorBridge.raiseRefreshCounter();
            break;
        case Action::bypassAudioFx:
            fxRack.setBypass (value > 0.5f);
            break;
        case Action::bypassMidiFx:
            midiFxHost.setBypass (value > 0.5f);
            break;
        case Action::none:
            break;
    }

    if (! restoreInProgress.load() && stateTreesReady.load())
    {
        // Each change starts the countdown again, so the preset is marked 300 ms after the last
        // one. Likewise, changes less than 30 ms apart, as in a drag, end up in one undo step.
        startTimer (timerPresetModified, 300);
        startTimer (timerUndoGroup, 30);
    }
}

void TorvinAudioProcessor::buildParameterRoutes()
{
    using Action = ParameterRouteTable::Action;

    // The fixed routing order: the first model whose list holds an id takes it.
    parameterRoutes.reset (parameterTable);
    parameterRoutes.addModel (synthGlobalData);
    parameterRoutes.addModel (oscData);
    parameterRoutes.addModel (filterData);
    parameterRoutes.addModel (envData);
    parameterRoutes.addModel (lfoData);
    parameterRoutes.addModel (stepSeqData);
    parameterRoutes.addModel (sahData);
    parameterRoutes.addModel (mathData);
    parameterRoutes.addModel (macroData);

    for (auto* model : midiFxModels)
        parameterRoutes.addModel (*model);
    for (auto* model : fxModels)
        parameterRoutes.addModel (*model);

    // The voice and modulation-source settings react once the global model
    // has taken the value; the bypasses belong to no model.
    const auto setAction = [this] (const char* id, Action action, bool ofGlobalModel)
    {
        const int row = parameterTable.indexOf (id);
        const auto& route = parameterRoutes[row];

        // The action is attached only if the row went to the expected owner: the global model, or
        // none for the bypasses. It therefore has to run after all the models are added.
        if (ofGlobalModel ? route.model == &synthGlobalData : ! route.hasModel())
            parameterRoutes.setAction (row, action);
    };

    setAction ("synth_voicenumb", Action::voiceSettings, true);
    setAction ("synth_voicemode", Action::voiceSettings, true);
    setAction ("settings_modsrc1", Action::modSource1, true);
    setAction ("settings_modsrc2", Action::modSource2, true);
    setAction ("byp_audiofx", Action::bypassAudioFx, false);
    setAction ("byp_midifx", Action::bypassMidiFx, false);
}

// Hands out addresses of members, which lets the constructor's initialiser list use it and keeps
// the set valid for as long as the processor exists.
VoiceModels TorvinAudioProcessor::voiceModels() noexcept
{
    return { &synthGlobalData, &oscData, &filterData, &envData, &lfoData, &stepSeqData, &sahData, &mathData, &macroData };
}

void TorvinAudioProcessor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    static const juce::Identifier scaleMap ("scale_map");
    static const juce::Identifier midiFxOrderId ("midifx_order");

    if (property == scaleMap)
        midiFxModels.scale.setScaleTableText (scaleTree.getProperty (scaleMap).toString());
    else if (property == midiFxOrderId && midiFxTree.hasProperty (midiFxOrderId))
        startTimer (timerMidiFxOrder, 10);
}

void TorvinAudioProcessor::initialiseDataModels()
{
    synthGlobalData.initialise();
    oscData.initialise();
    filterData.initialise();
    envData.initialise();
    lfoData.initialise();
    stepSeqData.initialise();
    sahData.initialise();
    mathData.initialise();
    macroData.initialise();

    for (auto* model : midiFxModels)
        model->initialise();
    for (auto* model : fxModels)
        model->initialise();
}

// Called at the start of a block. Without the lock it returns with the request still set, so the
// next block tries again.
void TorvinAudioProcessor::applyVoiceSettings()
{
    const juce::ScopedTryLock sl (mainLock);
    if (! sl.isLocked())
        return;

    // The values are read now instead of being carried with the request, so several changes
    // between two blocks are applied as one.
    const int voiceNumber = (int) getParameterValue (rowVoiceNumber);
    const int voiceMode = (int) getParameterValue (rowVoiceMode);

    // Sounding notes are released before the number of usable voices and the mode change, so none
    // goes on in a voice that is no longer in use.
    synthesiser.releaseAllVoices();
    synthesiser.setUsableVoices (TorvinSynthesiser::usableVoicesFor (voiceMode, voiceNumber));
    synthesiser.setVoiceMode (voiceMode);

    for (int k = 0; k < synthesiser.getNumVoices(); ++k)
        if (auto* voice = dynamic_cast<TorvinVoice*> (synthesiser.getVoice (k)))
            voice->setVoiceMode (voiceMode);

    voiceSettingsPending.store (false);
}

void TorvinAudioProcessor::armMidiLearn (const juce::String& parameterId)
{
    setMidiLearnTarget (parameterId);
    midiLearnArmed.store (true);
    // Learning stops by itself after 10 seconds; arming it again starts the time afresh.
    startTimer (timerLearnTimeout, 10000);
}

void TorvinAudioProcessor::clearMidiMapEntry (const juce::String& parameterId)
{
    for (int c = 0; c < numControllers; ++c)
        if (getMidiCcEntry (c) == parameterId)
        {
            setMidiCcEntry (c, {});
            return;
        }
}

juce::String TorvinAudioProcessor::getMidiLearnCcText (const juce::String& parameterId) const
{
    // Unassigned controllers hold an empty text, so an empty id would otherwise match the first
    // free controller and show its number.
    if (parameterId.isEmpty())
        return "--";

    for (int c = 0; c < numControllers; ++c)
        if (getMidiCcEntry (c) == parameterId)
            return juce::String (c);
    return "--";
}

namespace
{
// The modulation sources whose polarity is a switch, with the row of that switch.
struct SwitchableSource
{
    const char* name;
    int sourceIndex; // source number - 1
    // Position in the parameter table, fixed by hand, so it must follow any change in the table's
    // order.
    int row;
};

constexpr SwitchableSource switchableSources[] = {
    { "LFO1", 7, 366 }, { "LFO2", 8, 382 }, { "SAH", 9, 399 },
    { "SEQMENV1", 10, 413 }, { "SEQMENV2", 11, 462 }, { "SEQMENV3", 12, 511 },
};
} // namespace

bool TorvinAudioProcessor::isModSourceBipolar (const juce::String& name) const
{
    for (const auto& source : switchableSources)
        if (name == source.name)
            return getParameterValue (source.row) > 0.0f;
    return false;
}

// Takes the index counted from 0, so 7 is LFO1 and its switch in row 366 decides. Indexes outside
// the switch table get a fixed answer below.
bool TorvinAudioProcessor::isModSourceIndexBipolar (int i) const
{
    for (const auto& source : switchableSources)
        if (i == source.sourceIndex)
            return getParameterValue (source.row) > 0.5f;

    switch (i)
    {
        case 0: case 4: case 5: case 6: case 17: case 18: case 19: case 20: return true;
        default: return false;
    }
}

//==============================================================================
void TorvinAudioProcessor::timerCallback (int timerId)
{
    // Stopping first makes each timer fire once. It also has to come before the switch, so that a
    // case may start any timer, its own included, without it being stopped again.
    stopTimer (timerId);

    switch (timerId)
    {
        case timerMidiFxOrder:
            midiFxOrder = midiFxTree.getProperty ("midifx_order").toString();
            break;

        case timerPresetModified:
            markPresetModified();
            break;

        case timerParameterFlush:
            // Cleared before the flush, so a change that arrives while it runs starts a new timer
            // and is not left unsaved.
            parameterFlushRequested.store (false);
            // If the parameter state's own timer is running, it does the flush itself; otherwise
            // its callback is run by hand.
            if (! parameterFlushTimer().isTimerRunning())
                parameterFlushTimer().timerCallback();
            break;

        case timerUndoGroup:
            beginNewTransaction();
            startTimer (timerUndoCommand, 100);
            break;

        case timerDeferredRestore:
            restoreState (pendingState.get());
            // The fade-in waits 60 ms and the engine reset started by endRestore 30 ms, so the
            // reset is asked for first and the new sound comes up from a cleared engine.
            startTimer (timerFadeIn, 60);
            break;

        case timerFadeIn:
            setFadeTargets (1.0f);
            break;

        case timerInitialWindow:
            initialRestoreWindow.store (false);
            break;

        case timerWheelDisplay:
            editorBridge.postEditorCommand (0);
            break;

        case timerDisplayStart:
            editorBridge.toggleDisplayPulse();
            break;

        case timerEngineReset:
            // Only a request: the audio thread does the reset in processPiece.
            engineResetPending.store (true);
            break;

        case timerRefreshCounter:
            editorBridge.stepRefreshCounter();
            break;

        case timerLearnTimeout:
            midiLearnArmed.store (false);
            break;

        case timerControllerQueue:
            midiInput.applyQueuedControllers (*this);
            break;

        case timerSaveLearn:
            saveSettings();
            break;

        case timerUndoCommand:
            editorBridge.postEditorCommand (2);
            break;

        case timerClearUndo:
            undoManager.clearUndoHistory();
            // The editor is told of the emptied history shortly afterwards, through the same timer
            // that follows a new undo step.
            startTimer (timerUndoCommand, 10);
            break;

        case timerReady:
            readyForOutput.store (true);
            break;

        default:
            break;
    }
}

void TorvinAudioProcessor::pollEditorDisplays()
{
    // The display flags are left alone during the first second, while the start timer is still
    // running.
    if (! isTimerRunning (timerDisplayStart))
        editorBridge.pollDisplayFlags();
}

// Loads a preset behind a fade: the output is faded down, the state is restored 60 ms later, and
// the fade up starts 60 ms after that. The caller's pointer is empty afterwards on every path.
void TorvinAudioProcessor::queueStateRestore (std::unique_ptr<juce::XmlElement>& state)
{
    if (restoreInProgress.load())
    {
        // A state that comes in the middle of a restore is dropped, not queued.
        state.reset();
        return;
    }
    if (state == nullptr)
        return;

    // A second call before the timer fires replaces the waiting state and starts the 60 ms again,
    // so only the latest one is restored.
    pendingState = std::move (state);
    setFadeTargets (0.0f);
    startTimer (timerDeferredRestore, 60);
}

//==============================================================================
// The Init reset names the preset for display only; "preset_n" keeps its value.
void TorvinAudioProcessor::setInitPresetName() { presetName = "Init"; }

void TorvinAudioProcessor::setCurrentPresetFile (const juce::String& path) { currentPresetFile = path; }

// The stored name goes through the undo manager, so it belongs to the current
// undo step; the displayed name is not undone with it.
void TorvinAudioProcessor::setPresetName (const juce::String& name)
{
    // An invalid tree cannot hold properties, so then just the displayed name changes.
    if (presetNameTree.isValid())
        presetNameTree.setProperty ("preset_n", name, &undoManager);
    presetName = name;
}

juce::String TorvinAudioProcessor::getPresetName() { return presetName.toString(); }

//==============================================================================
// The wrappers may build the processor off the message thread, which runs
// the parameter state's flush timer from the moment it exists: the timer reads
// the parameter table the constructor is still filling, so the wrappers'
// construction holds the message manager's lock.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller takes ownership of the processor and deletes it.
    return new TorvinAudioProcessor();
}
