/*
 * Answers tuning queries per note from the table of the loaded tuning library, with a computed
 * 12-tone table as fallback. A client pairs the library's entry points with that fallback, both
 * set at registration, so a query just follows pointers.
 */
#include "platform/MtsEspClient.h"

#include "platform/MtsEspLibrary.h"

#include <array>
#include <cmath>

namespace
{
constexpr int numNotes = 128;

std::array<double, numNotes> makeEqualTemperedTable()
{
    std::array<double, numNotes> table {};

    // Twelve notes double the frequency: note 69 gives 440, note 81 gives 880 and note 57 gives
    // 220.
    for (int note = 0; note < numNotes; ++note)
        table[(size_t) note] = 440.0 * std::exp2 ((note - 69) / 12.0);

    return table;
}

const std::array<double, numNotes>& equalTemperedTable()
{
    static const std::array<double, numNotes> table = makeEqualTemperedTable();
    return table;
}

size_t noteIndex (char midinote) noexcept
{
    // char may be signed, so it is made unsigned before masking; -1 becomes 255 and then 127,
    // which stays inside the table.
    return (size_t) (static_cast<unsigned char> (midinote) & 127);
}

bool isUsableFrequency (double hz) noexcept
{
    return std::isfinite (hz) && hz > 0.0;
}
} // namespace

struct MTSClient
{
    // Null when the library is not usable; otherwise valid until deregistration.
    const MtsEspLibrary::EntryPoints* library = nullptr;
    // This client's own equal-tempered answers.
    const std::array<double, numNotes>* equalTempered = nullptr;
};

MTSClient* MTS_RegisterClient()
{
    auto* client = new MTSClient();
    // Fetching the table here gets it built during registration, not in a client's first query.
    client->equalTempered = &equalTemperedTable();
    client->library = MtsEspLibrary::acquire();
    return client;
}

void MTS_DeregisterClient (MTSClient* client)
{
    if (client == nullptr)
        return;

    // Also called with a null library, since acquire() counted this client either way.
    MtsEspLibrary::release (client->library);
    delete client;
}

bool MTS_HasMaster (MTSClient* client)
{
    if (client == nullptr || client->library == nullptr)
        return false;

    return client->library->hasMaster();
}

double MTS_EqualTemperedFrequency (char midinote)
{
    return equalTemperedTable()[noteIndex (midinote)];
}

double MTS_NoteToFrequency (MTSClient* client, char midinote, char /*midichannel*/)
{
    const auto index = noteIndex (midinote);

    if (client == nullptr)
        return equalTemperedTable()[index];

    const double equal = (*client->equalTempered)[index];

    // The master is asked on every query, so one that connects or leaves takes effect at the next
    // call.
    if (client->library == nullptr || ! client->library->hasMaster())
        return equal;

    const double* table = client->library->getTuningTable();

    if (table == nullptr)
        return equal;

    // The master is another program; take its value only when it is sane.
    const double hz = table[index];
    return isUsableFrequency (hz) ? hz : equal;
}

double MTS_RetuningAsRatio (MTSClient* client, char midinote, char midichannel)
{
    if (client == nullptr)
        return 1.0;

    const auto index = noteIndex (midinote);
    // If the master tunes note 69 to 432 Hz, the ratio is 432 / 440, about 0.982.
    return MTS_NoteToFrequency (client, midinote, midichannel) / (*client->equalTempered)[index];
}
