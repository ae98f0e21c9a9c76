#pragma once

// One note-on or note-off of the block on its way through the MIDI-effect
// chain. The processor's MIDI input creates the events; the chain's units may
// change outputNote, the sample position and the list itself.
struct MidiFxNoteEvent
{
    bool isNoteOn = false;
    int id = -1;             // note id; -1 until numbered
    int samplePosition = 0;  // offset in the block
    bool flag = false;       // copied into the TrackedNote of a note-on
    float velocity = 0.0f;   // 0..1; 0 for a note-off
    int outputNote = 0;      // the note that sounds
    int keyNote = 0;         // the key that was played; never changed
};
