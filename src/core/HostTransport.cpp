/*
 * Turns each block's host position into the tempo, beat position and flags that the effects, MIDI
 * effects and global data receive. follow() handles a tempo change first, because later steps use
 * beatsPerSample, then finds the loop, takes the playing or stopped branch and publishes the
 * position. A stopped block arms flags that later playing blocks consume.
 */
#include "core/HostTransport.h"

#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/fx/models/FxModels.h"
#include "engine/midifx/host/VxMidiFX_MainEngine.h"
#include "engine/midifx/models/MidiFxModels.h"
#include "models/SynthGlobalData.h"

#include <cmath>

HostTransport::HostTransport (Targets t) noexcept : targets (t) {}

void HostTransport::prepare (double sampleRate) noexcept
{
    samplesPerBeat = lastBpm > 0.0 ? sampleRate / (lastBpm / 60.0) : sampleRate / 2.0;
}

void HostTransport::follow (const juce::AudioPlayHead::PositionInfo& position, double rate, int n) noexcept
{
    auto& global = targets.globalData;
    auto& trePan = targets.fxModels.trePan;
    auto& arp = targets.midiFxModels.arp;
    bool inLoop = false;

    global.positionJumped.store (false);

    const double tempo = position.getBpm().orFallback (lastBpm);
    if (! (tempo == lastBpm))
    {
        lastBpm = tempo;
        // The floors keep the divisions finite. At 120 bpm and 48000 Hz one sample advances
        // 1/24000 beat.
        beatsPerSample = 1.0 / ((60.0 / juce::jmax (tempo, 5.0)) * juce::jmax (rate, 8000.0));
        samplesPerBeat = (60.0 / juce::jmax (tempo, 10.0)) * rate;
        targets.midiFxHost.setTempo (tempo);

        targets.fxModels.setTempo (tempo);
        global.bpm.store ((float) tempo);
    }

    const double P = position.getPpqPosition().orFallback (ppqPosition);

    if (position.getIsLooping())
    {
        if (auto loop = position.getLoopPoints())
        {
            loopStart = loop->ppqStart;
            // Loop points in reverse order become an empty loop, which no position lies in.
            loopEnd = juce::jmax (loopStart, loop->ppqEnd);
            loopStart = juce::jmin (loopStart, loopEnd);
        }
        inLoop = loopStart <= P && P < loopEnd;
    }

    double arpPosition = -1.0;
    if (position.getIsPlaying())
    {
        wasPlaying = true;
        ppqPosition = P;

        if (transportStartPending)
        {
            transportStartPending = false;
            targets.fxRack.clearBuffers();
            global.transportRestarted.store (true);
        }

        // Set when the block ends less than 0.05 beat before the loop's end, or past it. At 120
        // bpm and 48000 Hz, 480 samples span 0.02 beat: from 7.96 in a loop ending at 8, 0.02 is
        // left.
        if (inLoop)
            global.positionJumped.store ((loopEnd - (P + n * (juce::jmax (tempo, 10.0) / 60.0) / rate) < 0.05) && P != 0.0);

        // A negative position keeps the flag armed, so the start is stored by the first playing
        // block at or after beat 0.
        if (P >= 0.0 && trePanSyncPending)
        {
            trePanSyncPending = false;
            trePan.transportStartPosition.store (P);
        }
        else
        {
            trePan.transportStartPosition.store (-1.0);
        }
        arpPosition = P;
    }
    else
    {
        if (wasPlaying)
        {
            wasPlaying = false;
            arp.signalTransportStopped();
        }
        trePanSyncPending = true;
        transportStartPending = true;
        ppqPosition = std::fmod (ppqPosition + n * beatsPerSample, 4098.0);
        trePan.transportStartPosition.store (-1.0);
    }

    global.ppqPosition.store ((float) ppqPosition);

    // Within five block lengths of the loop's end the arpeggiator keeps its earlier host position.
    if (! (inLoop && loopEnd <= arpPosition + 5.0 * n * beatsPerSample))
        arp.hostPosition.store ((float) arpPosition);
}
