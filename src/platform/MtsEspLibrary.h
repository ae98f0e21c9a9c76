#pragma once

#include <juce_core/juce_core.h>

// The process-wide binding to the MTS-ESP tuning library.
//
// The library is opened once per process, at the first client registration,
// from one absolute path (never a bare name, never a search path) and kept
// open while any client is registered. A library that is missing, cannot be
// opened or lacks one of the entry points below leaves every client on
// 12-tone equal tuning.
//
// Entry points the layer resolves from the library (C linkage, no arguments):
//
//   void          MTS_RegisterClient (void)    a client starts listening
//   void          MTS_DeregisterClient (void)  a client stops listening
//   bool          MTS_HasMaster (void)         a tuning master is connected
//   const double* MTS_GetTuningTable (void)    128 note frequencies in Hz,
//                                              indexed by MIDI note; may be
//                                              null; stays valid while the
//                                              library is loaded
//
// MTS_HasMaster and MTS_GetTuningTable are called from the audio thread, so
// the library must answer them without blocking.
//
// Register, deregister and the testing hooks run on the message thread; they
// are serialised by an internal mutex. The entry point table a client receives
// is immutable and is only read afterwards, so the audio thread reads it
// without locking.
class MtsEspLibrary
{
public:
    struct EntryPoints
    {
        void (*registerClient)() = nullptr;
        void (*deregisterClient)() = nullptr;
        bool (*hasMaster)() = nullptr;
        const double* (*getTuningTable)() = nullptr;
    };

    // Counts a new client and loads the library on the first call of the
    // process. Returns the library's entry points, or null when the library
    // is not usable (the client then stays on 12-tone equal tuning). A
    // non-null result stays valid until the matching release().
    static const EntryPoints* acquire();

    // Ends a client counted by acquire(); pass what acquire() returned.
    // The library stays loaded for the rest of the process.
    static void release (const EntryPoints* entryPoints);

    // The platform's install location of the library, an absolute path.
    static juce::String getDefaultLibraryPath();

    // Replaces the path the library is loaded from. Accepted only while
    // nothing has been loaded or tried yet and only for an absolute path;
    // returns false (and keeps the current path) otherwise.
    static bool setLibraryPathForTesting (const juce::String& absolutePath);
    static bool setLibraryPathForTesting (const juce::File& file);

    // Unloads the library and forgets the load attempt and the injected path,
    // so the next acquire() loads afresh from the default path. Refused
    // (returns false) while any client is registered.
    static bool resetForTesting();

    static bool isLoaded();
    static bool hasTriedLoading();
    static int getNumClients();
    static juce::String getLibraryPath();

private:
    MtsEspLibrary() = delete;
};
