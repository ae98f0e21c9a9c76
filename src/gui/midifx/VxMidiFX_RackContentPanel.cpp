/*
 * Keeps a row of unit panels in step with an order text in the state tree. Text read from the tree
 * is split into kind and minimised pairs, panels are made by the factory the first time a kind is
 * asked for, and the plugged row is turned back into text by storeUnitOrder. The units array owns
 * the panels by kind and keeps them when they are unplugged, while plugged and slots, held by the
 * base class, describe the current row. The scaler's title is stored next to the order and, once
 * its panel exists, is taken from the panel rather than the tree.
 */
#include "gui/midifx/VxMidiFX_RackContentPanel.h"

#include "core/InputFileReader.h"
#include "core/PluginStateFormat.h"
#include "dsp/kernels/LeadingInteger.h"
#include "engine/midifx/models/MidiFxModels.h"
#include "gui/arp/VxMidiFX_ArpSeq.h"
#include "gui/midifx/VxMidiFX_EmptyUnitPanel.h"
#include "gui/midifx/VxMidiFx_UnitPanelFactory.h"
#include "gui/midifxunits/VxMidiFX_Scaler.h"
#include "gui/midifxunits/VxMidiFX_Velo.h"

namespace
{
// These kinds index the units array and must agree with the factory's table and its switch, where
// 3 is the scaler, 4 velocity and 7 the arpeggiator.
constexpr int scalerKind = 3;
constexpr int veloKind = 4;
constexpr int arpKind = 7;

// The MIDI rack's row is computed in float, its units stand two pixels below
// the slots, and a swap partner that is not plugged stands for the first unit.
RackContentBase::RowRules midiRowRules()
{
    RackContentBase::RowRules rules;
    rules.unitTopInset = 2;
    rules.singlePrecision = true;
    rules.unpluggedSwapsWithFirst = true;
    return rules;
}
} // namespace

const juce::StringArray& VxMidiFX_RackContentPanel::typeNames()
{
    // Built once on first call. The position in the array is the kind, which is what lets
    // loadRackPreset hand the list over without any mapping.
    static const juce::StringArray names = []
    {
        juce::StringArray n;
        for (int kind = 0; kind < numKinds; ++kind)
            n.add (VxMidiFx_UnitPanelFactory::typeNameOf (kind));
        return n;
    }();
    return names;
}

VxMidiFX_RackContentPanel::VxMidiFX_RackContentPanel (juce::AudioProcessorValueTreeState& state, MidiFxModels& fxModels,
                                                      juce::ValueTree tree, const VxMidiFxUnitContext& unitContext)
    : RackContentBase (midiRowRules()), midiFxTree (tree), scaleTree (unitContext.scaleTree), parameterState (state),
      models (fxModels), context (unitContext), undo (unitContext.undoManager)
{
    // The array needs its full length up front: OwnedArray::set appends when the index is past the
    // end, so setting kind 3 in an empty array would put the panel at index 0.
    for (int i = 0; i < numKinds; ++i)
        units.add (nullptr);
    // Virtual calls made during the base constructor would not reach this class's overrides, so
    // the first rebuild has to start here, after the members and the empty places exist.
    rebuildFromStoredOrder();
}

VxMidiFX_RackContentPanel::~VxMidiFX_RackContentPanel()
{
    // Storing comes first because it reads both the plugged row and the scaler panel's title. The
    // units go last, as that array deletes the panels the plugged entries point to.
    storeUnitOrder();
    plugged.clear();
    slots.clear();
    units.clear();
}

VxMidiFxPanelBase* VxMidiFX_RackContentPanel::getUnit (int kind)
{
    if (! juce::isPositiveAndBelow (kind, numKinds))
        return nullptr;

    // Later calls return the same panel, so its control state survives being unplugged and plugged
    // again.
    if (units[kind] == nullptr)
    {
        auto unit = VxMidiFx_UnitPanelFactory::create (kind, models, parameterState, context);
        if (unit == nullptr)
            unit = std::make_unique<VxMidiFX_EmptyUnitPanel> (kind, parameterState);
        unit->unitId = kind;
        unit->isAudioRack = false;
        // The new panel is not in units yet, so scaleLabel falls through to the stored title. Once
        // the panel is in the array, the same call would return the panel's own text.
        if (kind == scalerKind)
            unit->titleLabel.setText (scaleLabel().toString(), juce::dontSendNotification);
        applyThemeTo (*unit);
        units.set (kind, unit.release());

        if (kind == arpKind)
            if (auto* arp = dynamic_cast<VxMidiFX_ArpSeq*> (units[kind]))
                arp->refreshUnitEnablement();
    }
    return units[kind];
}

VxMidiFxPanelBase* VxMidiFX_RackContentPanel::findMadeUnit (int kind) const
{
    return juce::isPositiveAndBelow (kind, numKinds) ? units[kind] : nullptr;
}

VxMidiFX_ArpSeq* VxMidiFX_RackContentPanel::getArpPanel()
{
    // Makes the panel if needed; use findMadeUnit to look without making one.
    return dynamic_cast<VxMidiFX_ArpSeq*> (getUnit (arpKind));
}

juce::var VxMidiFX_RackContentPanel::scaleLabel() const
{
    // The scaler's title while its panel exists, else the stored one.
    if (auto* scaler = findMadeUnit (scalerKind))
        return scaler->titleLabel.getText();
    return midiFxTree.isValid() ? midiFxTree.getProperty ("midifx_scalelabel", "Scale") : juce::var ("Scale");
}

juce::Array<int> VxMidiFX_RackContentPanel::pluggedKinds() const
{
    juce::Array<int> kinds;
    for (auto* unit : plugged)
        kinds.add (unit->unitId);
    return kinds;
}

//==============================================================================
juce::String VxMidiFX_RackContentPanel::buildOrderText() const
{
    if (plugged.isEmpty())
        return {};
    juce::StringArray tokens;
    // The tens hold the kind plus one and the last digit the minimised flag. A minimised scaler
    // (kind 3) followed by an open octave unit (kind 0) gives "MIDIFX:41 10".
    for (auto* unit : plugged)
        tokens.add (juce::String ((unit->unitId + 1) * 10 + (unit->minimiseButton.getToggleState() ? 1 : 0)));
    return "MIDIFX:" + tokens.joinIntoString (" ");
}

void VxMidiFX_RackContentPanel::storeUnitOrder()
{
    if (! midiFxTree.isValid())
        return;
    const auto text = buildOrderText();
    // An unchanged order opens no undo transaction. A missing property reads as empty text, just
    // like an empty rack, so the second test makes sure the property gets written in that case
    // too.
    if (midiFxTree.getProperty ("midifx_order").toString() != text || ! midiFxTree.hasProperty ("midifx_order"))
    {
        if (undo != nullptr)
            undo->beginNewTransaction();
        midiFxTree.setProperty ("midifx_order", text, undo);
    }
    // Written without the undo manager, so a title change is not an undo step.
    midiFxTree.setProperty ("midifx_scalelabel", scaleLabel(), nullptr);
}

juce::Array<std::pair<int, bool>> VxMidiFX_RackContentPanel::parseOrderTokens (const juce::String& text)
{
    juce::Array<std::pair<int, bool>> result;
    // Skips the seven characters of "MIDIFX:" without comparing them; a shorter text leaves
    // nothing and gives an empty rack.
    const auto rest = text.substring (7);
    if (rest.isEmpty())
        return result;

    // Every separator ends a token, so two in a row make an empty one.
    juce::StringArray tokens;
    juce::String current;
    for (auto c : rest)
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            tokens.add (current);
            current.clear();
        }
        else
        {
            current += juce::String::charToString (c);
        }
    }
    tokens.add (current);

    for (const auto& token : tokens)
    {
        const int v = vxdsp::leadingInteger (token);
        // For 41 this gives 41 / 10 - 1 = 3 and a last digit of 1, so a minimised scaler. Numbers
        // from 90 up come out as 8 or 9 and are dropped below, while numbers under 10 are clamped
        // up to kind 0.
        const int kind = juce::jlimit (0, 9, v / 10 - 1);
        const int rem = v % 10;
        // Any last digit from 1 to 9 counts as minimised; the remainder of a negative number is
        // never positive and counts as open.
        const bool minimised = rem < 0 ? false : juce::jmin (rem, 1) == 1;
        if (kind >= numKinds)
            continue;
        bool repeat = false;
        for (const auto& entry : result)
            repeat = repeat || entry.first == kind;
        if (! repeat)
            result.add ({ kind, minimised });
    }
    return result;
}

juce::String VxMidiFX_RackContentPanel::readStoredOrder() const
{
    return midiFxTree.isValid() ? midiFxTree.getProperty ("midifx_order").toString() : juce::String();
}

void VxMidiFX_RackContentPanel::refreshFromState()
{
    // Panels not made yet read the state when they are.
    if (auto* scaler = findMadeUnit (scalerKind); scaler != nullptr && midiFxTree.isValid())
        scaler->titleLabel.setText (midiFxTree.getProperty ("midifx_scalelabel", "Scale").toString(),
                                    juce::dontSendNotification);
    rebuildFromStoredOrder();
    if (auto* scaler = dynamic_cast<VxMidiFX_Scaler*> (findMadeUnit (scalerKind)))
        if (scaleTree.isValid())
            scaler->mapEditor.setMapFromText (scaleTree.getProperty ("scale_map").toString());
    if (auto* velo = dynamic_cast<VxMidiFX_Velo*> (findMadeUnit (veloKind)))
        velo->curveEditor().rebuildFromTree();
    if (auto* arp = dynamic_cast<VxMidiFX_ArpSeq*> (findMadeUnit (arpKind)))
        arp->refreshFromState();
}

void VxMidiFX_RackContentPanel::loadRackPreset (const juce::ValueTree& preset)
{
    const juce::ScopedLock sl (panelLock);
    if (! plugged.isEmpty())
    {
        unplugKeepingButtons();
        recreateSlots();
        relayout();
    }

    // Also written without undo. A preset lacking the property leaves an empty value here, which
    // reads back as an empty order.
    if (midiFxTree.isValid())
        midiFxTree.setProperty ("midifx_order", preset.getProperty ("midifx_order"), nullptr);

    loadUnitStates (preset, typeNames());
    rebuildFromStoredOrder();
}

void VxMidiFX_RackContentPanel::storeScaleLabel (const juce::String&, bool)
{
    // Both arguments are ignored; the text comes from scaleLabel, so the panel's title must be set
    // before this is called.
    if (midiFxTree.isValid())
        midiFxTree.setProperty ("midifx_scalelabel", scaleLabel(), nullptr);
}

std::unique_ptr<juce::XmlElement> VxMidiFX_RackContentPanel::readPresetXml (const juce::File& file) const
{
    return InputFileReader::readXml (file, nullptr, PluginStateFormat::maxStateTextBytes);
}
