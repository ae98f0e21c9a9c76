#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class FxModels;
class MidiFxModels;
class SynthGlobalData;
class VxMidiFX_MainEngine;
class VxRackFx_MainEngine;

// Follows the host's tempo and transport block by block: a tempo change
// reaches the tempo-synced models, the first playing block after a stop
// clears the effects' buffers, and the beat position runs on by itself while
// the host is stopped. Audio thread only.
class HostTransport
{
public:
    // What the transport drives.
    struct Targets
    {
        SynthGlobalData& globalData;
        VxMidiFX_MainEngine& midiFxHost;
        MidiFxModels& midiFxModels;
        FxModels& fxModels;
        VxRackFx_MainEngine& fxRack;
    };

    explicit HostTransport (Targets targets) noexcept;

    // Samples per beat at the last tempo for a new sample rate.
    void prepare (double sampleRate) noexcept;

    void follow (const juce::AudioPlayHead::PositionInfo& position, double sampleRate, int numSamples) noexcept;

    double loopStart = 0.0, loopEnd = 0.0;
    double beatsPerSample = 0.0;
    double ppqPosition = 0.0;
    // Starts at a tempo no host reports, so that the first reported tempo counts as a change.
    double lastBpm = 5.123456789;
    double samplesPerBeat = 0.0;
    bool wasPlaying = false;
    bool transportStartPending = false;
    bool trePanSyncPending = false;

private:
    Targets targets;
};
