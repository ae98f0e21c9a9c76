/*
 * Puts the same demands on five modulation engines: bounded output under extreme settings, an
 * exact pass-through once switched off, and results that do not depend on how the host cuts its
 * blocks. A helper builds one rig at a time and hands its model, engine and driver to a callback,
 * so each check is written once. Parameters go into the model, and the engine then processes a
 * buffer in place through the rig. Every callback gets a fresh rig, so no state leaks from one
 * engine or setting into the next.
 */
#include <gtest/gtest.h>

#include "engine/fx/modulation/ModFxRig.h"

#include <cmath>
#include <functional>

namespace
{
// Runs one engine of types 20 to 24 through `body` with its rig.
void forEachEngine (double rate, int block, const std::function<void (const char*, FxDataModelBase&, VxRackFx_ProcBase&, FxEngineRig&)>& body)
{
    { ChorusRig r (rate, block); body ("chorus", r.model, *r.engine, r.rig); }
    { FlangerRig r (rate, block); body ("flanger", r.model, *r.engine, r.rig); }
    { PhaserRig r (rate, block); body ("phaser", r.model, *r.engine, r.rig); }
    { TrePanRig r (rate, block); body ("trepan", r.model, *r.engine, r.rig); }
    { ShifterRig r (rate, block); body ("freqshift", r.model, *r.engine, r.rig); }
}

TEST (ModFxEnginesTest, ExtremeSettingsStayFiniteAtEveryRate)
{
    struct Setting { float value; float depth; float modulator; };
    // Besides both ends of the range, the rows hold a value far above it (5) and NaN, and
    // modulators that push with and against the depth.
    const Setting settings[] = { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f }, { -1.0f, -1.0f, 1.0f },
                                 { 1.0f, 1.0f, -1.0f }, { 5.0f, 1.0f, 1.0f }, { std::nanf (""), std::nanf (""), 1.0f } };

    for (const double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const auto& s : settings)
        {
            forEachEngine (rate, 128, [&] (const char* name, FxDataModelBase& model, VxRackFx_ProcBase& engine, FxEngineRig& rig)
            {
                for (const auto& id : model.parameterIds)
                {
                    // The switch keeps its initial value; writing the setting here would turn the
                    // effect off in the row whose value is 0.
                    if (id.endsWith ("_onoff"))
                        continue;
                    if (id.contains ("_modsrc"))
                        model.handlesParameter (id, 8.0f);
                    else if (id.contains ("_moddep"))
                        model.handlesParameter (id, s.depth);
                    else
                        model.handlesParameter (id, s.value);
                }
                // Holds the modulator at a constant level for a full block, so the modulation
                // stays at its extreme through the run.
                juce::FloatVectorOperations::fill (rig.modSources.getChannelPointer (0), s.modulator, rig.blockSize);

                juce::AudioBuffer<float> b (2, rig.samples (0.3));
                for (int i = 0; i < b.getNumSamples(); ++i)
                {
                    // A square of 97 samples, 48 high and 49 low, gives hard edges and a slight DC
                    // offset, while the right channel gets a sine of about 17 samples per cycle.
                    b.setSample (0, i, (i % 97) < 48 ? 0.9f : -0.9f);
                    b.setSample (1, i, std::sin ((float) i * 0.37f));
                }
                rig.run (engine, b);
                const auto label = testing::Message() << name << " at " << rate << " Hz, value " << s.value;
                EXPECT_TRUE (FxEngineRig::allFinite (b)) << label;
                // Catches feedback that runs away yet is still finite; the input peaks at 1.
                EXPECT_LT (b.getMagnitude (0, b.getNumSamples()), 50.0f) << label;
            });
        }
    }
}

TEST (ModFxEnginesTest, SwitchedOffTheyFadeOutThenPassTheBlockUntouched)
{
    forEachEngine (48000.0, 256, [] (const char* name, FxDataModelBase& model, VxRackFx_ProcBase& engine, FxEngineRig& rig)
    {
        // Left and right advance by 0.05 and 0.06 radians per sample, so swapped or mixed channels
        // would show up in the comparison.
        auto loud = [&] (double seconds)
        {
            juce::AudioBuffer<float> b (2, rig.samples (seconds));
            for (int i = 0; i < b.getNumSamples(); ++i)
                for (int ch = 0; ch < 2; ++ch)
                    b.setSample (ch, i, 0.5f * std::sin ((float) i * (0.05f + 0.01f * (float) ch)));
            return b;
        };
        auto warm = loud (0.2);
        rig.run (engine, warm);

        // The first id of each of these models is its on/off switch.
        model.handlesParameter (model.parameterIds[0], 0.0f);
        // 0.06 s at 48 kHz is 2880 samples, a little over eleven blocks of 256, which gives the
        // fade time to end. This stretch is not checked.
        auto fade = loud (0.06);
        rig.run (engine, fade);

        auto b = loud (0.1);
        const auto copy = b;
        rig.run (engine, b);
        // The comparison is exact because even a gain very close to 1 would alter bits. A failed
        // ASSERT leaves only this lambda, so the remaining engines still run.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                ASSERT_EQ (b.getSample (ch, i), copy.getSample (ch, i)) << name << " " << ch << " " << i;
    });
}

template <typename Rig>
void expectSameInOneLongBlock (const char* name)
{
    // A host block longer than the scratch views is processed in chunks of
    // their length, as if the host had sent the chunks.
    Rig whole (48000.0, 64), chunked (48000.0, 64);
    // 1000 is 15 x 64 + 40, so the last chunk is shorter than the others.
    juce::AudioBuffer<float> a (2, 1000);
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            a.setSample (ch, i, std::sin ((float) i * (0.1f + 0.02f * (float) ch)));
    // The copy has to be taken before processing, since the block below refers to a's own samples
    // and is overwritten in place.
    auto b = a;

    juce::dsp::AudioBlock<float> block (a);
    whole.engine->process (juce::dsp::ProcessContextReplacing<float> (block));
    chunked.rig.run (*chunked.engine, b);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << name << " " << ch << " " << i;
}

TEST (ModFxEnginesTest, LongHostBlocksRunInParts)
{
    expectSameInOneLongBlock<ChorusRig> ("chorus");
    expectSameInOneLongBlock<FlangerRig> ("flanger");
    expectSameInOneLongBlock<PhaserRig> ("phaser");
    expectSameInOneLongBlock<TrePanRig> ("trepan");
    expectSameInOneLongBlock<ShifterRig> ("freqshift");
}
} // namespace
