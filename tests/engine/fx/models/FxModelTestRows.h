/*
 * Builds a table that lets one parameterised test check many effect data models through their
 * common base. A row pairs expected facts about a model with two callables that hide its concrete
 * type: one creates the model, the other reaches into its modulation groups. A test takes a row,
 * calls make for a fresh model, compares ids and state against the stored values, then walks the
 * groups by index. The rows hold no model themselves, so nothing is shared between tests.
 */
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/fx/models/EqData.h"
#include "engine/fx/models/FxChorusData.h"
#include "engine/fx/models/FxClipData.h"
#include "engine/fx/models/FxCombData.h"
#include "engine/fx/models/FxCompData.h"
#include "engine/fx/models/FxDelayData.h"
#include "engine/fx/models/FxDualCombData.h"
#include "engine/fx/models/FxEnvShaperData.h"
#include "engine/fx/models/FxFlangerData.h"
#include "engine/fx/models/FxFormantData.h"
#include "engine/fx/models/FxFshiftData.h"
#include "engine/fx/models/FxGateData.h"
#include "engine/fx/models/FxGrainDelayData.h"
#include "engine/fx/models/FxGshiftData.h"
#include "engine/fx/models/FxLofiData.h"
#include "engine/fx/models/FxLofiDelayData.h"
#include "engine/fx/models/FxModDelayData.h"
#include "engine/fx/models/FxOdDistData.h"
#include "engine/fx/models/FxPhaserData.h"
#include "engine/fx/models/FxReverbData.h"
#include "engine/fx/models/FxRevDelayData.h"
#include "engine/fx/models/FxSvfData.h"
#include "engine/fx/models/FxTrePanData.h"
#include "engine/fx/models/FxUtilData.h"

// One row per effect data model: what its id list and state tree must look like.
struct FxModelRow
{
    std::string name;
    // Returns a new, separately owned model on each call, so a test may change it freely. A row
    // holds this factory and not a model, which keeps the row copyable, as a vector built from a
    // braced list requires.
    std::function<std::unique_ptr<FxDataModelBase>()> make;
    std::string stateType;
    int idCount;
    std::string firstId;
    std::string lastId;
    std::string prefix;
    // Kept apart from idCount because the two differ in every row: Comp lists 33 ids but writes 32
    // properties, Delay 35 and 33, Svf 33 and 26.
    int writtenProperties; // properties that writeToState sets
    int numGroups;
    // Valid indices run from 0 to numGroups - 1. The returned reference points into the model
    // passed in, so it must not outlive that model.
    std::function<vxdsp::ModulatableParam& (FxDataModelBase&, int)> group;
};

// GoogleTest prints a value through its stream operator, so a failing row is reported by name and
// not as raw bytes.
inline std::ostream& operator<< (std::ostream& os, const FxModelRow& row) { return os << row.name; }

template <typename Model>
FxModelRow fxModelRow (std::string name, std::string stateType, int idCount, std::string firstId,
                       std::string lastId, std::string prefix, int writtenProperties)
{
    // Both lambdas capture nothing; the concrete type is fixed by the template argument. The
    // static_cast is not checked at run time, so group must only be given a model that came from
    // the same row's make. The values follow the field order of FxModelRow, and moving a field
    // there means moving it here.
    return { std::move (name),
             [] { return std::unique_ptr<FxDataModelBase> (new Model()); },
             std::move (stateType), idCount, std::move (firstId), std::move (lastId), std::move (prefix),
             writtenProperties, (int) Model::NumGroups,
             [] (FxDataModelBase& model, int g) -> vxdsp::ModulatableParam& { return static_cast<Model&> (model).mod[(size_t) g]; } };
}

// Listed in the processor's order.
inline std::vector<FxModelRow> allFxModelRows()
{
    // Ids and state types are spelled out because they do not follow from the row name: Gate uses
    // fx_ngate_, Eq uses fx_eq3_, and DualComb is stored as AudioFX_Dcomb. In every row the first
    // id is the prefix plus onoff. The written count is one below the id count, except for Svf
    // (seven below) and the rows whose last id ends in _mix_exp (two below).
    return {
        fxModelRow<FxCompData> ("Comp", "AudioFX_Comp", 33, "fx_comp_onoff", "fx_comp_sc", "fx_comp_", 32),
        fxModelRow<FxSvfData> ("Svf", "AudioFX_Svf", 33, "fx_svf_onoff", "fx_svf_ftype", "fx_svf_", 26),
        fxModelRow<EqData> ("Eq", "AudioFX_EQ3", 33, "fx_eq3_onoff", "fx_eq3_lp", "fx_eq3_", 32),
        fxModelRow<FxFormantData> ("Formant", "AudioFX_Formant", 22, "fx_formant_onoff", "fx_formant_char", "fx_formant_", 21),
        fxModelRow<FxFshiftData> ("Fshift", "AudioFX_Fshift", 21, "fx_freqshift_onoff", "fx_freqshift_dw_moddep2", "fx_freqshift_", 20),
        fxModelRow<FxGshiftData> ("Gshift", "AudioFX_Gshift", 26, "fx_grainshift_onoff", "fx_grainshift_dw_moddep2", "fx_grainshift_", 25),
        fxModelRow<FxLofiData> ("Lofi", "AudioFX_Lofi", 32, "fx_lofi_onoff", "fx_lofi_mode", "fx_lofi_", 31),
        fxModelRow<FxClipData> ("Clip", "AudioFX_Clip", 17, "fx_clip_onoff", "fx_clip_mode", "fx_clip_", 16),
        fxModelRow<FxPhaserData> ("Phaser", "AudioFX_Phaser", 32, "fx_phaser_onoff", "fx_phaser_depth_moddep2", "fx_phaser_", 31),
        fxModelRow<FxChorusData> ("Chorus", "AudioFX_Chorus", 21, "fx_chorus_onoff", "fx_chorus_mix_moddep2", "fx_chorus_", 20),
        fxModelRow<FxFlangerData> ("Flanger", "AudioFX_Flanger", 32, "fx_flanger_onoff", "fx_flanger_inv", "fx_flanger_", 31),
        fxModelRow<FxTrePanData> ("TrePan", "AudioFX_TrePan", 28, "fx_trepan_onoff", "fx_trepan_sync", "fx_trepan_", 27),
        fxModelRow<FxCombData> ("Comb", "AudioFX_Comb", 31, "fx_comb_onoff", "fx_comb_fb_moddep2", "fx_comb_", 30),
        fxModelRow<FxDualCombData> ("DualComb", "AudioFX_Dcomb", 29, "fx_dualcomb_onoff", "fx_dualcomb_mix_moddep2", "fx_dualcomb_", 28),
        fxModelRow<FxEnvShaperData> ("EnvShaper", "AudioFX_Envs", 16, "fx_envshaper_onoff", "fx_envshaper_mix_moddep2", "fx_envshaper_", 15),
        fxModelRow<FxDelayData> ("Delay", "AudioFX_Delay", 35, "fx_delay_onoff", "fx_delay_mix_exp", "fx_delay_", 33),
        fxModelRow<FxRevDelayData> ("RevDelay", "AudioFX_RevDelay", 35, "fx_revdelay_onoff", "fx_revdelay_mix_exp", "fx_revdelay_", 33),
        fxModelRow<FxModDelayData> ("ModDelay", "AudioFX_ModDelay", 46, "fx_moddelay_onoff", "fx_moddelay_mix_exp", "fx_moddelay_", 44),
        fxModelRow<FxReverbData> ("Reverb", "AudioFX_Reverb", 47, "fx_reverb_onoff", "fx_reverb_mix_exp", "fx_reverb_", 45),
        fxModelRow<FxLofiDelayData> ("LofiDelay", "AudioFX_LofiDelay", 46, "fx_lofidelay_onoff", "fx_lofidelay_mix_exp", "fx_lofidelay_", 44),
        fxModelRow<FxOdDistData> ("OdDist", "AudioFX_OdDist", 27, "fx_oddist_onoff", "fx_oddist_mode", "fx_oddist_", 26),
        fxModelRow<FxGrainDelayData> ("GrainDelay", "AudioFX_GrainDelay", 55, "fx_graindelay_onoff", "fx_graindelay_mix_exp", "fx_graindelay_", 53),
        fxModelRow<FxUtilData> ("Util", "AudioFX_Util", 16, "fx_utility_onoff", "fx_utility_wid_moddep2", "fx_utility_", 15),
        fxModelRow<FxGateData> ("Gate", "AudioFX_Gate", 31, "fx_ngate_onoff", "fx_ngate_rel_moddep2", "fx_ngate_", 30),
    };
}
