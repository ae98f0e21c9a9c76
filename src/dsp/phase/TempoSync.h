#pragma once

namespace vxdsp
{

// Tempo-synced rate in Hz for a division knob at position 0..1.
// syncType: 0 straight, 1 triplet, 2 dotted. Divisions, by
// index = trunc (position * 10.9): 16/1, 8/1, 4/1, 2/1, 1/1, 1/2, 1/4, 1/8,
// 1/16, 1/32, 1/64 bars. An index outside 0..10 gives 1 Hz.
float tempoSyncRate (float position, int syncType, float bpm) noexcept;

// Division index 0..10 of a knob position, or -1 outside that range.
int tempoSyncDivisionIndex (float position) noexcept;

// The division text of an index 0..10 ("16/1" ... "1/64"); empty otherwise.
const char* tempoSyncDivisionName (int index) noexcept;

// Sync parameter (0 "Free", 1 "Note", 2 "Trip", 3 "Dot") to syncType.
inline int tempoSyncTypeForSync (int sync) noexcept { return sync >= 2 ? sync - 1 : 0; }
} // namespace vxdsp
