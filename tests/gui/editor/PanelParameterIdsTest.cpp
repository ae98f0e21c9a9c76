// Every parameter id a control of the editor carries names a catalogue row.
// The panels attach only to ids the parameter state knows, so a misspelt id
// leaves its control silently unbound; this walks every control instead.

#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/fxrack/VxRackFX_RackContentPanel.h"
#include "gui/midifx/VxMidiFX_RackContentPanel.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/MessagePump.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxPairOfModKnobs.h"
#include "params/ParameterTable.h"

#include <map>

namespace
{
// Parameter id -> a control that carries it, below `parent` (tab pages that
// are not shown included).
void collectIds (juce::Component& parent, std::map<juce::String, juce::String>& out)
{
    auto take = [&out] (juce::Component& c)
    {
        juce::String id;
        if (auto* knob = dynamic_cast<FxKnob*> (&c))
            id = knob->getParameterId();
        else if (auto* button = dynamic_cast<MappableButton*> (&c))
            id = button->getParameterId();
        else if (auto* box = dynamic_cast<VxComboBox*> (&c))
            id = box->getParameterId();
        else if (auto* pair = dynamic_cast<VxPairOfModKnobs*> (&c))
            id = pair->getParameterId();

        if (id.isNotEmpty())
            out.emplace (id, juce::String (typeid (c).name()) + " [" + c.getName() + "] in "
                                 + (c.getParentComponent() != nullptr ? typeid (*c.getParentComponent()).name() : "-"));
        collectIds (c, out);
    };

    for (auto* child : parent.getChildren())
        take (*child);

    if (auto* tabs = dynamic_cast<juce::TabbedComponent*> (&parent))
        for (int i = 0; i < tabs->getNumTabs(); ++i)
            if (auto* page = tabs->getTabContentComponent (i); page != nullptr && page->getParentComponent() != tabs)
                take (*page);
}

// The ids of the unit families' controls, each family's first and last unit.
const char* const expectedIds[] = {
    "synth_filter1_type", "synth_filter1_pole", "synth_filter1_envsrc", "synth_filter1_cf", "synth_filter1_reso",
    "synth_filter1_key", "synth_filter1_drive", "synth_filter1_modenv", "synth_filter1_osc1in", "synth_filter1_osc2in",
    "synth_filter1_osc3in", "synth_filter1_noizin", "synth_filter2_type", "synth_filter2_cf", "synth_filter2_key",
    "synth_filter2_drive", "synth_filter2_noizin", "synth_filter_cflink", "synth_filter_parabal", "synth_filter_route",
    "synth_osc1_wave", "synth_osc1_wave2", "synth_osc1_tune", "synth_osc1_fine", "synth_osc1_oct", "synth_osc1_onoff",
    "synth_osc1_phpos", "synth_osc1_pw", "synth_osc1_unison", "synth_osc1_detune", "synth_osc1_wid",
    "synth_osc1_wmorph", "synth_osc1_edge", "synth_osc1_tunerng", "synth_osc3_wave", "synth_osc3_unison",
    "synth_osc3_tunerng", "plk_osc1_treble", "plk_osc1_pos", "plk_osc1_body", "plk_osc1_dec", "plk_osc1_vel",
    "plk_osc2_dec", "synth_ampenv_atk", "synth_ampenv_dec", "synth_ampenv_sus", "synth_ampenv_rel",
    "synth_ampenv_vel", "synth_ampenv_ashape", "synth_ampenv_drshape", "synth_modenv1_atk", "synth_modenv3_rel",
    "synth_modenv3_drshape", "lfo1_onoff", "lfo1_trig", "lfo1_retrig", "lfo1_bipolar", "lfo1_oneshot", "lfo1_wave",
    "lfo1_sync", "lfo1_inv", "lfo1_squ", "lfo1_sat", "lfo1_rate", "lfo1_ph", "lfo1_offset", "lfo1_delay",
    "lfo1_fade", "lfo1_lev", "lfo2_rate", "lfo2_lev", "stepseqmenv1_onoff", "stepseqmenv1_mode", "stepseqmenv1_trig",
    "stepseqmenv1_retrig", "stepseqmenv1_bipolar", "stepseqmenv1_oneshot", "stepseqmenv1_sustainonoff",
    "stepseqmenv1_dir", "stepseqmenv1_sync", "stepseqmenv1_rate", "stepseqmenv1_shuffle", "stepseqmenv1_delay",
    "stepseqmenv1_fade", "stepseqmenv1_smth", "stepseqmenv3_onoff", "stepseqmenv3_smth", "math1_src1",
    "math1_src2", "math1_op", "math2_op", "macro1", "macro2", "fx_delay_time", "fx_reverb_dec",
};
} // namespace

struct PanelParameterIds : public torvin_test::EditorFixture
{
    std::map<juce::String, juce::String> ids;

    void SetUp() override
    {
        EditorFixture::SetUp();
        auto* main = editor->getMainPanel();
        ASSERT_NE (main, nullptr);
        for (int kind = 0; kind < 8; ++kind)
            main->bottomPanel.midiFxRack.content->insertUnit (kind, kind);
        main->showBottomModPanel (0);
        makeEveryOscillatorPanel (*main);
        ASSERT_TRUE (settle());

        collectIds (*editor, ids);
        // Every audio-effect unit, made and bound here as when first plugged.
        auto& rack = *main->bottomPanel.audioFxRack.content;
        for (int type = rack.firstType; type <= rack.lastType; ++type)
            collectIds (*rack.getUnit (type), ids);
    }
};

TEST_F (PanelParameterIds, EveryIdAControlCarriesIsACatalogueRow)
{
    ParameterTable catalogue;
    catalogue.build();

    // Some panels record an id only once the state knows it: a misspelt one
    // there shows as an id that goes missing from the walk.
    for (auto* id : expectedIds)
        EXPECT_EQ (ids.count (id), 1u) << id << " is carried by no control";

    for (const auto& [id, control] : ids)
        EXPECT_GE (catalogue.indexOf (id), 0) << id << " (" << control << ") is no catalogue row";

    EXPECT_GT (ids.size(), 400u);
}
