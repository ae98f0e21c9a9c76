#pragma once

// Microtuning client over the MTS-ESP tuning library (see MtsEspLibrary for
// the library's entry points and how it is loaded).
//
// Every registration yields a handle, also when the library is missing; such
// a client answers 12-tone equal tuning (note 69 = 440 Hz). The same answer is
// given while no tuning master is connected, and for any note whose frequency
// from the master is not finite or not above 0 Hz.
//
// MTS_RegisterClient and MTS_DeregisterClient belong to the message thread
// (start-up and shut-down). The queries take no lock and do not allocate, so
// voices may call them from the audio thread for any registered client.

struct MTSClient;

// Registers one client; never returns null.
MTSClient* MTS_RegisterClient();

// Deregisters and frees a client. Null is ignored. A handle must be
// deregistered exactly once and not used afterwards.
void MTS_DeregisterClient (MTSClient* client);

// True when the library is loaded and reports a connected tuning master.
bool MTS_HasMaster (MTSClient* client);

// Frequency in Hz of a MIDI note (note index masked to 0..127). The channel is
// accepted for the caller's convenience; the tuning is the same on every
// channel. A null client answers 12-tone equal tuning.
double MTS_NoteToFrequency (MTSClient* client, char midinote, char midichannel);

// The note's frequency divided by its 12-tone equal frequency: 1.0 under
// equal tuning and for a null client.
double MTS_RetuningAsRatio (MTSClient* client, char midinote, char midichannel);

// 12-tone equal frequency of a MIDI note (index masked to 0..127):
// 440 * 2^((note - 69) / 12).
double MTS_EqualTemperedFrequency (char midinote);
