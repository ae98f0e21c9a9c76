/*
 * Checks how the rows of the parameter table are divided among the processor's models, and that
 * the models start at the table's defaults. holdersOf counts the models that list an id, and the
 * routing test runs it over the whole table to collect rows with no holder or with several. The
 * other tests read the models of a new processor directly and pin the order of its two effect
 * lists. Each test builds its own processor and renders no block, so the state seen is that left
 * by construction and by direct parameterChanged calls.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"

namespace
{
// How many of the 41 models hold the id.
int holdersOf (TorvinAudioProcessor& p, const juce::String& id)
{
    const juce::StringArray* lists[] = {
        &p.synthGlobalData.parameterIds, &p.oscData.parameterIds, &p.filterData.parameterIds, &p.envData.parameterIds,
        &p.stepSeqData.parameterIds, &p.sahData.parameterIds, &p.mathData.parameterIds, &p.macroData.parameterIds,
    };

    // The LFO model is asked through a method instead of a list, so it is counted apart. With the
    // eight lists above, 8 MIDI effects and 24 audio effects, that makes 41.
    int count = p.lfoData.holdsParameter (id) ? 1 : 0;
    for (auto* list : lists)
        count += list->contains (id) ? 1 : 0;
    for (auto* model : p.midiFxModels)
        count += model->parameterIds.contains (id) ? 1 : 0;
    for (auto* model : p.fxModels)
        count += model->parameterIds.contains (id) ? 1 : 0;
    return count;
}
} // namespace

TEST (ModelRouting, EveryCatalogueRowReachesOneModel)
{
    TorvinAudioProcessor p;
    const auto& table = p.parameterTable;

    // A row with exactly one holder goes into neither list.
    juce::StringArray unheld, shared;
    for (int row = 0; row < ParameterTable::numRows; ++row)
    {
        const auto& id = table.parameterIds[row];
        const int holders = holdersOf (p, id);
        if (holders == 0)
            unheld.add (id);
        else if (holders > 1)
            shared.add (id);
    }

    // The two rack bypass switches are the processor's own, rows 1738 to 1783
    // are read by no engine, the scope has no model, and the rest only steer
    // the editor (pages, tabs, selectors, placeholders).
    juce::StringArray expectedUnheld { "byp_audiofx", "byp_midifx", "fx_scope_onoff", "fx_scope_zoom",
                                       "bottomwndw_sel", "dummy", "envdispmode", "fx_arp_layer", "fx_arpunit1_tab",
                                       "fx_arpunit2_tab", "synth_master_mastermathmacro", "synth_ampenv_loop",
                                       "synth_ampenv_type", "synth_modenv1_loop", "synth_modenv1_type",
                                       "synth_modenv2_loop", "synth_modenv2_type", "synth_modenv3_loop",
                                       "synth_modenv3_type" };
    // Both ends are included, which adds 46 ids to the 19 named above. These are row numbers, so
    // inserting or removing a table row before them means moving the range.
    for (int row = 1738; row <= 1783; ++row)
        expectedUnheld.add (table.parameterIds[row]);
    // One list is in table order and the other in written order, so both are sorted before being
    // compared as text.
    unheld.sort (false);
    expectedUnheld.sort (false);
    EXPECT_EQ (unheld.joinIntoString (","), expectedUnheld.joinIntoString (","));

    // The step sequencer modes are also kept by the global model, which comes first.
    EXPECT_EQ (shared.joinIntoString (","), "stepseqmenv1_mode,stepseqmenv2_mode,stepseqmenv3_mode");
}

TEST (ModelRouting, ModelsStartAtTheCatalogueDefaults)
{
    TorvinAudioProcessor p;
    auto defaultOf = [&] (const char* id) { return p.parameterTable.getDefault (p.parameterTable.indexOf (id)); };

    // Table defaults are floats, so counts and modes are cast to int, and a switch counts as on
    // above 0.5.
    EXPECT_EQ (p.synthGlobalData.voiceCount.load(), (int) defaultOf ("synth_voicenumb"));
    EXPECT_EQ (p.synthGlobalData.voiceMode.load(), (int) defaultOf ("synth_voicemode"));
    EXPECT_FLOAT_EQ (p.synthGlobalData.masterVolume.load(), defaultOf ("synth_mastervol"));
    EXPECT_FLOAT_EQ (p.synthGlobalData.pitchBendDown.load(), defaultOf ("pbrange_lo"));
    EXPECT_FLOAT_EQ (p.synthGlobalData.pitchBendUp.load(), defaultOf ("pbrange_hi"));
    EXPECT_FLOAT_EQ (p.synthGlobalData.transpose.load(), defaultOf ("synth_transp"));
    EXPECT_EQ (p.synthGlobalData.midiOutEnabled.load(), defaultOf ("midioutonoff") > 0.5f);

    // Each model answers its own rows; a row offered again changes nothing.
    for (int row = 0; row < ParameterTable::numRows; ++row)
        p.parameterChanged (p.parameterTable.parameterIds[row], p.parameterTable.defaultValues[row]);
    EXPECT_EQ (p.synthGlobalData.voiceCount.load(), (int) defaultOf ("synth_voicenumb"));
    // No block has been rendered, so the synthesiser still has its initial 4 usable voices
    // whatever voice count the model holds.
    EXPECT_EQ (p.synthesiser.getUsableVoices(), 4) << "voice settings wait for the next block";
}

TEST (ModelRouting, EffectModelsAreOfferedChangesInTheFixedOrder)
{
    TorvinAudioProcessor p;

    juce::StringArray midiOrder, fxOrder;
    for (auto* model : p.midiFxModels)
        midiOrder.add (model->moduleState.getType().toString());
    for (auto* model : p.fxModels)
        fxOrder.add (model->moduleState.getType().toString());

    // Joined into one string, the list checks order and completeness together; a new effect model
    // has to be added to the expected text at its exact position.
    EXPECT_EQ (midiOrder.joinIntoString (","),
               "MidiFX_Octave,MidiFX_Harmonizer,MidiFX_Chance,MidiFX_NoteEcho,MidiFX_Scale,MidiFX_Transpose,"
               "MidiFX_Velocity,MidiFX_Arp");
    EXPECT_EQ (fxOrder.joinIntoString (","),
               "AudioFX_Comp,AudioFX_Svf,AudioFX_EQ3,AudioFX_Formant,AudioFX_Fshift,AudioFX_Gshift,AudioFX_Lofi,"
               "AudioFX_Clip,AudioFX_Phaser,AudioFX_Chorus,AudioFX_Flanger,AudioFX_TrePan,AudioFX_Comb,AudioFX_Dcomb,"
               "AudioFX_Envs,AudioFX_Delay,AudioFX_RevDelay,AudioFX_ModDelay,AudioFX_Reverb,AudioFX_LofiDelay,"
               "AudioFX_OdDist,AudioFX_GrainDelay,AudioFX_Util,AudioFX_Gate");
}
