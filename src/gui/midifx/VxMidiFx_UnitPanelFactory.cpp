/*
 * Maps a unit kind, a number from 0 to 7, to its fixed descriptions and to a newly built panel.
 * The descriptions come from one constant table, reached through a range check that turns unknown
 * kinds into empty strings or a neutral width. Panels come from a separate switch that passes each
 * constructor its own model and trees, then attaches the parameters before the panel is handed
 * out.
 */
#include "gui/midifx/VxMidiFx_UnitPanelFactory.h"

#include "engine/midifx/models/MidiFxModels.h"
#include "gui/arp/VxMidiFX_ArpSeq.h"
#include "gui/midifxunits/VxMidiFX_Harmonizer.h"
#include "gui/midifxunits/VxMidiFX_NoteEcho.h"
#include "gui/midifxunits/VxMidiFX_Oct.h"
#include "gui/midifxunits/VxMidiFX_Scaler.h"
#include "gui/midifxunits/VxMidiFX_Transp.h"
#include "gui/midifxunits/VxMidiFX_TrigChance.h"
#include "gui/midifxunits/VxMidiFX_Velo.h"

namespace
{
// The row's position in the table is the kind, so the order of rows must match the cases in
// create. Since order texts in the state name units by this number, moving a row would change what
// a stored rack means.
struct KindRow
{
    const char* menuText;
    const char* typeName;
    double widthFactor;
    const char* powerId;
};

// The cast factors are rounded to float first and then widened, so they differ slightly from the
// same digits written as a double. Removing the f suffix would change the value.
const KindRow kinds[VxMidiFx_UnitPanelFactory::numKinds] = {
    { "Octave", "MidiFX_Octave", (double) 0.51121f, "fx_oct_onoff" },
    { "Transposer", "MidiFX_Transpose", (double) 0.8565022f, "fx_tp_onoff" },
    { "Harmonizer", "MidiFX_Harmonizer", 1.026, "fx_harm_onoff" },
    { "Scaler", "MidiFX_Scale", 1.484304, "fx_scale_onoff" },
    { "Velocity", "MidiFX_Velocity", 1.5, "fx_vel_onoff" },
    { "Note Chance", "MidiFX_Chance", (double) 0.739f, "fx_chance_onoff" },
    { "Note Echo", "MidiFX_NoteEcho", 1.713, "fx_necho_onoff" },
    { "Arpeggiator", "MidiFX_Arp", (double) 4.852f, "fx_arp_onoff" },
};

// A unit panel bound to its parameters.
template <typename Panel, typename... Args>
std::unique_ptr<VxMidiFxPanelBase> bound (juce::AudioProcessorValueTreeState& state, Args&&... args)
{
    // The arguments reach the constructor in the order given. Parameters are attached while the
    // concrete type is still known; the return then converts to the base pointer and passes
    // ownership to the caller.
    auto panel = std::make_unique<Panel> (std::forward<Args> (args)...);
    panel->attachParameters (state);
    return panel;
}

const KindRow* rowOf (int kind)
{
    // Accepts 0 to 7; -1 and 8 both give nullptr, which each lookup below must test for.
    return juce::isPositiveAndBelow (kind, VxMidiFx_UnitPanelFactory::numKinds) ? &kinds[kind] : nullptr;
}
} // namespace

juce::String VxMidiFx_UnitPanelFactory::menuTextOf (int kind)
{
    auto* r = rowOf (kind);
    return r != nullptr ? juce::String (r->menuText) : juce::String();
}

juce::String VxMidiFx_UnitPanelFactory::typeNameOf (int kind)
{
    auto* r = rowOf (kind);
    return r != nullptr ? juce::String (r->typeName) : juce::String();
}

double VxMidiFx_UnitPanelFactory::widthFactorOf (int kind)
{
    auto* r = rowOf (kind);
    // An unknown kind gets factor 1.0, so that a width multiplied by it stays unchanged.
    return r != nullptr ? r->widthFactor : 1.0;
}

juce::String VxMidiFx_UnitPanelFactory::powerParameterOf (int kind)
{
    auto* r = rowOf (kind);
    return r != nullptr ? juce::String (r->powerId) : juce::String();
}

std::unique_ptr<VxMidiFxPanelBase> VxMidiFx_UnitPanelFactory::create (int unitKind, MidiFxModels& models,
                                                                      juce::AudioProcessorValueTreeState& state,
                                                                      const VxMidiFxUnitContext& context)
{
    // Argument order differs between panels, as with the velocity and arpeggiator cases. The trees
    // are shared handles, so a copied ValueTree still refers to the same state. For nullptr the
    // rack's getUnit puts an empty panel in place.
    switch (unitKind)
    {
        case 0: return bound<VxMidiFX_Oct> (state, &models.oct);
        case 1: return bound<VxMidiFX_Transp> (state, &models.transp);
        case 2: return bound<VxMidiFX_Harmonizer> (state, &models.harmonizer);
        case 3: return bound<VxMidiFX_Scaler> (state, context.scaleTree, &models.scale);
        case 4: return bound<VxMidiFX_Velo> (state, context.veloCurveTree, context.undoManager, &models.velo);
        case 5: return bound<VxMidiFX_TrigChance> (state, &models.noteChance);
        case 6: return bound<VxMidiFX_NoteEcho> (state, &models.noteEcho);
        case 7: return bound<VxMidiFX_ArpSeq> (state, &models.arp, context.arpTree, context.undoManager);
        default: return nullptr;
    }
}
