#include "engine/midifx/echo/VxMidiFX_NoteEchoEngine.h"

#include "engine/midifx/models/MidiFxNoteEchoData.h"
#include "dsp/tables/CurveFunctions.h"

#include <cmath>

VxMidiFX_NoteEchoEngine::VxMidiFX_NoteEchoEngine (MidiFxNoteEchoData* d) : data (d)
{
    sources.reserve (256);
    pendingReleases.reserve (256);
    sourceAges.reserve (32);
}

void VxMidiFX_NoteEchoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
}

void VxMidiFX_NoteEchoEngine::reset()
{
    sources.clear();
    pendingReleases.clear();
    sourceAges.clear();
    echoCounter = 0;
}

int VxMidiFX_NoteEchoEngine::delaySamples (double samplesPerBeat) const noexcept
{
    double d = 0.0;

    if (data->sync.load())
    {
        const auto syncTime = juce::jlimit (0.0f, 15.0f, data->syncTime.load());
        const auto offset = juce::jlimit (-1.0f, 1.0f, data->offset.load());
        d = ((double) syncTime + 1.0) * samplesPerBeat * 0.25 * (1.0 + 0.3333 * (double) offset);
    }
    else
    {
        const auto freeTime = juce::jlimit (0.0f, 1.0f, data->freeTime.load());
        d = (300.0 + 9711.0 * (double) vxdsp::exp20Curve (freeTime)) * 0.0001 * spec.sampleRate;
    }

    if (! std::isfinite (d) || d > 1.0e9)
        d = 1.0e9;

    return juce::jmax ((int) d, 1024);
}

void VxMidiFX_NoteEchoEngine::addSource (int noteId, float velocity, int pitch, int samplePos, bool withAge)
{
    sources.push_back ({ noteId, -1, velocity, pitch, 0, -samplePos });

    if (withAge)
        sourceAges.push_back ({ -samplePos, noteId });
}

void VxMidiFX_NoteEchoEngine::processNotes (juce::MidiBuffer&, NoteOutputTracker&, MidiFxNoteEventList& noteEvents,
                                            MidiFxHeldKeyList&, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                                            AddedNoteList& echoNotes, double samplesPerBeat, int, int n)
{
    if (data == nullptr || ! data->echoOn.load())
        return;

    for (const auto& e : noteEvents)
        if (e.isNoteOn && e.outputNote >= 0 && e.samplePosition >= 0)
            addSource (e.id, e.velocity, e.outputNote, e.samplePosition, true);

    for (const auto& a : arpNotes)
        if (a.isNoteOn && a.noteId >= 0)
            addSource (a.noteId, a.velocity, a.note, a.samplePos, true);

    for (const auto& h : harmonyNotes)
        if (h.noteId >= 0)
            addSource (h.noteId, h.velocity, h.note, h.samplePos, false);

    if (! sources.empty())
    {
        const auto D = delaySamples (samplesPerBeat);
        const auto R = juce::jlimit (0, 7, (int) data->repeats.load()) + 1;
        const auto P = juce::jlimit (-12, 12, (int) data->pitchStep.load());

        for (auto& s : sources)
        {
            s.elapsed += n;
            const auto k = s.repeat;

            if (k >= R)
                continue;

            const auto shift = juce::jlimit (-1.0f, 1.0f, data->stepShift[(size_t) k].load());
            const auto factor = 1.0f + 0.3333f * shift;
            const auto due = factor == 1.0f ? (float) D : (float) D * factor;

            if ((float) s.elapsed < due)
                continue;

            if (data->stepOn[(size_t) k].load())
            {
                s.pitch = juce::jlimit (0, 127, s.pitch + P);
                const auto id = ++echoCounter;
                const auto pos = juce::jlimit (0, juce::jmax (n - 1, 0), (int) due - s.elapsed + n);
                const auto velocity = juce::jlimit (0.001f, 1.0f, data->stepVelocity[(size_t) k].load() * s.velocity);
                echoNotes.push_back ({ id, pos, velocity, s.pitch });
                pendingReleases.push_back ({ s.noteId, s.duration, id, s.elapsed - (int) due - n });
            }

            s.repeat += 1;
            s.elapsed -= D;
        }

        sources.erase (std::remove_if (sources.begin(), sources.end(), [R] (const EchoSource& s) { return s.repeat >= R; }),
                       sources.end());
    }

    if (echoCounter >= 8192)
        echoCounter = 0;

    for (auto& a : sourceAges)
        a.age += n;

    for (auto& p : pendingReleases)
        p.age += n;
}

void VxMidiFX_NoteEchoEngine::generateTimedNotes (juce::MidiBuffer&, MidiFxNoteEventList& noteEvents,
                                                  ReleasedNoteList& releasedArpNotes, MidiFxEchoReleaseList& echoReleases,
                                                  MidiFxHeldKeyList&, int, int n)
{
    if (data == nullptr)
        return;

    auto noteEnded = [&] (int noteId, int samplePos)
    {
        for (auto it = sourceAges.begin(); it != sourceAges.end(); ++it)
        {
            if (it->noteId != noteId)
                continue;

            const auto duration = (samplePos - n) + it->age;

            for (auto& p : pendingReleases)
                if (p.sourceId == noteId)
                    p.duration = duration;

            for (auto& s : sources)
                if (s.noteId == noteId)
                    s.duration = duration;

            sourceAges.erase (it);
            return;
        }
    };

    if (! sourceAges.empty())
    {
        for (const auto& e : noteEvents)
            if (! e.isNoteOn)
                noteEnded (e.id, e.samplePosition);

        for (const auto& r : releasedArpNotes)
            noteEnded (r.noteId, r.samplePos);
    }

    for (auto it = pendingReleases.begin(); it != pendingReleases.end();)
    {
        if (it->duration >= 0 && it->duration <= it->age)
        {
            echoReleases.add ({ juce::jlimit (0, juce::jmax (n - 1, 0), it->duration - it->age + n), it->echoId });
            it = pendingReleases.erase (it);
        }
        else
        {
            ++it;
        }
    }

    if (! data->echoOn.load() && ! pendingReleases.empty())
    {
        for (const auto& p : pendingReleases)
            echoReleases.add ({ 0, p.echoId });

        pendingReleases.clear();
    }
}
