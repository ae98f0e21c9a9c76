/*
 * Compares pairs of renders that must agree to the bit although one of them does less work: voices
 * that leave unread modulation channels unwritten, and display readers that get their channels
 * without a copy after every stretch. Both renders of a pair restart the random seeds, build a
 * fresh rig, start the same modulators and play the same notes. A further test walks through the
 * source parameters of the voice models and expects ModChannelReaders to mark each channel they
 * pick, since an unmarked channel could be skipped while something reads it.
 */
#include "ModulatorRig.h"

#include "dsp/kernels/RandomSeed.h"
#include "engine/voice/mod/ModChannelReaders.h"
#include "engine/voice/mod/Torvin_MathEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
// Every kind of modulator running per voice and changing from block to block.
void startModulators (ModulatorRig& rig)
{
    for (int k = 0; k < 2; ++k)
    {
        auto& u = rig.lfo.units[k];
        u.enabled.store (true);
        u.wave.store (k);
        u.rate.store (0.55f + 0.1f * (float) k);
        u.bipolar.store (true);
    }

    // LFO2 from a start phase, fading in again from each note.
    rig.lfo.units[1].phase.store (0.3f);
    rig.lfo.units[1].retrigger.store (true);
    rig.lfo.units[1].fade.store (0.5f);

    auto& seq = rig.stepSeq.units[0];
    seq.enabled.store (true);
    seq.rate.store (0.7f);
    seq.smooth.store (0.3f);
    // The values run 0, 0.2, 0.4, 0.6, 0.8 and start again, so neighbouring steps differ and the
    // channel keeps moving.
    for (size_t s = 0; s < std::size (seq.stepValues); ++s)
        seq.stepValues[s].store ((float) (s % 5) * 0.2f);

    // SEQ3 unsmoothed, swung, in random order, fading in again from each note.
    auto& randomSeq = rig.stepSeq.units[2];
    randomSeq.enabled.store (true);
    randomSeq.rate.store (0.9f);
    randomSeq.shuffle.store (0.3f);
    randomSeq.direction.store (4);
    randomSeq.retrigger.store (true);
    randomSeq.fade.store (0.5f);
    // The + 1 keeps every step above 0: step 6 holds 7/8 and step 7 starts again at 1/8.
    for (size_t s = 0; s < std::size (randomSeq.stepValues); ++s)
        randomSeq.stepValues[s].store ((float) (s % 7 + 1) / 8.0f);

    // SEQMENV2 as a multi-point envelope, a slow rising line.
    rig.global.stepSeqModes[1].store (1);
    auto& curve = rig.stepSeq.units[1];
    curve.enabled.store (true);
    curve.rate.store (0.0f);
    curve.retrigger.store (true);
    std::vector<float> ramp (1024);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / 1023.0f;
    // The last argument is the sequencer's index, the same 1 as in stepSeqModes and units above.
    rig.stepSeq.replaceEnvelopeTable (ramp.data(), (int) ramp.size(), 1);

    rig.sah.on.store (true);
    rig.sah.rate.store (0.7f);
    rig.sah.smooth.store (0.5f);

    // Starts at 1 and so leaves the amp envelope, number 0, as it is. The attack values differ,
    // 0.35 for envelope 1 and 0.45 for envelope 2, which keeps their channels apart.
    for (int e = 1; e < EnvData::numEnvelopes; ++e)
    {
        auto& envelope = rig.env.envelopes[e];
        envelope.attack.value.store (0.25f + 0.1f * (float) e);
        envelope.decay.value.store (0.4f);
        envelope.sustain.value.store (0.5f);
    }

    rig.macros.macroValues[0].store (0.4f);
}

struct RouteCase
{
    const char* name;
    // The channel watched is this number less 8. It can differ from the number the route itself
    // names: the MATH1 case routes 18 but watches LFO2, source 9.
    int source;                                   // channel source + 8 for the skip check
    std::function<void (ModulatorRig&)> addRoute;
};

// Three held notes (two of them on voices the display does not show), the
// route added in the middle of them; every block's output. The reference
// writes every channel and runs each modulator in its own work block.
std::vector<float> renderWithRouteAdded (const RouteCase& c, bool everyChannelWritten, bool& sourceSkipped)
{
    // Comes before the rig is built because its constructor already renders. Without the restart
    // the second render of a pair could draw other random numbers than the first.
    vxdsp::restartRandomSeeds();
    auto rig = std::make_unique<ModulatorRig> (48000.0, 256);
    rig->synth.setWritesEveryModChannel (everyChannelWritten);
    startModulators (*rig);
    rig->render();

    std::vector<float> out;
    // Appends the whole left channel and then the whole right one, so a reported index counts
    // both: with blocks of 256, index 300 is sample 44 of the right channel in the first block
    // kept.
    const auto keep = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), rig->buffer.getReadPointer (ch), rig->buffer.getReadPointer (ch) + rig->blockSize);
    };

    for (const int note : { 48, 55, 62 })
    {
        rig->noteOn (note);
        keep();
    }

    // A sounding voice that the display does not show, and its channel of
    // the source in the two blocks before the route.
    int k = 0;
    // Stops at the first voice that sounds and is not displayed. The bound is tested first, so
    // that no voice past the last is asked for. Three held notes leave such a voice to find, which
    // the read of voice k below relies on.
    while (k < rig->synth.getNumVoices() && (k == rig->synth.getDisplayVoice() || ! rig->voice (k)->isVoiceActive()))
        ++k;
    std::vector<float> before[2];

    for (int block = 0; block < 40; ++block)
    {
        // Moves the macro in every block, 0.18 in block 18 and 0.19 in block 19. With a constant
        // macro the channel would look skipped even when it is written.
        rig->macros.macroValues[0].store (0.01f * (float) block);

        // Twenty blocks run without the route and twenty with it, so the output covers the first
        // reads of a channel that had been skipped until then.
        if (block == 20)
            c.addRoute (*rig);

        rig->render();
        keep();

        // Copied straight after the render, because the next one may write over the same memory.
        // These are the last two blocks before the route is added.
        if (block == 18 || block == 19)
        {
            const float* channel = rig->voice (k)->getModBlock().getChannelPointer ((size_t) (c.source - 8));
            before[block - 18].assign (channel, channel + rig->blockSize);
        }
    }

    // An unwritten channel keeps its old samples, so two equal blocks in a row count as skipped.
    // This only works for a modulator whose output changes from one block to the next.
    sourceSkipped = before[0] == before[1];
    return out;
}

TEST (ModChannelSkipping, ARouteAddedWhileNotesSoundRendersAsWithEveryChannelWritten)
{
    const RouteCase cases[] = {
        { "LFO1 on oscillator tune", 8, [] (ModulatorRig& r) { route (r.osc.units[0].tune, 8, 0.3f); } },
        { "S&H on the mixer level", 10, [] (ModulatorRig& r) { route (r.global.mixerLevels[0], 10, -0.6f); } },
        { "SEQ1 on the amp envelope's sustain", 11, [] (ModulatorRig& r) { route (r.env.envelopes[0].sustain, 11, -0.7f); } },
        { "SEQ3 on oscillator tune", 13, [] (ModulatorRig& r) { route (r.osc.units[0].tune, 13, 0.4f); } },
        { "LFO2 on the mixer level", 9, [] (ModulatorRig& r) { route (r.global.mixerLevels[0], 9, -0.5f); } },
        { "SEQMENV2 on oscillator detune", 12, [] (ModulatorRig& r) { route (r.osc.units[0].detune, 12, 0.8f); } },
        { "ENV2 on oscillator fine", 15, [] (ModulatorRig& r) { route (r.osc.units[0].fine, 15, 0.8f); } },
        { "ENV4 on the pulse width", 17, [] (ModulatorRig& r) { route (r.osc.units[0].pulseWidth, 17, 0.9f); } },
        { "MACRO1 on the wave morph", 20, [] (ModulatorRig& r) { route (r.osc.units[0].waveMorph, 20, 0.9f); } },
        { "LFO2 through MATH1 on tune", 9, [] (ModulatorRig& r)
          {
              // No parameter reads LFO2 directly in this case. The route takes 18, which is
              // MATH1's channel 10, and the math unit in turn needs LFO2's channel 1 to be
              // written.
              r.math.mathUnits[0].source1.store (9);
              r.math.mathUnits[0].source2.store (9);
              r.math.updateActiveFlag (0);
              route (r.osc.units[0].tune, 18, 0.5f);
          } },
        { "ENV3 as filter 1's envelope", 16, [] (ModulatorRig& r)
          {
              auto& f = r.filter.filters[0];
              f.type.store (1);
              f.cutoff.value.store (0.3f);
              // Counts envelopes from 0, so 2 is ENV3 in channel 8, the same channel as source 16.
              // The filter reads it without any modulation slot.
              f.envSource.store (2);
              f.envDepth.value.store (1.0f);
          } },
        { "SEQ1 on filter 1's cutoff", 11, [] (ModulatorRig& r)
          {
              auto& f = r.filter.filters[0];
              f.type.store (1);
              f.cutoff.value.store (0.3f);
              // Uses the second slot, which route cannot fill, so the slot's active flag and the
              // parameter's modulated flag are stored by hand as well.
              f.cutoff.sources[1].store (11);
              f.cutoff.depths[1].store (0.6f);
              f.cutoff.slotActive[1].store (true);
              f.cutoff.modulated.store (true);
          } },
    };

    for (const auto& c : cases)
    {
        // Both flags start at the value that fails its check below, so a render that left them
        // unset could not pass.
        bool referenceSkipped = true, skipped = false;
        const auto reference = renderWithRouteAdded (c, true, referenceSkipped);
        const auto rendered = renderWithRouteAdded (c, false, skipped);

        // This also shows that the source really moves between the two blocks watched. Without it,
        // equal blocks in the second render would prove nothing about skipping.
        EXPECT_FALSE (referenceSkipped) << c.name << ": the reference writes the channel";
        EXPECT_TRUE (skipped) << c.name << ": the channel nobody read is not written";
        ASSERT_EQ (rendered.size(), reference.size());

        // The size stands for "no difference", and the loop ends at the first one found. Comparing
        // bytes also tells 0 from -0, which a comparison of floats would not.
        size_t firstDifference = rendered.size();
        for (size_t i = 0; i < rendered.size() && firstDifference == rendered.size(); ++i)
            if (std::memcmp (&rendered[i], &reference[i], sizeof (float)) != 0)
                firstDifference = i;

        EXPECT_EQ (firstDifference, rendered.size()) << c.name << ": first different sample";
    }
}

// Every row of the voice models that picks a modulation source marks the
// channel it picks as read.
TEST (ModChannelSkipping, EverySourceRowOfTheVoiceModelsMarksItsChannelRead)
{
    ModulatorRig rig (48000.0, 256);
    const VoiceModels& models = rig.models;
    rig.global.initialise();
    rig.osc.initialise();
    rig.filter.initialise();
    rig.env.initialise();
    rig.math.initialise();
    // Built once, before any parameter changes, so readChannels has to go by the models' values at
    // the time of each call.
    const ModChannelReaders readers (models);

    int rows = 0;
    for (VxDataModelBase* model : std::initializer_list<VxDataModelBase*> { &rig.global, &rig.osc, &rig.filter, &rig.env, &rig.math })
        for (const auto& id : model->getParameterIds())
        {
            const bool isMath = model == &rig.math;
            // The settings' rows pick what the MIDI sources carry.
            const bool picksSource = (id.contains ("_modsrc") && ! id.startsWith ("settings_")) || (isMath && id.contains ("_src"));
            const bool picksEnvelope = id.endsWith ("_envsrc");

            if (! picksSource && ! picksEnvelope)
                continue;

            ++rows;
            // Envelope rows count from 0. The others start at 8, the first source with a channel,
            // because lower numbers would give a negative channel and an invalid shift below.
            const int first = picksEnvelope ? 0 : 8;
            const int last = picksEnvelope ? 3 : (isMath ? Torvin_MathEngine::maxSource : 23);

            for (int s = first; s <= last; ++s)
            {
                model->parameterChanged (id, (float) s);
                // The same number can mean different channels: 18 on a math row is Macro1 in
                // channel 12, but on any other source row it is MATH1 in channel 10.
                const int channel = picksEnvelope ? TorvinVoice::firstEnvelopeChannel + s
                                  : isMath        ? Torvin_MathEngine::channelForSource (s)
                                                  : s - 8;
                // Bit c of the mask stands for channel c, so source 11 on an ordinary row gives
                // channel 3 and the mask 8.
                EXPECT_NE (readers.readChannels() & (1u << channel), 0u) << id << " = " << s;
            }

            // Takes back the last source picked, so that its mark cannot hide a later row that
            // fails to mark the same channel.
            model->parameterChanged (id, 0.0f);
        }

    // If the ids stopped matching the patterns above, the loops would check nothing and the test
    // would still pass without this.
    EXPECT_GT (rows, 0);
}
// Notes at these sample positions of a block (note 0: none).
juce::MidiBuffer notesAt (std::initializer_list<std::pair<int, int>> onOffs)
{
    // A negative number releases its note: { -60, 400 } turns note 60 off at sample 400.
    juce::MidiBuffer midi;
    for (const auto& [note, position] : onOffs)
        midi.addEvent (note > 0 ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                : juce::MidiMessage::noteOff (1, -note),
                       position);
    return midi;
}

struct DisplayCase
{
    const char* name;
    // Has to render the block itself, which lets a case choose its own length, its notes and
    // changes to the synthesiser between blocks.
    std::function<void (ModulatorRig&, int)> renderBlock;   // block number
};

// The display voice's channels as their readers see them after every block,
// over 60 blocks with every modulator running. The reference copies them
// into the display block after every stretch.
std::vector<float> displayChannelsOver (const DisplayCase& c, bool copied)
{
    vxdsp::restartRandomSeeds();
    auto rig = std::make_unique<ModulatorRig> (48000.0, 256);
    rig->synth.setCopiesDisplayChannels (copied);
    startModulators (*rig);

    // Fetched once and read after every block, also after the display has passed to another voice,
    // so what it points at has to follow the display.
    const auto shown = rig->synth.getDisplayModChannels();
    std::vector<float> out;
    for (int block = 0; block < 60; ++block)
    {
        c.renderBlock (*rig, block);
        for (size_t ch = 0; ch < shown.getNumChannels(); ++ch)
            out.insert (out.end(), shown.getChannelPointer (ch), shown.getChannelPointer (ch) + shown.getNumSamples());
    }
    return out;
}

TEST (DisplayChannels, ReadersSeeWhatACopyAfterEveryStretchHolds)
{
    const DisplayCase cases[] = {
        { "a note held, released and left to die away", [] (ModulatorRig& r, int b)
          {
              r.render (b == 3 ? notesAt ({ { 60, 0 } }) : b == 25 ? notesAt ({ { -60, 0 } }) : juce::MidiBuffer());
          } },
        { "notes taking the display in turn within blocks", [] (ModulatorRig& r, int b)
          {
              // Offsets inside the 256-sample block make voices start and stop part-way through
              // it: in block 10 note 55 ends at sample 37 and note 62 starts at sample 200.
              r.render (b == 2    ? notesAt ({ { 48, 0 } })
                        : b == 6  ? notesAt ({ { 55, 100 } })
                        : b == 10 ? notesAt ({ { -55, 37 }, { 62, 200 } })
                        : b == 14 ? notesAt ({ { -62, 0 }, { 67, 64 }, { -48, 128 } })
                        : b == 30 ? notesAt ({ { -67, 90 } })
                                  : juce::MidiBuffer());
          } },
        { "no voice usable for a while", [] (ModulatorRig& r, int b)
          {
              // Note 60 is still held when the count drops to 0 for blocks 12 to 29. Note 64 comes
              // at sample 50 of block 34, after the count has been restored.
              if (b == 12)
                  r.synth.setUsableVoices (0);
              if (b == 30)
                  r.synth.setUsableVoices (TorvinSynthesiser::usableVoicesFor (0, 6));
              r.render (b == 4 ? notesAt ({ { 60, 0 } }) : b == 34 ? notesAt ({ { 64, 50 } }) : juce::MidiBuffer());
          } },
        { "stretches longer than the prepared block", [] (ModulatorRig& r, int b)
          {
              // Positions 300 and 400 lie past a normal block of 256 samples. They fit because
              // blocks 3 and 19 both leave 3 when divided by 4 and so take the 512-sample path
              // below.
              const auto midi = b == 3 ? notesAt ({ { 60, 300 } }) : b == 19 ? notesAt ({ { 72, 0 }, { -60, 400 } }) : juce::MidiBuffer();
              if (b % 4 != 3)
              {
                  r.render (midi);
                  return;
              }
              juce::AudioBuffer<float> longer (2, 2 * r.blockSize);
              longer.clear();
              r.synth.renderNextBlock (longer, midi, 0, longer.getNumSamples());
          } },
    };

    for (const auto& c : cases)
    {
        const auto reference = displayChannelsOver (c, true);
        const auto shown = displayChannelsOver (c, false);

        // Rules out a pair that agrees only because both sides hold nothing but zeros.
        EXPECT_TRUE (std::any_of (reference.begin(), reference.end(), [] (float v) { return v != 0.0f; })) << c.name;
        ASSERT_EQ (shown.size(), reference.size());

        size_t firstDifference = shown.size();
        for (size_t i = 0; i < shown.size() && firstDifference == shown.size(); ++i)
            if (std::memcmp (&shown[i], &reference[i], sizeof (float)) != 0)
                firstDifference = i;

        EXPECT_EQ (firstDifference, shown.size()) << c.name << ": first different value";
    }
}
} // namespace
