/*
 * Loads a built plug-in library with dlopen and drives one instance of it directly through its
 * VST2 or VST3 entry points. The module resolves the entry points; an instance borrows the module,
 * and make fills in the parts struct of one format, whose presence then picks the branch in
 * prepare and render. The calls go make, prepare, render, and the stages record in flags how far
 * they got, so that the destructor undoes only what was done. An instance must be destroyed before
 * its module, because the code its teardown calls lives in the library.
 */
#include "RawPlugin.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>

namespace torvine2e
{
namespace
{
namespace sv = Steinberg::Vst;

// The VST2 ABI, as far as a host needs it here (its header does not compile
// without warnings).
struct AEffect
{
    using Dispatcher = std::intptr_t (*) (AEffect*, std::int32_t, std::int32_t, std::intptr_t, void*, float);
    using Process = void (*) (AEffect*, float**, float**, std::int32_t);

    std::int32_t magic;
    Dispatcher dispatcher;
    // Members the host never calls are plain pointers: they only hold their place so that the
    // later ones land at the right offsets.
    void* process;
    void* setParameter;
    void* getParameter;
    std::int32_t numPrograms, numParams, numInputs, numOutputs;
    std::intptr_t flags, reserved1, reserved2;
    std::int32_t initialDelay, realQualities, offQualities;
    float ioRatio;
    void* object;
    void* user;
    std::int32_t uniqueId, version;
    Process processReplacing;
};
// With 8-byte pointers: magic and its padding take 8 bytes, four pointers reach 40, four ints 56,
// three pointer-sized integers 80, three ints and the float 96, two pointers 112, two ints 120. A
// changed member type would make the host call through the wrong slot.
static_assert (offsetof (AEffect, processReplacing) == 120, "the VST2 effect record's layout");

struct VstMidiEvent
{
    std::int32_t type, byteSize, deltaFrames, flags, noteLength, noteOffset;
    unsigned char midiData[4];
    char detune, noteOffVelocity, reserved1, reserved2;
};

struct VstEvents
{
    std::int32_t numEvents;
    std::intptr_t reserved;
    // One slot is enough, since render sends a single event per block.
    void* events[1];
};

using audioMasterCallback = AEffect::Dispatcher;

enum : std::int32_t
{
    effOpen = 0, effClose = 1, effSetSampleRate = 10, effSetBlockSize = 11, effMainsChanged = 12,
    effProcessEvents = 25, effStartProcess = 71, effStopProcess = 72,
    audioMasterVersion = 1, kVstMidiType = 1
};

// The events of one block: a single note-on at its start.
class OneNoteEvents final : public sv::IEventList
{
public:
    explicit OneNoteEvents (int note)
    {
        // The event was zeroed, so its sample offset is 0 and the note falls on the block's first
        // sample.
        event.type = sv::Event::kNoteOnEvent;
        event.noteOn.pitch = (Steinberg::int16) note;
        event.noteOn.velocity = 0.8f;
        // An id of -1 means the host assigns none, so the note is identified by its pitch and
        // channel.
        event.noteOn.noteId = -1;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Steinberg::FUnknown_iid)
            || Steinberg::FUnknownPrivate::iidEqual (wanted, sv::IEventList_iid))
        {
            *obj = this;
            return Steinberg::kResultOk;
        }

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    // Lives on the caller's stack for one process call.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    // A constant count means that a plug-in's release never deletes the object; its lifetime is
    // that of the local variable in render.
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::int32 PLUGIN_API getEventCount() override { return 1; }

    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, sv::Event& e) override
    {
        if (index != 0)
            return Steinberg::kInvalidArgument;
        e = event;
        return Steinberg::kResultOk;
    }

    // The list is input only, so a plug-in cannot append to it.
    Steinberg::tresult PLUGIN_API addEvent (sv::Event&) override { return Steinberg::kResultFalse; }

private:
    sv::Event event {};
};

// The plug-in may call this from inside its entry function, before the host has an effect pointer,
// so the answer depends on the opcode alone. 2400 stands for VST 2.4; other requests get 0,
// meaning unsupported.
std::intptr_t vst2HostCallback (AEffect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Returns the interface with the reference that queryInterface added, so the caller has to release
// it. A null object or a refused interface gives nullptr.
template <typename Interface>
Interface* queryOf (Steinberg::FUnknown* object, const Steinberg::TUID iid)
{
    void* found = nullptr;
    if (object != nullptr && object->queryInterface (iid, &found) == Steinberg::kResultOk)
        return static_cast<Interface*> (found);
    return nullptr;
}
} // namespace

//==============================================================================
PluginModule::PluginModule (Format formatToLoad) : format (formatToLoad)
{
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test, and
    // RTLD_LOCAL keeps the library's symbols from being used to resolve those of libraries loaded
    // later.
    handle = ::dlopen (binaryFile (format).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return;

    if (format == Format::vst2)
    {
        vst2Entry = ::dlsym (handle, "VSTPluginMain");
        return;
    }

    using EntryFn = bool (*) (void*);
    using FactoryFn = Steinberg::IPluginFactory* (PLUGIN_API*) ();
    auto entry = reinterpret_cast<EntryFn> (::dlsym (handle, "ModuleEntry"));
    auto getFactory = reinterpret_cast<FactoryFn> (::dlsym (handle, "GetPluginFactory"));

    // On failure the handle stays open with factory null: isLoaded then says false, and the
    // destructor still closes the library.
    if (entry == nullptr || getFactory == nullptr || ! entry (handle))
        return;

    // Set only after ModuleEntry succeeded, so that ModuleExit is called only as its counterpart.
    entered = true;
    factory = getFactory();
}

PluginModule::~PluginModule()
{
    // The factory goes first, then the module exit, then the library: release and ModuleExit are
    // code inside the library and must run while it is still mapped.
    if (factory != nullptr)
        factory->release();

    if (entered)
        if (auto exitFn = reinterpret_cast<bool (*)()> (::dlsym (handle, "ModuleExit")))
            exitFn();

    if (handle != nullptr)
        ::dlclose (handle);
}

bool PluginModule::isLoaded() const
{
    // Judged by the entry point and not by the handle, since a library can open and still lack
    // what its format needs.
    return format == Format::vst2 ? vst2Entry != nullptr : factory != nullptr;
}

//==============================================================================
struct RawInstance::Vst3Parts
{
    // Each non-null pointer here owns one reference, which the destructor releases. The flags tell
    // it which of the paired calls (initialize, connect, setActive, setProcessing) have to be
    // undone.
    sv::IComponent* component = nullptr;
    sv::IAudioProcessor* processor = nullptr;
    sv::IEditController* controller = nullptr;
    sv::IConnectionPoint* componentPoint = nullptr;
    sv::IConnectionPoint* controllerPoint = nullptr;
    bool componentInitialised = false, controllerInitialised = false, connected = false;
    bool active = false, processing = false;
};

struct RawInstance::Vst2Parts
{
    AEffect* effect = nullptr;
    bool resumed = false;
};

RawInstance::RawInstance (const PluginModule& moduleToUse) : module (moduleToUse) {}

RawInstance::~RawInstance()
{
    if (vst2 != nullptr && vst2->effect != nullptr)
    {
        auto* effect = vst2->effect;
        // The effect is suspended only if prepare resumed it. effClose comes last because the
        // effect frees itself there, and its record must not be touched afterwards.
        if (vst2->resumed)
        {
            effect->dispatcher (effect, effStopProcess, 0, 0, nullptr, 0.0f);
            effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
        }
        effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    }

    if (vst3 == nullptr)
        return;

    // Undoes make and prepare in reverse: processing, activation, connection, then the objects.
    // Null checks and flags let this also clean up after a make that stopped halfway.
    auto& p = *vst3;
    if (p.processing)
        p.processor->setProcessing (false);
    if (p.active)
        p.component->setActive (false);
    if (p.connected)
    {
        p.componentPoint->disconnect (p.controllerPoint);
        p.controllerPoint->disconnect (p.componentPoint);
    }
    for (auto* point : { p.componentPoint, p.controllerPoint })
        if (point != nullptr)
            point->release();
    if (p.controller != nullptr)
    {
        if (p.controllerInitialised)
            p.controller->terminate();
        p.controller->release();
    }
    // The processor is a further interface of the component, queried with a reference of its own,
    // so it is released before the component is terminated.
    if (p.processor != nullptr)
        p.processor->release();
    if (p.component != nullptr)
    {
        if (p.componentInitialised)
            p.component->terminate();
        p.component->release();
    }
}

bool RawInstance::make (bool withController)
{
    if (module.getFormat() == Format::vst2)
    {
        using Entry = AEffect* (*) (audioMasterCallback);
        auto entry = reinterpret_cast<Entry> (module.getVst2Entry());
        if (entry == nullptr)
            return false;

        vst2 = std::make_unique<Vst2Parts>();
        vst2->effect = entry (&vst2HostCallback);
        if (vst2->effect == nullptr)
            return false;
        vst2->effect->dispatcher (vst2->effect, effOpen, 0, 0, nullptr, 0.0f);
        return true;
    }

    auto* factory = module.getFactory();
    if (factory == nullptr)
        return false;

    vst3 = std::make_unique<Vst3Parts>();
    auto& p = *vst3;

    // Takes the first class of the audio effect category that can be created. A factory also lists
    // other classes, such as the edit controller, which the category check skips; if creation
    // fails, component stays null and the search goes on.
    for (Steinberg::int32 i = 0; i < factory->countClasses() && p.component == nullptr; ++i)
    {
        Steinberg::PClassInfo info {};
        void* object = nullptr;
        if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
            && std::strcmp (info.category, kVstAudioEffectClass) == 0
            && factory->createInstance (info.cid, sv::IComponent_iid, &object) == Steinberg::kResultOk)
            p.component = static_cast<sv::IComponent*> (object);
    }

    if (p.component == nullptr)
        return false;

    // The result is stored before the check below, so that the destructor still terminates an
    // initialised component that has no processor.
    p.componentInitialised = p.component->initialize (nullptr) == Steinberg::kResultOk;
    p.processor = queryOf<sv::IAudioProcessor> (p.component, sv::IAudioProcessor_iid);
    if (! p.componentInitialised || p.processor == nullptr)
        return false;

    if (! withController)
        return true;

    Steinberg::TUID controllerId {};
    void* object = nullptr;
    // The component names its controller's class, and the same factory creates it as a separate
    // object.
    if (p.component->getControllerClassId (controllerId) != Steinberg::kResultTrue
        || factory->createInstance (controllerId, sv::IEditController_iid, &object) != Steinberg::kResultOk)
        return false;

    p.controller = static_cast<sv::IEditController*> (object);
    p.controllerInitialised = p.controller->initialize (nullptr) == Steinberg::kResultOk;
    p.componentPoint = queryOf<sv::IConnectionPoint> (p.component, sv::IConnectionPoint_iid);
    p.controllerPoint = queryOf<sv::IConnectionPoint> (p.controller, sv::IConnectionPoint_iid);
    if (! p.controllerInitialised || p.componentPoint == nullptr || p.controllerPoint == nullptr)
        return false;

    p.connected = true;
    // Messages travel both ways, so each side has to be told about the other.
    p.componentPoint->connect (p.controllerPoint);
    p.controllerPoint->connect (p.componentPoint);
    return true;
}

bool RawInstance::prepare (double rate, int blockSize)
{
    if (vst2 != nullptr && vst2->effect != nullptr)
    {
        auto* effect = vst2->effect;
        // The rate travels in the float argument and the block size in the pointer-sized value.
        // Both are set while the effect is suspended; effMainsChanged with value 1 then resumes
        // it, ahead of effStartProcess.
        effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, (float) rate);
        effect->dispatcher (effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
        effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);
        effect->dispatcher (effect, effStartProcess, 0, 0, nullptr, 0.0f);
        vst2->resumed = true;
        return true;
    }

    if (vst3 == nullptr || vst3->processor == nullptr)
        return false;

    auto& p = *vst3;
    // VST3 accepts a setup only while the component is inactive, so the setup and the buses come
    // before setActive, and setProcessing follows activation. A refusal at setActive leaves both
    // flags false, and render then returns false.
    sv::ProcessSetup setup { sv::kRealtime, sv::kSample32, blockSize, rate };
    if (p.processor->setupProcessing (setup) != Steinberg::kResultOk)
        return false;

    p.component->activateBus (sv::kAudio, sv::kOutput, 0, true);
    p.component->activateBus (sv::kEvent, sv::kInput, 0, true);
    p.active = p.component->setActive (true) == Steinberg::kResultOk;
    if (! p.active)
        return false;

    p.processor->setProcessing (true);
    p.processing = true;
    return true;
}

bool RawInstance::render (juce::AudioBuffer<float>& out, int note)
{
    // Cleared before any check, so a refused block leaves silence and not the previous block's
    // samples.
    out.clear();
    if (out.getNumChannels() != 2)
        return false;

    float* channels[2] = { out.getWritePointer (0), out.getWritePointer (1) };

    if (vst2 != nullptr && vst2->effect != nullptr)
    {
        auto* effect = vst2->effect;
        if (note >= 0)
        {
            VstMidiEvent noteOn {};
            noteOn.type = kVstMidiType;
            noteOn.byteSize = (int) sizeof (noteOn);
            // 0x90 is a note-on on the first MIDI channel. Velocity 100 of 127 is about 0.79,
            // close to the 0.8 that the VST3 event carries.
            noteOn.midiData[0] = (unsigned char) 0x90;
            noteOn.midiData[1] = (unsigned char) note;
            noteOn.midiData[2] = (unsigned char) 100;

            VstEvents events {};
            events.numEvents = 1;
            events.events[0] = &noteOn;
            // The event has to be delivered before processReplacing, which plays it in the block
            // that follows. Both records live on the stack for this call.
            effect->dispatcher (effect, effProcessEvents, 0, 0, &events, 0.0f);
        }

        float* inputs[2] = { nullptr, nullptr };
        effect->processReplacing (effect, inputs, channels, out.getNumSamples());
        return true;
    }

    if (vst3 == nullptr || ! vst3->processing)
        return false;

    OneNoteEvents events (note);
    sv::AudioBusBuffers outputs;
    outputs.numChannels = 2;
    outputs.channelBuffers32 = channels;

    sv::ProcessData data;
    data.processMode = sv::kRealtime;
    data.symbolicSampleSize = sv::kSample32;
    data.numSamples = out.getNumSamples();
    data.numOutputs = 1;
    data.outputs = &outputs;
    // The list is built even for a negative note, but is handed over only when there is one to
    // play.
    data.inputEvents = note >= 0 ? &events : nullptr;
    return vst3->processor->process (data) == Steinberg::kResultOk;
}

} // namespace torvine2e
