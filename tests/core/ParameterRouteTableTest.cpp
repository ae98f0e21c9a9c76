/*
 * Checks that the table which sends a parameter row to its model agrees with a plain search
 * through the models' id lists. The first test works out the expected route of each row by that
 * search and compares model, index and action with the processor's table. The second sends changes
 * through a processor and reads the fields they end in, and the third drives a table of its own
 * with two recording models. The order of the models matters throughout, because the first one
 * that lists an id receives it.
 */
#include <gtest/gtest.h>

#include "core/ParameterRouteTable.h"
#include "core/TorvinAudioProcessor.h"

#include <memory>
#include <vector>

namespace
{
using Route = ParameterRouteTable::Route;
using Action = ParameterRouteTable::Action;

// Sets the model alone; routeBySearch() fills in the index on a copy once the id is found.
Route routeTo (ParameterModel& m) { Route r; r.model = &m; return r; }

// A model and the id list its id test searches.
struct Candidate
{
    Route route;
    // Points into the model's own list, so the processor has to outlive its candidates.
    const juce::StringArray* ids;
};

template <typename Model>
Candidate candidate (Model& m)
{
    return { routeTo (m), &m.parameterIds };
}

// The models in routing order, each offered an id by searching its list.
std::vector<Candidate> modelsInRoutingOrder (TorvinAudioProcessor& p)
{
    // Has to follow the order in which the processor adds its models. For an id listed twice, such
    // as stepseqmenv2_mode, another order here would expect a different model. A new model needs
    // an entry here as well, or its rows would be expected to have no route.
    return {
        candidate (p.synthGlobalData), candidate (p.oscData), candidate (p.filterData), candidate (p.envData),
        candidate (p.lfoData), candidate (p.stepSeqData), candidate (p.sahData), candidate (p.mathData),
        candidate (p.macroData),
        candidate (p.midiFxModels.oct), candidate (p.midiFxModels.harmonizer), candidate (p.midiFxModels.noteChance),
        candidate (p.midiFxModels.noteEcho), candidate (p.midiFxModels.scale), candidate (p.midiFxModels.transp),
        candidate (p.midiFxModels.velo), candidate (p.midiFxModels.arp),
        candidate (p.fxModels.comp), candidate (p.fxModels.svf), { routeTo (p.fxModels.eq), &p.fxModels.eq.getEqParameterIds() },
        candidate (p.fxModels.formant), candidate (p.fxModels.fshift), candidate (p.fxModels.gshift), candidate (p.fxModels.lofi),
        candidate (p.fxModels.clip), candidate (p.fxModels.phaser), candidate (p.fxModels.chorus), candidate (p.fxModels.flanger),
        candidate (p.fxModels.trePan), candidate (p.fxModels.comb), candidate (p.fxModels.dualComb), candidate (p.fxModels.envShaper),
        candidate (p.fxModels.delay), candidate (p.fxModels.revDelay), candidate (p.fxModels.modDelay), candidate (p.fxModels.reverb),
        candidate (p.fxModels.lofiDelay), candidate (p.fxModels.odDist), candidate (p.fxModels.grainDelay), candidate (p.fxModels.util),
        candidate (p.fxModels.gate),
    };
}

// The route a search by id string gives: the first model that lists the id.
Route routeBySearch (const std::vector<Candidate>& models, const juce::String& id)
{
    for (const auto& m : models)
    {
        const int index = m.ids->indexOf (id);

        // indexOf() gives -1 for an id that is not listed and the first position for one listed
        // twice, which is also the rule the table follows.
        if (index >= 0)
        {
            auto route = m.route;
            route.index = index;
            return route;
        }
    }

    return {};
}

// Written out by hand and independent of the models: a row can have an action without a model, as
// the two bypass ids do, and two voice ids share one action.
Action expectedAction (const juce::String& id)
{
    if (id == "synth_voicenumb" || id == "synth_voicemode") return Action::voiceSettings;
    if (id == "settings_modsrc1") return Action::modSource1;
    if (id == "settings_modsrc2") return Action::modSource2;
    if (id == "byp_audiofx") return Action::bypassAudioFx;
    if (id == "byp_midifx") return Action::bypassMidiFx;
    return Action::none;
}

// Records what reaches the index entry.
struct RecordingModel : VxDataModelBase
{
    // Fills the inherited id list, which is what addModel() and applyById() are tested against.
    explicit RecordingModel (juce::StringArray ids) { parameterIds = std::move (ids); }

    void initialise() override {}
    void parameterChangedAt (int index, float value) override
    {
        lastIndex = index;
        lastValue = value;
        ++calls;
    }

    // Starts at a value that is neither a list position nor the -1 of a failed search, so a call
    // that never came cannot pass for one.
    int lastIndex = -2;
    float lastValue = 0.0f;
    int calls = 0;
};
} // namespace

TEST (ParameterRoutes, EveryRowGoesWhereTheSearchByIdSendsIt)
{
    TorvinAudioProcessor processor;
    const auto models = modelsInRoutingOrder (processor);
    int rowsWithoutModel = 0;

    for (int row = 0; row < ParameterTable::numRows; ++row)
    {
        const auto& id = processor.parameterTable.parameterIds[row];
        const auto expected = routeBySearch (models, id);
        // Rows are numbered as in the parameter table, so the same number picks the id and its
        // route.
        const auto& route = processor.getParameterRoutes()[row];

        EXPECT_EQ (route.model, expected.model) << id;
        EXPECT_EQ (route.index, expected.index) << id;
        EXPECT_EQ (route.action, expectedAction (id)) << id;

        if (! route.hasModel())
            ++rowsWithoutModel;
    }

    // Rows that no model lists, the two bypasses among them. Guards against
    // both sides routing nothing; a change here means an id list changed.
    EXPECT_EQ (rowsWithoutModel, 65);
}

TEST (ParameterRoutes, ChangesThroughTheProcessorReachTheirFields)
{
    TorvinAudioProcessor processor;

    struct Case
    {
        const char* id;
        float value;
        // Reads the field as a float whatever its type, so that switches and whole numbers share
        // one comparison.
        std::function<float (TorvinAudioProcessor&)> field;
    };

    // Numbers in the ids count from 1 and the arrays from 0: lfo2_rate ends in units[1] and macro4
    // in macroValues[3].
    const Case cases[] = {
        { "synth_transp", 7.0f, [] (auto& p) { return p.synthGlobalData.transpose.load(); } },
        // Listed by the step sequencer too; the global model comes first.
        { "stepseqmenv2_mode", 1.0f, [] (auto& p) { return (float) p.synthGlobalData.stepSeqModes[1].load(); } },
        { "lfo2_rate", 0.375f, [] (auto& p) { return p.lfoData.units[1].rate.load(); } },
        // Listed by the LFO model but no host parameter: found by searching the lists.
        { "lfo3_rate", 0.125f, [] (auto& p) { return p.lfoData.units[2].rate.load(); } },
        { "macro4", 0.625f, [] (auto& p) { return p.macroData.macroValues[3].load(); } },
        { "fx_harm_pshift2", -5.0f, [] (auto& p) { return p.midiFxModels.harmonizer.pitchShift[1].load(); } },
        { "fx_eq3_lp", 0.25f, [] (auto& p) { return p.fxModels.eq.lowPass.load(); } },
        { "fx_ngate_onoff", 0.0f, [] (auto& p) { return p.fxModels.gate.isOn.load() ? 1.0f : 0.0f; } },
    };

    for (const auto& c : cases)
    {
        processor.parameterChanged (c.id, c.value);
        EXPECT_FLOAT_EQ (c.field (processor), c.value) << c.id;
    }
}

TEST (ParameterRoutes, FirstModelTakesARowAndApplyHandsOverThePosition)
{
    ParameterTable table;
    table.build();

    // Together the two lists cover an id repeated within one list, an id that both models have,
    // and ids that the second model alone has.
    RecordingModel first ({ "synth_transp", "oscmode", "synth_transp" });
    RecordingModel second ({ "no_such_id", "oscmode", "synth_fine" });

    auto routes = std::make_unique<ParameterRouteTable>();
    routes->reset (table);
    routes->addModel (first);
    routes->addModel (second);
    // An action is added to the row's model and does not replace it: synth_fine below still
    // reaches the second model at position 2.
    routes->setAction (table.indexOf ("synth_fine"), Action::voiceSettings);

    struct Case
    {
        const char* id;
        RecordingModel* model;
        int index;
        Action action;
    };

    const Case cases[] = {
        { "synth_transp", &first, 0, Action::none },   // a repeated id keeps its first position
        { "oscmode", &first, 1, Action::none },        // the earlier model wins
        { "synth_fine", &second, 2, Action::voiceSettings },
    };

    for (const auto& c : cases)
    {
        // Counted as a difference, since the first model is used by two of the cases and its
        // counter keeps running.
        const int callsBefore = c.model->calls;
        EXPECT_EQ (routes->apply (table.indexOf (c.id), 0.5f), c.action) << c.id;
        EXPECT_EQ (c.model->calls, callsBefore + 1) << c.id;
        EXPECT_EQ (c.model->lastIndex, c.index) << c.id;
        EXPECT_FLOAT_EQ (c.model->lastValue, 0.5f) << c.id;
    }

    // Unrouted and out-of-table rows change nothing.
    const int callsBefore = first.calls + second.calls;
    // A real row that neither model lists, then the numbers just below and just past the table.
    for (int row : { table.indexOf ("synth_mastervol"), -1, ParameterTable::numRows })
        EXPECT_EQ (routes->apply (row, 1.0f), Action::none) << row;
    EXPECT_FALSE (routes->applyById ("also_no_such_id", 1.0f));
    EXPECT_EQ (first.calls + second.calls, callsBefore);

    // An id that is no row is found by searching the lists in order.
    EXPECT_TRUE (routes->applyById ("no_such_id", 0.75f));
    // Two calls by now: synth_fine in the loop above and this one. The id stands first in the
    // second list, hence position 0.
    EXPECT_EQ (second.calls, 2);
    EXPECT_EQ (second.lastIndex, 0);
    EXPECT_FLOAT_EQ (second.lastValue, 0.75f);
}
