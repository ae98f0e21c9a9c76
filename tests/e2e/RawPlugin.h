#pragma once

// The built plug-ins driven through their own entry points, as a host drives
// them on threads of its own (the framework's host side would hop to its
// message thread for much of this).

#include "E2ePlugins.h"

namespace Steinberg
{
class IPluginFactory;
}

namespace torvine2e
{

// The plug-in's library of a format, loaded with dlopen (and, for the VST3,
// entered through its module entry) and let go of in the destructor.
class PluginModule
{
public:
    explicit PluginModule (Format formatToLoad);
    ~PluginModule();

    PluginModule (const PluginModule&) = delete;
    PluginModule& operator= (const PluginModule&) = delete;

    bool isLoaded() const;
    Format getFormat() const { return format; }

    // The VST3 module's factory, or nullptr.
    Steinberg::IPluginFactory* getFactory() const { return factory; }
    // The VST2 entry point, or nullptr.
    void* getVst2Entry() const { return vst2Entry; }

private:
    Format format;
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    void* vst2Entry = nullptr;
};

// One instance of the module's plug-in: as VST3 the component and its edit
// controller, connected as a host connects them; as VST2 the effect. The
// destructor takes it down in the order hosts do.
class RawInstance
{
public:
    explicit RawInstance (const PluginModule& moduleToUse);
    ~RawInstance();

    RawInstance (const RawInstance&) = delete;
    RawInstance& operator= (const RawInstance&) = delete;

    // Builds the instance; true when the plug-in handed one over. `withController`
    // makes and connects the VST3 edit controller as well.
    bool make (bool withController = true);

    // Sets rate and block size and switches processing on; true when accepted.
    bool prepare (double rate, int blockSize);

    // Renders one block of `out`'s length, with a note-on of `note` at its start
    // when `note` >= 0; false when the plug-in refused the block.
    bool render (juce::AudioBuffer<float>& out, int note);

private:
    struct Vst3Parts;
    struct Vst2Parts;

    const PluginModule& module;
    std::unique_ptr<Vst3Parts> vst3;
    std::unique_ptr<Vst2Parts> vst2;
};

} // namespace torvine2e
