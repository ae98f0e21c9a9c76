/*
 * Exercises the MTS-ESP client layer, which asks a shared library loaded at run time for note
 * frequencies and falls back to equal temperament at A4 = 440 Hz when the library, a master or a
 * usable value is lacking. The library, its path and the number of clients are state of the whole
 * process, so the fixture resets them around each test. Registering a client triggers the one load
 * attempt, so a test has to choose the path first. Tests with the fake library steer it through
 * FakeControls, which reaches the same loaded copy that the layer calls.
 */
#include "platform/MtsEspClient.h"
#include "platform/MtsEspLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
juce::File fixturesDir() { return juce::File (TORVIN_TEST_FIXTURES_DIR); }
juce::File fakeLibrary() { return fixturesDir().getChildFile (TORVIN_FAKE_MTS_FILE_NAME); }
juce::File incompleteLibrary() { return fixturesDir().getChildFile (TORVIN_FAKE_MTS_INCOMPLETE_FILE_NAME); }

// Twelve notes double the frequency: note 81 gives 440 * 2^(12/12) = 880. Passing 432 as a4 gives
// the tuning the fake library's master starts with.
double equalTempered (int note, double a4 = 440.0) { return a4 * std::pow (2.0, (note - 69) / 12.0); }

// A registered client that always deregisters.
struct ScopedClient
{
    // Registering may load the library, so the path must be set before this object is made.
    ScopedClient() : client (MTS_RegisterClient()) {}
    ~ScopedClient() { MTS_DeregisterClient (client); }
    // A copy would deregister the same handle a second time.
    ScopedClient (const ScopedClient&) = delete;
    ScopedClient& operator= (const ScopedClient&) = delete;

    MTSClient* client;
};

// The fake library's test controls, reached through the copy the layer loaded.
class FakeControls
{
public:
    // RTLD_NOLOAD finds the library only if it is already in the process, so a client must have
    // registered before this is built. On success the handle holds a reference of its own, which
    // keeps the library loaded until the destructor gives it back.
    explicit FakeControls (const juce::File& library)
        : handle (dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
    {
        // The function pointers stay null, and valid() reports it.
        if (handle == nullptr)
            return;

        // dlsym returns an untyped address, so each cast must match the signature in the fake
        // library; neither compiler nor linker checks it. A name that is not found gives null.
        reset = reinterpret_cast<void (*)()> (dlsym (handle, "TorvinFakeMts_Reset"));
        setMaster = reinterpret_cast<void (*) (bool)> (dlsym (handle, "TorvinFakeMts_SetMaster"));
        setTableAvailable = reinterpret_cast<void (*) (bool)> (dlsym (handle, "TorvinFakeMts_SetTableAvailable"));
        setFrequency = reinterpret_cast<void (*) (int, double)> (dlsym (handle, "TorvinFakeMts_SetFrequency"));
        numClients = reinterpret_cast<int (*)()> (dlsym (handle, "TorvinFakeMts_NumClients"));
        numRegistrations = reinterpret_cast<int (*)()> (dlsym (handle, "TorvinFakeMts_NumRegistrations"));
    }

    ~FakeControls()
    {
        if (handle != nullptr)
            dlclose (handle);
    }

    FakeControls (const FakeControls&) = delete;
    FakeControls& operator= (const FakeControls&) = delete;

    // Assert this before calling through a pointer: it is false both when the library was not
    // loaded and when a control is missing from it.
    bool valid() const
    {
        return handle != nullptr && reset && setMaster && setTableAvailable && setFrequency && numClients && numRegistrations;
    }

    void* handle = nullptr;
    void (*reset)() = nullptr;
    void (*setMaster) (bool) = nullptr;
    void (*setTableAvailable) (bool) = nullptr;
    void (*setFrequency) (int, double) = nullptr;
    int (*numClients)() = nullptr;
    int (*numRegistrations)() = nullptr;
};

// Asks without loading anything. A successful dlopen adds a reference even with RTLD_NOLOAD, so it
// is closed again; otherwise the question itself would keep the library in the process.
bool isLoadedInProcess (const juce::File& library)
{
    void* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);

    if (handle == nullptr)
        return false;

    dlclose (handle);
    return true;
}

class MtsEspClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (MtsEspLibrary::resetForTesting()); }
    // Reset refuses while a client is registered, so a test that leaks one fails here. Locals of
    // the test body, such as ScopedClient, are destroyed before TearDown runs.
    void TearDown() override { EXPECT_TRUE (MtsEspLibrary::resetForTesting()); }

    // Only works before the first registration after a reset; later the path is fixed and the
    // assertion fails.
    static void useLibrary (const juce::File& file) { ASSERT_TRUE (MtsEspLibrary::setLibraryPathForTesting (file)); }

    // The path is absolute and therefore accepted; it is the load that fails later.
    static void useMissingLibrary() { useLibrary (fixturesDir().getChildFile ("no_such_libMTS.so")); }

    static void expectEqualTempered (MTSClient* client)
    {
        for (int note = 0; note < 128; ++note)
        {
            EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (client, (char) note, 0), equalTempered (note)) << "note " << note;
            EXPECT_DOUBLE_EQ (MTS_RetuningAsRatio (client, (char) note, 0), 1.0) << "note " << note;
        }
    }
};

//==============================================================================
// Without a library

TEST_F (MtsEspClientTest, MissingLibraryGivesUsableClientOnEqualTemperament)
{
    useMissingLibrary();
    ScopedClient c;

    ASSERT_NE (c.client, nullptr);
    EXPECT_FALSE (MTS_HasMaster (c.client));
    // Tried but not loaded is how a failed load shows; after a reset both are false.
    EXPECT_TRUE (MtsEspLibrary::hasTriedLoading());
    EXPECT_FALSE (MtsEspLibrary::isLoaded());
    EXPECT_EQ (MtsEspLibrary::getNumClients(), 1);
    expectEqualTempered (c.client);
}

TEST_F (MtsEspClientTest, EqualTemperedReferenceNotes)
{
    useMissingLibrary();
    ScopedClient c;

    struct Case { int note; double hz; };
    // Written out as numbers instead of computed by equalTempered(), so a mistake in that helper's
    // formula cannot hide the same mistake in the layer.
    const Case cases[] = {
        { 69, 440.0 }, { 57, 220.0 }, { 81, 880.0 },
        { 60, 261.6255653005986 }, { 0, 8.175798915643707 }, { 127, 12543.853951415975 },
    };

    for (const auto& tc : cases)
    {
        EXPECT_NEAR (MTS_NoteToFrequency (c.client, (char) tc.note, 0), tc.hz, 1e-9) << "note " << tc.note;
        EXPECT_NEAR (MTS_NoteToFrequency (nullptr, (char) tc.note, 0), tc.hz, 1e-9) << "null client, note " << tc.note;
        EXPECT_NEAR (MTS_EqualTemperedFrequency ((char) tc.note), tc.hz, 1e-9) << "note " << tc.note;
    }

    // Compared without tolerance: the reference note has to be exactly 440.
    EXPECT_EQ (MTS_NoteToFrequency (c.client, 69, 0), 440.0);
}

TEST_F (MtsEspClientTest, NoteIndexIsMaskedToSevenBits)
{
    useMissingLibrary();
    ScopedClient c;

    // 197 and -59 both carry 69 in the low seven bits; -1 carries 127, 128 carries 0.
    struct Case { int raw; int note; };
    const Case cases[] = { { 197, 69 }, { -59, 69 }, { -1, 127 }, { 128, 0 }, { 255, 127 } };

    for (const auto& tc : cases)
    {
        // Where char is signed and eight bits wide, 197 arrives as -59 and 255 as -1, so the
        // unmasked value would be a negative index.
        const char raw = (char) tc.raw;
        EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, raw, 0), equalTempered (tc.note)) << "raw " << tc.raw;
        EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (nullptr, raw, 0), equalTempered (tc.note)) << "raw " << tc.raw;
        EXPECT_DOUBLE_EQ (MTS_RetuningAsRatio (c.client, raw, 0), 1.0) << "raw " << tc.raw;
    }
}

TEST_F (MtsEspClientTest, NullClientIsHarmless)
{
    // Must leave the client count at zero, which is checked below, and not take it negative.
    MTS_DeregisterClient (nullptr);

    EXPECT_FALSE (MTS_HasMaster (nullptr));
    EXPECT_EQ (MTS_RetuningAsRatio (nullptr, 60, 0), 1.0);
    EXPECT_EQ (MtsEspLibrary::getNumClients(), 0);
    EXPECT_FALSE (MtsEspLibrary::hasTriedLoading()) << "a null handle must not trigger loading";
}

TEST_F (MtsEspClientTest, FilesThatAreNotLibrariesFallBack)
{
    const juce::TemporaryFile textFile (".so");
    ASSERT_TRUE (textFile.getFile().replaceWithText ("not a shared object"));

    // One exists but holds plain text, the other is a directory: both pass as absolute paths and
    // fail only when loaded.
    const juce::File candidates[] = { textFile.getFile(), fixturesDir() };

    for (const auto& candidate : candidates)
    {
        // The load attempt of the round before fixed the path, so each round starts with a reset.
        // It is accepted because that round's client went out of scope.
        ASSERT_TRUE (MtsEspLibrary::resetForTesting());
        useLibrary (candidate);

        ScopedClient c;
        ASSERT_NE (c.client, nullptr) << candidate.getFullPathName();
        EXPECT_FALSE (MtsEspLibrary::isLoaded()) << candidate.getFullPathName();
        EXPECT_FALSE (MTS_HasMaster (c.client));
        expectEqualTempered (c.client);
    }
}

TEST_F (MtsEspClientTest, EveryClientGetsItsOwnHandle)
{
    useMissingLibrary();

    // Plain handles, since a ScopedClient cannot be copied or moved into a vector.
    std::vector<MTSClient*> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back (MTS_RegisterClient());

    for (size_t i = 0; i < clients.size(); ++i)
    {
        ASSERT_NE (clients[i], nullptr);
        // Comparing with earlier handles only covers each pair once: four clients make six pairs.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE (clients[i], clients[j]);
    }

    EXPECT_EQ (MtsEspLibrary::getNumClients(), 4);

    for (auto* client : clients)
        MTS_DeregisterClient (client);

    EXPECT_EQ (MtsEspLibrary::getNumClients(), 0);
}

//==============================================================================
// Library path

TEST_F (MtsEspClientTest, DefaultPathIsAbsoluteInstallLocation)
{
    EXPECT_EQ (MtsEspLibrary::getDefaultLibraryPath(), "/usr/local/lib/libMTS.so");
    EXPECT_EQ (MtsEspLibrary::getLibraryPath(), MtsEspLibrary::getDefaultLibraryPath());
}

TEST_F (MtsEspClientTest, RelativeOrEmptyPathsAreRejected)
{
    // None of these starts with a slash. The tilde is a shell shorthand, so "~/libMTS.so" counts
    // as relative too.
    const char* rejected[] = { "libMTS.so", "./libMTS.so", "../lib/libMTS.so", "lib/libMTS.so", "~/libMTS.so", "" };

    for (const auto* path : rejected)
    {
        EXPECT_FALSE (MtsEspLibrary::setLibraryPathForTesting (juce::String (path))) << "'" << path << "'";
        EXPECT_EQ (MtsEspLibrary::getLibraryPath(), MtsEspLibrary::getDefaultLibraryPath()) << "'" << path << "'";
    }

    // A default-constructed File has an empty path.
    EXPECT_FALSE (MtsEspLibrary::setLibraryPathForTesting (juce::File()));
    EXPECT_EQ (MtsEspLibrary::getLibraryPath(), MtsEspLibrary::getDefaultLibraryPath());
}

TEST_F (MtsEspClientTest, PathIsFixedOnceLoadingWasTried)
{
    useMissingLibrary();
    const auto chosen = MtsEspLibrary::getLibraryPath();

    ScopedClient c;
    // The client above made the load attempt, so even an existing library is refused now and the
    // chosen path stays.
    EXPECT_FALSE (MtsEspLibrary::setLibraryPathForTesting (fakeLibrary()));
    EXPECT_EQ (MtsEspLibrary::getLibraryPath(), chosen);
    EXPECT_FALSE (MtsEspLibrary::resetForTesting()) << "reset must wait for every client";
}

TEST_F (MtsEspClientTest, FailedLoadIsNotRetried)
{
    useMissingLibrary();
    { ScopedClient first; }

    // Even a later registration of the process stays on the first outcome.
    ScopedClient second;
    // The client count fell to zero between the two registrations, yet the failed attempt still
    // stands; only a reset allows another.
    EXPECT_FALSE (MtsEspLibrary::isLoaded());
    EXPECT_FALSE (MtsEspLibrary::setLibraryPathForTesting (fakeLibrary()));
    expectEqualTempered (second.client);
}

//==============================================================================
// With the fake library

class MtsEspFakeLibraryTest : public MtsEspClientTest
{
protected:
    // The base class resets first, because a reset restores the default path and would undo the
    // choice made here. The check for the file matters since a missing library is no error to the
    // layer: it would just answer equal temperament.
    void SetUp() override
    {
        MtsEspClientTest::SetUp();
        ASSERT_TRUE (fakeLibrary().existsAsFile()) << fakeLibrary().getFullPathName();
        useLibrary (fakeLibrary());
    }
};

TEST_F (MtsEspFakeLibraryTest, AnswersTheMastersFrequencies)
{
    ScopedClient c;
    ASSERT_TRUE (MtsEspLibrary::isLoaded());
    ASSERT_TRUE (MTS_HasMaster (c.client));

    struct Case { int note; double hz; };
    // The fake master tunes A4 to 432 Hz, so note 81, an octave higher, is 864.
    const Case cases[] = { { 69, 432.0 }, { 81, 864.0 }, { 60, equalTempered (60, 432.0) },
                           { 0, equalTempered (0, 432.0) }, { 127, equalTempered (127, 432.0) } };

    for (const auto& tc : cases)
    {
        EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, (char) tc.note, 0), tc.hz) << "note " << tc.note;
        // The whole scale is shifted by one factor, so the ratio to standard tuning is the same
        // for each note, about 0.982.
        EXPECT_DOUBLE_EQ (MTS_RetuningAsRatio (c.client, (char) tc.note, 0), 432.0 / 440.0) << "note " << tc.note;
    }

    EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, (char) 197, 0), 432.0) << "index is masked";
    EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (nullptr, 69, 0), 440.0) << "a null client knows no master";
}

TEST_F (MtsEspFakeLibraryTest, LoadsOnceAndRegistersEveryClient)
{
    auto* first = MTS_RegisterClient();
    // Has to follow the first registration, which is what brings the library into the process.
    FakeControls fake (fakeLibrary());
    ASSERT_TRUE (fake.valid());
    void* const loadedHandle = fake.handle;

    auto* second = MTS_RegisterClient();
    EXPECT_EQ (fake.numClients(), 2);
    EXPECT_EQ (MtsEspLibrary::getNumClients(), 2);

    MTS_DeregisterClient (first);
    EXPECT_EQ (fake.numClients(), 1);
    EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (second, 69, 0), 432.0) << "the other client keeps its tuning";

    MTS_DeregisterClient (second);
    EXPECT_EQ (fake.numClients(), 0);
    EXPECT_TRUE (MtsEspLibrary::isLoaded()) << "the library stays loaded for the process";

    ScopedClient third;
    FakeControls again (fakeLibrary());
    // dlopen returns the same handle for an object that is already loaded, so equal handles mean
    // one copy.
    EXPECT_EQ (again.handle, loadedHandle);
    // This count does not fall when clients leave: three registrations in all, of which one client
    // remains.
    EXPECT_EQ (fake.numRegistrations(), 3);
    EXPECT_EQ (fake.numClients(), 1);
    EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (third.client, 69, 0), 432.0);
}

TEST_F (MtsEspFakeLibraryTest, NoMasterMeansEqualTemperament)
{
    ScopedClient c;
    FakeControls fake (fakeLibrary());
    ASSERT_TRUE (fake.valid());

    fake.setMaster (false);
    EXPECT_FALSE (MTS_HasMaster (c.client));
    expectEqualTempered (c.client);

    // A master that connects later retunes the running client.
    fake.setMaster (true);
    EXPECT_TRUE (MTS_HasMaster (c.client));
    EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, 69, 0), 432.0);

    fake.setFrequency (69, 445.5);
    EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, 69, 0), 445.5);
    // 445.5 / 440 = 1.0125, so the ratio follows a single retuned note as well.
    EXPECT_DOUBLE_EQ (MTS_RetuningAsRatio (c.client, 69, 0), 445.5 / 440.0);
}

TEST_F (MtsEspFakeLibraryTest, MissingTableMeansEqualTemperament)
{
    ScopedClient c;
    FakeControls fake (fakeLibrary());
    ASSERT_TRUE (fake.valid());

    fake.setTableAvailable (false);
    // A master alone is not enough: it is reported as present, but without a table the notes still
    // fall back.
    EXPECT_TRUE (MTS_HasMaster (c.client));
    expectEqualTempered (c.client);
}

TEST_F (MtsEspFakeLibraryTest, UnusableFrequenciesFallBackPerNote)
{
    ScopedClient c;
    FakeControls fake (fakeLibrary());
    ASSERT_TRUE (fake.valid());

    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case { int note; double planted; };
    // A usable frequency is finite and above zero. NaN needs care because each ordered comparison
    // with it is false, so a test for "zero or less" lets it through. Negative zero equals zero,
    // and the negative min() is barely below it. Notes 0 and 127 put bad values at both ends of
    // the table.
    const Case bad[] = {
        { 61, std::numeric_limits<double>::quiet_NaN() },
        { 62, -std::numeric_limits<double>::quiet_NaN() },
        { 63, -261.0 },
        { 64, inf },
        { 65, -inf },
        { 66, 0.0 },
        { 67, -0.0 },
        { 0, -std::numeric_limits<double>::min() },
        { 127, std::numeric_limits<double>::signaling_NaN() },
    };

    for (const auto& tc : bad)
        fake.setFrequency (tc.note, tc.planted);

    // Read back only after all bad values are planted, so each note has to fall back on its own
    // account.
    for (const auto& tc : bad)
    {
        EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, (char) tc.note, 0), equalTempered (tc.note)) << "note " << tc.note;
        EXPECT_DOUBLE_EQ (MTS_RetuningAsRatio (c.client, (char) tc.note, 0), 1.0) << "note " << tc.note;
    }

    // Notes the master answers sanely keep its tuning.
    for (int note : { 1, 60, 68, 69, 126 })
        EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, (char) note, 0), equalTempered (note, 432.0)) << "note " << note;

    // Small and large positive values are the master's business (the voice limits the range).
    fake.setFrequency (70, 0.5);
    fake.setFrequency (71, 30000.0);
    EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, 70, 0), 0.5);
    EXPECT_DOUBLE_EQ (MTS_NoteToFrequency (c.client, 71, 0), 30000.0);
}

TEST_F (MtsEspClientTest, LibraryMissingAnEntryPointIsNotUsed)
{
    ASSERT_TRUE (incompleteLibrary().existsAsFile()) << incompleteLibrary().getFullPathName();
    useLibrary (incompleteLibrary());

    ScopedClient c;
    ASSERT_NE (c.client, nullptr);
    EXPECT_TRUE (MtsEspLibrary::hasTriedLoading());
    // The layer takes a library whole or not at all; one missing entry point rules out those that
    // are there.
    EXPECT_FALSE (MtsEspLibrary::isLoaded());
    EXPECT_FALSE (MTS_HasMaster (c.client));
    EXPECT_FALSE (isLoadedInProcess (incompleteLibrary())) << "an unusable library is closed again";
    expectEqualTempered (c.client);
}

TEST_F (MtsEspFakeLibraryTest, ResetUnloadsAndRestoresDefaultPath)
{
    {
        // The inner scope ends the client before the reset below, which would refuse while it is
        // registered.
        ScopedClient c;
        ASSERT_TRUE (MtsEspLibrary::isLoaded());
        EXPECT_TRUE (isLoadedInProcess (fakeLibrary()));
    }

    ASSERT_TRUE (MtsEspLibrary::resetForTesting());
    EXPECT_FALSE (MtsEspLibrary::isLoaded());
    EXPECT_FALSE (MtsEspLibrary::hasTriedLoading());
    // The layer held the last reference, as the probe above gave its own back, so closing it
    // really unloads the library.
    EXPECT_FALSE (isLoadedInProcess (fakeLibrary()));
    EXPECT_EQ (MtsEspLibrary::getLibraryPath(), MtsEspLibrary::getDefaultLibraryPath());
}
} // namespace
