// The VST3 edit controller as a host reads it through the module's own
// interfaces: the parameter list (the plug-in's parameters, then one parameter
// per MIDI controller of each channel), the MIDI mapping onto those, and what
// setting, reading and converting a value does.

#include "E2ePlugins.h"

// With this macro set, the JUCE header brings in only the declarations of the VST3 SDK, not its
// source files. It is undefined straight after, so later includes do not see it.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>

namespace
{
namespace sv = Steinberg::Vst;

// Id of channel 0, controller 0. The block is contiguous: the id of any other pair is this plus
// channel * kCountCtrlNumber + controller.
constexpr sv::ParamID firstControllerId = 0x6d636d00;
// kCountCtrlNumber is 130 (controllers 0 to 127, aftertouch, pitch bend), so 16 channels give 2080
// parameters.
constexpr int numControllerParams = 16 * sv::kCountCtrlNumber;

// FNV-1a over the parameter list in a fixed text form.
struct Fingerprint
{
    // The 64-bit FNV offset basis. The hash carries on from one add() to the next, so the order of
    // the entries counts as well as their content.
    juce::uint64 value = 0xcbf29ce484222325ull;

    // Hashes the UTF-8 bytes up to the terminator, then a newline byte. The newline marks where an
    // entry ends, so "ab" then "c" gives a different value from "a" then "bc".
    void add (const juce::String& text)
    {
        // The cast to uint8 in the loop keeps bytes above 0x7f from being sign-extended into the
        // upper bits of the hash where char is signed.
        for (auto* p = text.toRawUTF8(); *p != 0; ++p)
            value = (value ^ (juce::uint8) *p) * 0x100000001b3ull;

        value = (value ^ 0x0a) * 0x100000001b3ull;
    }
};

// Reads up to the first zero unit, so the buffer must be terminated. The tests zero their buffers
// before the controller fills them.
juce::String text (const sv::String128 s)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (s)));
}

// Copies at most 127 UTF-16 units, which leaves the last of the 128 places for the terminator.
// Longer text is cut there.
void toTChars (const juce::String& s, sv::String128 out)
{
    // Points into storage held by s, so it is valid only while s lives.
    const auto utf16 = s.toUTF16();
    size_t i = 0;
    for (; i < 127 && utf16[(int) i] != 0; ++i)
        out[i] = (sv::TChar) utf16[(int) i];
    out[i] = 0;
}

// Counts the requests to read every parameter again that reach the host on
// its own thread, from within the calls it makes.
class ComponentHandler : public sv::IComponentHandler
{
public:
    // Answers for its two interfaces and sets the output to null for any other. No reference is
    // added, because the counts below are fixed.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override
    {
        if (std::memcmp (queried, sv::IComponentHandler_iid, sizeof (Steinberg::TUID)) == 0
            || std::memcmp (queried, Steinberg::FUnknown_iid, sizeof (Steinberg::TUID)) == 0)
        {
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The lifetime belongs to the test's scope, not to a reference count: release() never deletes,
    // so whoever holds the pointer must let go of it before the scope ends.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API beginEdit (sv::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit (sv::ParamID, sv::ParamValue) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API endEdit (sv::ParamID) override { return Steinberg::kResultOk; }

    // The flags are a bit mask, so a request that combines value changes with other reasons still
    // counts once. Calls from another thread, or without that bit, are accepted but not counted.
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override
    {
        if ((flags & sv::kParamValuesChanged) != 0 && std::this_thread::get_id() == hostThread)
            ++valueRereads;
        return Steinberg::kResultOk;
    }

    // Taken at construction, so the handler must be created on the thread that then drives the
    // controller.
    const std::thread::id hostThread = std::this_thread::get_id();
    std::atomic<int> valueRereads { 0 };
};

// The component and its controller from the module's factory, connected as a
// host connects them.
class Vst3Module
{
public:
    // Each early return leaves the remaining pointers null. ready() then reports the failure, and
    // the destructor undoes only the steps that were reached.
    Vst3Module()
    {
        // RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and
        // RTLD_LOCAL keeps the module's symbols out of the lookup of other libraries.
        handle = dlopen (torvine2e::binaryFile (torvine2e::Format::vst3).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        using EntryFn = bool (*) (void*);
        using FactoryFn = Steinberg::IPluginFactory* (*)();
        auto entry = reinterpret_cast<EntryFn> (dlsym (handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory"));

        if (entry == nullptr || getFactory == nullptr || ! entry (handle))
            return;

        // Set only once ModuleEntry has succeeded, because ModuleExit must be paired with a
        // successful entry.
        entered = true;
        factory = getFactory();
        if (factory == nullptr)
            return;

        // The factory lists its classes without a promised order, so the component and the
        // controller are told apart by category.
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info {};
            if (factory->getClassInfo (i, &info) != Steinberg::kResultOk)
                continue;

            void* object = nullptr;

            if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                // createInstance returns an untyped pointer to the interface asked for, so the
                // cast must name the same interface as the iid.
                if (factory->createInstance (info.cid, sv::IComponent_iid, &object) == Steinberg::kResultOk)
                    component = static_cast<sv::IComponent*> (object);
            }
            else if (std::strcmp (info.category, kVstComponentControllerClass) == 0)
            {
                if (factory->createInstance (info.cid, sv::IEditController_iid, &object) == Steinberg::kResultOk)
                    controller = static_cast<sv::IEditController*> (object);
            }
        }

        if (component == nullptr || controller == nullptr)
            return;

        // Both halves are initialised before they are connected, as the VST3 call order requires.
        // The host context is null.
        component->initialize (nullptr);
        controller->initialize (nullptr);

        void* point = nullptr;
        if (component->queryInterface (sv::IConnectionPoint_iid, &point) == Steinberg::kResultOk)
            componentPoint = static_cast<sv::IConnectionPoint*> (point);
        if (controller->queryInterface (sv::IConnectionPoint_iid, &point) == Steinberg::kResultOk)
            controllerPoint = static_cast<sv::IConnectionPoint*> (point);

        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            // Each side is given the other, since a connection point only learns of its peer
            // through its own connect().
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }

        void* mapping = nullptr;
        if (controller->queryInterface (sv::IMidiMapping_iid, &mapping) == Steinberg::kResultOk)
            midiMapping = static_cast<sv::IMidiMapping*> (mapping);
    }

    // Undoes the constructor in reverse: disconnect while both sides are alive, terminate before
    // the release, then the factory, the module exit, and the library last. The code of all these
    // objects lives in the library, so nothing may be called on them after dlclose.
    ~Vst3Module()
    {
        if (midiMapping != nullptr)
            midiMapping->release();

        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }

        for (auto* p : { componentPoint, controllerPoint })
            if (p != nullptr)
                p->release();

        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }

        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }

        if (factory != nullptr)
            factory->release();

        if (entered)
            if (auto exitFn = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                exitFn();

        if (handle != nullptr)
            dlclose (handle);
    }

    // The connection points are fetched only after both objects exist, so this also implies a
    // component. midiMapping is left out; the test that needs it checks it itself.
    bool ready() const { return controller != nullptr && componentPoint != nullptr && controllerPoint != nullptr; }

    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    sv::IComponent* component = nullptr;
    sv::IEditController* controller = nullptr;
    sv::IConnectionPoint* componentPoint = nullptr;
    sv::IConnectionPoint* controllerPoint = nullptr;
    sv::IMidiMapping* midiMapping = nullptr;
};

class Vst3ControllerE2e : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can use the
    // controller without a null check.
    void SetUp() override { ASSERT_TRUE (module.ready()) << "the VST3 module gave no connected component and controller"; }

    sv::IEditController& controller() { return *module.controller; }

    // GoogleTest builds a new fixture for each test, so each one starts with its own component and
    // controller, at their initial values.
    Vst3Module module;
};

TEST_F (Vst3ControllerE2e, ListsThePluginsParametersThenOneParameterPerMidiController)
{
    auto& c = controller();
    const int count = c.getParameterCount();
    // 2240 + 2080 = 4320. This is an assertion because the loop below relies on 2240 as the border
    // between the two groups.
    ASSERT_EQ (count, 2240 + numControllerParams);

    Fingerprint fingerprint;
    std::set<sv::ParamID> ids;
    int bypassCount = 0;

    for (int i = 0; i < count; ++i)
    {
        sv::ParameterInfo info {};
        ASSERT_EQ (c.getParameterInfo (i, info), Steinberg::kResultTrue) << "index " << i;
        EXPECT_TRUE (ids.insert (info.id).second) << "index " << i << " repeats id " << info.id;

        // One line per entry, fields parted by "|". The default is written with six decimals, so a
        // smaller change in it may leave the fingerprint as it was.
        fingerprint.add (juce::String (info.id) + "|" + text (info.title) + "|" + text (info.shortTitle) + "|"
                         + text (info.units) + "|" + juce::String (info.stepCount) + "|"
                         + juce::String (info.defaultNormalizedValue, 6) + "|" + juce::String (info.unitId) + "|"
                         + juce::String (info.flags));

        if (i < 2240)
        {
            EXPECT_FALSE (text (info.title).isEmpty()) << "index " << i;
            EXPECT_NE (info.flags & sv::ParameterInfo::kCanAutomate, 0) << "index " << i;
            EXPECT_TRUE (info.defaultNormalizedValue >= 0.0 && info.defaultNormalizedValue <= 1.0) << "index " << i;
            // Holds only while nothing has set a value, so this must read the controller before
            // any change.
            EXPECT_DOUBLE_EQ (c.getParamNormalized (info.id), info.defaultNormalizedValue) << "index " << i;
            bypassCount += (info.flags & sv::ParameterInfo::kIsBypass) != 0 ? 1 : 0;
            continue;
        }

        // The controller parameters: channel and controller in the name, no
        // flags, steps, default, units or short title, in the root unit.
        const int k = i - 2240;
        // For example, index 2371 gives k = 131, which is channel 1, controller 1: id
        // firstControllerId + 131 and title "MIDI CC 1|1".
        EXPECT_EQ (info.id, firstControllerId + (sv::ParamID) k);
        EXPECT_EQ (text (info.title), "MIDI CC " + juce::String (k / sv::kCountCtrlNumber) + "|"
                                          + juce::String (k % sv::kCountCtrlNumber));
        EXPECT_TRUE (text (info.shortTitle).isEmpty());
        EXPECT_TRUE (text (info.units).isEmpty());
        EXPECT_EQ (info.stepCount, 0);
        EXPECT_EQ (info.defaultNormalizedValue, 0.0);
        EXPECT_EQ (info.flags, 0);
        EXPECT_EQ (info.unitId, sv::kRootUnitId);
        EXPECT_EQ (c.getParamNormalized (info.id), 0.0);
    }

    EXPECT_EQ (bypassCount, 1);

    sv::ParameterInfo past {};
    // The indices just outside the list, on both sides, must be refused.
    EXPECT_NE (c.getParameterInfo (count, past), Steinberg::kResultTrue);
    EXPECT_NE (c.getParameterInfo (-1, past), Steinberg::kResultTrue);

    // Every field of every entry, as hosts have always read them: a change to
    // the parameter catalogue changes this figure with it.
    EXPECT_EQ (fingerprint.value, 0x014ee31c90c7094cull) << std::hex << "fingerprint 0x" << fingerprint.value;
}

TEST_F (Vst3ControllerE2e, MapsEveryMidiControllerOfEveryChannelOntoItsParameter)
{
    ASSERT_NE (module.midiMapping, nullptr);

    for (Steinberg::int16 channel = 0; channel < 16; ++channel)
    {
        for (sv::CtrlNumber cc = 0; cc < sv::kCountCtrlNumber; ++cc)
        {
            // Reset for each pair, so a call that reports success without writing an id fails the
            // next check.
            sv::ParamID id = sv::kNoParamId;
            ASSERT_EQ (module.midiMapping->getMidiControllerAssignment (0, channel, cc, id), Steinberg::kResultTrue);
            // The last pair, channel 15 and controller 129, gives 15 * 130 + 129 = 2079, the final
            // parameter of the block.
            ASSERT_EQ (id, firstControllerId + (sv::ParamID) (channel * sv::kCountCtrlNumber + cc))
                << "channel " << channel << ", controller " << cc;
        }
    }
}

TEST_F (Vst3ControllerE2e, ControllerParametersKeepClampedValuesAndConvertAsPlainNumbers)
{
    auto& c = controller();
    const auto modWheel = firstControllerId + 1;              // channel 1, controller 1
    const auto pitchBend = firstControllerId + 15 * sv::kCountCtrlNumber + sv::kPitchBend;

    struct Case { sv::ParamID id; double set, expected; };
    // Values beyond 0 to 1 are accepted with kResultTrue and stored clamped: 1.5 reads back as 1.0
    // and -0.5 as 0.0.
    for (const auto& k : { Case { modWheel, 0.25, 0.25 }, Case { modWheel, 1.5, 1.0 }, Case { modWheel, -0.5, 0.0 },
                           Case { pitchBend, 0.75, 0.75 }, Case { pitchBend, 2.0, 1.0 } })
    {
        EXPECT_EQ (c.setParamNormalized (k.id, k.set), Steinberg::kResultTrue);
        EXPECT_EQ (c.getParamNormalized (k.id), k.expected) << "id " << k.id << " set to " << k.set;
    }

    // Each keeps its own value.
    EXPECT_EQ (c.getParamNormalized (modWheel + 1), 0.0);

    sv::String128 s {};
    ASSERT_EQ (c.getParamStringByValue (modWheel, 0.5, s), Steinberg::kResultTrue);
    EXPECT_EQ (text (s), "0.5000");
    // The text has four decimals and is rounded, not cut: 0.123456 becomes 0.1235.
    ASSERT_EQ (c.getParamStringByValue (modWheel, 0.123456, s), Steinberg::kResultTrue);
    EXPECT_EQ (text (s), "0.1235");

    sv::String128 typed {};
    toTChars ("0.3", typed);
    // Starts outside the normalised range, so an output left unwritten cannot pass for a result.
    sv::ParamValue v = -1.0;
    ASSERT_EQ (c.getParamValueByString (modWheel, typed, v), Steinberg::kResultTrue);
    EXPECT_DOUBLE_EQ (v, 0.3);

    EXPECT_EQ (c.normalizedParamToPlain (modWheel, 0.4), 0.4);
    EXPECT_EQ (c.plainParamToNormalized (modWheel, 0.6), 0.6);
}

TEST_F (Vst3ControllerE2e, PluginParametersTakeValuesAndConvertThroughThePlugin)
{
    auto& c = controller();

    sv::ParameterInfo info {};
    sv::ParamID continuous = sv::kNoParamId, stepped = sv::kNoParamId;
    Steinberg::int32 steps = 0;

    // Finds the first continuous and the first stepped parameter and stops once it has both. A
    // step count of 1, an on/off switch, matches neither branch.
    for (int i = 0; i < 2240 && (continuous == sv::kNoParamId || stepped == sv::kNoParamId); ++i)
    {
        ASSERT_EQ (c.getParameterInfo (i, info), Steinberg::kResultTrue);

        if ((info.flags & sv::ParameterInfo::kIsBypass) != 0)
            continue;

        if (info.stepCount == 0 && continuous == sv::kNoParamId)
            continuous = info.id;
        else if (info.stepCount > 1 && stepped == sv::kNoParamId)
            stepped = info.id, steps = info.stepCount;
    }

    ASSERT_NE (continuous, sv::kNoParamId);
    ASSERT_NE (stepped, sv::kNoParamId);

    for (const auto& [set, expected] : { std::pair { 0.3, 0.3 }, std::pair { 1.2, 1.0 }, std::pair { -3.0, 0.0 } })
    {
        EXPECT_EQ (c.setParamNormalized (continuous, set), Steinberg::kResultTrue);
        // The comparison is exact, so 0.3 must come back as the same double; a trip through float
        // would fail here.
        EXPECT_EQ (c.getParamNormalized (continuous), expected) << "set to " << set;
    }

    // The plug-in's texts: a value shown and typed back lands where it was,
    // and a stepped parameter's steps read differently.
    sv::String128 s {};
    ASSERT_EQ (c.getParamStringByValue (continuous, 0.5, s), Steinberg::kResultTrue);
    EXPECT_FALSE (text (s).isEmpty());
    sv::ParamValue back = -1.0;
    ASSERT_EQ (c.getParamValueByString (continuous, s, back), Steinberg::kResultTrue);
    // The text may round the value, hence the tolerance.
    EXPECT_NEAR (back, 0.5, 0.02) << text (s);

    sv::String128 first {}, last {};
    ASSERT_EQ (c.getParamStringByValue (stepped, 0.0, first), Steinberg::kResultTrue);
    ASSERT_EQ (c.getParamStringByValue (stepped, 1.0, last), Steinberg::kResultTrue);
    EXPECT_NE (text (first), text (last)) << steps << " steps";

    EXPECT_EQ (c.normalizedParamToPlain (continuous, 0.7), 0.7);
    EXPECT_EQ (c.plainParamToNormalized (continuous, 0.7), 0.7);

    // An id nobody has.
    std::set<sv::ParamID> ids;
    for (int i = 0; i < c.getParameterCount(); ++i)
        if (c.getParameterInfo (i, info) == Steinberg::kResultTrue)
            ids.insert (info.id);
    // Starts just past the controller block and moves on while a plug-in parameter already has
    // that id.
    auto unknown = firstControllerId + (sv::ParamID) numControllerParams;
    while (ids.count (unknown) != 0)
        ++unknown;
    EXPECT_EQ (c.setParamNormalized (unknown, 0.5), Steinberg::kResultFalse);
    EXPECT_EQ (c.getParamNormalized (unknown), 0.0);
    EXPECT_NE (c.getParamStringByValue (unknown, 0.5, s), Steinberg::kResultTrue);
}
TEST_F (Vst3ControllerE2e, AComponentStateAsksTheHostToReadTheValuesOnlyWhenOneChanged)
{
    auto& c = controller();
    ComponentHandler handler;
    ASSERT_EQ (c.setComponentHandler (&handler), Steinberg::kResultTrue);

    sv::ParameterInfo info {};
    sv::ParamID id = sv::kNoParamId;
    for (int i = 0; i < 2240 && id == sv::kNoParamId; ++i)
        if (c.getParameterInfo (i, info) == Steinberg::kResultTrue && info.stepCount == 0
            && (info.flags & sv::ParameterInfo::kIsBypass) == 0)
            id = info.id;
    ASSERT_NE (id, sv::kNoParamId);

    // As a host sets a state: the component, then the controller from the same bytes.
    Steinberg::MemoryStream saved;
    ASSERT_EQ (module.component->getState (&saved), Steinberg::kResultTrue);
    // Rewinds before each reader, because the component leaves the stream position wherever its
    // reading stopped.
    auto setState = [&]
    {
        saved.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ (module.component->setState (&saved), Steinberg::kResultTrue);
        saved.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        c.setComponentState (&saved);
    };
    // This first pass brings the controller in line with the saved state, so savedValue is what
    // that state yields. Any request it causes is cleared by the reset below.
    setState();
    const auto savedValue = c.getParamNormalized (id);

    // The same values again: nothing for the host to read.
    handler.valueRereads = 0;
    setState();
    EXPECT_EQ (handler.valueRereads.load(), 0);

    // A value the state changes back: read again, and the controller answers it.
    ASSERT_EQ (c.setParamNormalized (id, savedValue < 0.5 ? 0.8 : 0.2), Steinberg::kResultTrue);
    setState();
    // Exactly one request is expected for the whole state.
    EXPECT_EQ (handler.valueRereads.load(), 1);
    EXPECT_NEAR (c.getParamNormalized (id), savedValue, 1.0e-6);

    // The handler is a local and is destroyed before the fixture's module, so the controller must
    // drop its pointer here.
    c.setComponentHandler (nullptr);
}
} // namespace
