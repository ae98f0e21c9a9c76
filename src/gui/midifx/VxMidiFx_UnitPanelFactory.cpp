#include "gui/midifx/VxMidiFx_UnitPanelFactory.h"

#include "engine/midifx/models/MidiFxModels.h"
#include "gui/arp/VxMidiFX_ArpSeq.h"

namespace
{
struct KindRow
{
    const char* menuText;
    const char* typeName;
    double widthFactor;
    const char* powerId;
};

const KindRow kinds[VxMidiFx_UnitPanelFactory::numKinds] = {
    { "Octave", "MidiFX_Octave", 0.51121, "fx_oct_onoff" },
    { "Transposer", "MidiFX_Transpose", 0.8565022, "fx_tp_onoff" },
    { "Harmonizer", "MidiFX_Harmonizer", 1.026, "fx_harm_onoff" },
    { "Scaler", "MidiFX_Scale", 1.484304, "fx_scale_onoff" },
    { "Velocity", "MidiFX_Velocity", 1.5, "fx_vel_onoff" },
    { "Note Chance", "MidiFX_Chance", 0.739, "fx_chance_onoff" },
    { "Note Echo", "MidiFX_NoteEcho", 1.713, "fx_necho_onoff" },
    { "Arpeggiator", "MidiFX_Arp", (double) 4.852f, "fx_arp_onoff" },
};

const KindRow* rowOf (int kind)
{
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
    switch (unitKind)
    {
        case 7:
        {
            auto arp = std::make_unique<VxMidiFX_ArpSeq> (&models.arp, context.arpTree, context.undoManager);
            arp->attachParameters (state);
            return arp;
        }
        default: return nullptr;
    }
}
