/*
 * Loads the shared tuning library on first demand and counts the clients using it. acquire() tries
 * the load once, registers a client with the library and returns the resolved functions; release()
 * undoes one acquire(). The state sits in one static object behind a mutex, but callers use the
 * returned pointer without that lock, so the entry points must stay unchanged while clients exist.
 * resetForTesting() keeps to this by refusing while the count is above zero.
 */
#include "platform/MtsEspLibrary.h"

#include <mutex>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace
{
// A bare file name would let the platform loader search its own list of folders; an absolute path
// fixes which file is loaded.
bool isAbsoluteLibraryPath (const juce::String& path)
{
   #if JUCE_WINDOWS
    // Drive-letter paths ("C:\...") or UNC paths ("\\server\...") only.
    return (path.length() > 2 && juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':'
               && (path[2] == '\\' || path[2] == '/'))
        || path.startsWith ("\\\\");
   #else
    // "~" forms depend on the environment, so they do not count.
    return path.startsWithChar ('/');
   #endif
}

// Thin wrapper over the platform loader; every call takes an absolute path.
void* openLibrary (const juce::String& absolutePath)
{
   #if JUCE_WINDOWS
    // With this flag the loader looks for the library's own dependencies in the library's folder,
    // which requires an absolute path.
    return (void*) LoadLibraryExW (absolutePath.toWideCharPointer(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
   #else
    // RTLD_NOW binds the symbols during the open, so an unresolved function fails here and not at
    // a later call. RTLD_LOCAL keeps the library's symbols out of the lookup for libraries loaded
    // afterwards.
    return dlopen (absolutePath.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
   #endif
}

void* findSymbol (void* handle, const char* name)
{
   #if JUCE_WINDOWS
    return (void*) GetProcAddress ((HMODULE) handle, name);
   #else
    return dlsym (handle, name);
   #endif
}

void closeLibrary (void* handle)
{
   #if JUCE_WINDOWS
    FreeLibrary ((HMODULE) handle);
   #else
    dlclose (handle);
   #endif
}

template <typename FunctionPointer>
bool resolve (void* handle, const char* name, FunctionPointer& target)
{
    target = reinterpret_cast<FunctionPointer> (findSymbol (handle, name));
    return target != nullptr;
}

struct LibraryState
{
    std::mutex lock;
    juce::String path { MtsEspLibrary::getDefaultLibraryPath() };
    bool triedLoading = false;
    void* handle = nullptr;
    MtsEspLibrary::EntryPoints entryPoints;
    int numClients = 0;

    // Called with the lock held, once per process (until a test reset).
    void load()
    {
        // Set before the attempt, so a failure counts too: a library installed later is not picked
        // up until a reset or a new process.
        triedLoading = true;

        if (! isAbsoluteLibraryPath (path))
            return;

        void* opened = openLibrary (path);

        if (opened == nullptr)
            return;

        // Resolved into a local first, so entryPoints is not left half filled when a name is
        // missing; the && chain stops at the first one.
        MtsEspLibrary::EntryPoints resolved;
        const bool complete = resolve (opened, "MTS_RegisterClient", resolved.registerClient)
                           && resolve (opened, "MTS_DeregisterClient", resolved.deregisterClient)
                           && resolve (opened, "MTS_HasMaster", resolved.hasMaster)
                           && resolve (opened, "MTS_GetTuningTable", resolved.getTuningTable);

        if (! complete)
        {
            // Nothing from it has been handed out yet, so it can go now.
            closeLibrary (opened);
            return;
        }

        // From here a non-null handle means that all four functions are present, which acquire()
        // relies on.
        handle = opened;
        entryPoints = resolved;
    }
};

LibraryState& state()
{
    static LibraryState instance;
    return instance;
}
} // namespace

const MtsEspLibrary::EntryPoints* MtsEspLibrary::acquire()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);

    if (! s.triedLoading)
        s.load();

    // Clients are counted even when no library was loaded, so that each release() has an acquire()
    // to match.
    ++s.numClients;

    if (s.handle == nullptr)
        return nullptr;

    s.entryPoints.registerClient();
    // Points into the static state, so the address is the same for every client.
    return &s.entryPoints;
}

void MtsEspLibrary::release (const EntryPoints* entryPoints)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);

    // A surplus release is ignored and the count cannot go below zero.
    if (s.numClients <= 0)
        return;

    --s.numClients;

    // Only the pointer that acquire() handed out leads to a call into the library. The library
    // stays loaded when the count reaches zero; resetForTesting() is what closes it.
    if (entryPoints != nullptr && entryPoints == &s.entryPoints && s.handle != nullptr)
        s.entryPoints.deregisterClient();
}

juce::String MtsEspLibrary::getDefaultLibraryPath()
{
   #if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::windowsSystemDirectory)
               .getChildFile ("LIBMTS.dll")
               .getFullPathName();
   #elif JUCE_MAC
    return "/usr/local/lib/libMTS.dylib";
   #else
    return "/usr/local/lib/libMTS.so";
   #endif
}

bool MtsEspLibrary::setLibraryPathForTesting (const juce::String& absolutePath)
{
    if (! isAbsoluteLibraryPath (absolutePath))
        return false;

    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);

    // Once a load has been tried, a new path would have no effect, so the change is refused until
    // a reset.
    if (s.triedLoading || s.numClients > 0)
        return false;

    s.path = absolutePath;
    return true;
}

bool MtsEspLibrary::setLibraryPathForTesting (const juce::File& file)
{
    return setLibraryPathForTesting (file.getFullPathName());
}

bool MtsEspLibrary::resetForTesting()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);

    if (s.numClients > 0)
        return false;

    if (s.handle != nullptr)
        closeLibrary (s.handle);

    s.handle = nullptr;
    // The old pointers lead into the library just closed, so they are dropped along with the
    // handle.
    s.entryPoints = {};
    s.triedLoading = false;
    s.path = getDefaultLibraryPath();
    return true;
}

bool MtsEspLibrary::isLoaded()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    return s.handle != nullptr;
}

bool MtsEspLibrary::hasTriedLoading()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    return s.triedLoading;
}

int MtsEspLibrary::getNumClients()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    return s.numClients;
}

juce::String MtsEspLibrary::getLibraryPath()
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    // Returned by value: the copy is made before the guard releases the lock.
    return s.path;
}
