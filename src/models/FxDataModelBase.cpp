/*
 * Stores incoming parameter values into the atomics of an effect model and writes them back to a
 * state tree. bindFields has to run first: it builds the field table, and parameterIds copies the
 * table's id order, so a position in one is valid in the other. Changes given by id are turned
 * into such a position and end in parameterChangedAt, which picks the store by the row's kind.
 * Slot changes go on to updateModulationFlags, and changeCount moves to show that something was
 * stored. writeToState walks the saved rows of the same table.
 */
#include "models/FxDataModelBase.h"

#include "params/ParameterIds.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int32_t highestModSource = 23;
}

bool FxDataModelBase::handlesParameter (const juce::String& id, float value)
{
    const int index = parameterIds.indexOf (id);

    if (index < 0)
        return false;

    // The result tells that the id belongs to this model, not that the value was stored: a NaN is
    // dropped here and still yields true.
    parameterChangedAt (index, value);
    return true;
}

void FxDataModelBase::parameterChanged (const juce::String& id, float value)
{
    // An unknown id gives position -1, for which nothing is stored.
    parameterChangedAt (parameterIds.indexOf (id), value);
}

void FxDataModelBase::updateModulationFlags (int group, int)
{
    if (auto* param = fields.findModulated (group, 0))
        param->updateModulationFlags();
}

void FxDataModelBase::parameterChangedAt (int index, float value)
{
    const auto* binding = fields.at (index);

    // This test comes before the counter, so dropped values do not move changeCount.
    if (binding == nullptr || ! isUsableValue (value))
        return;

    const auto& field = *binding->field;
    // Counts every accepted write, even one that repeats the stored value; setTempo, in contrast,
    // counts only real changes.
    changeCount.fetch_add (1, std::memory_order_release);

    switch (field.kind)
    {
        case ModelField::Kind::onOff:
            storeOnOff (value);
            // A row can name a further flag to be raised along with onOffChanged.
            if (field.onOffRaise != nullptr)
                field.onOffRaise->store (true, std::memory_order_release);
            return;
        case ModelField::Kind::number:
            field.as<std::atomic<float>>().store (value, std::memory_order_relaxed);
            return;
        case ModelField::Kind::choice:
            field.as<std::atomic<int32_t>>().store (toChoice (value), std::memory_order_relaxed);
            return;
        case ModelField::Kind::toggle:
            field.as<std::atomic<bool>>().store (toSwitch (value), std::memory_order_relaxed);
            return;
        case ModelField::Kind::modulated:
        case ModelField::Kind::modulatedValue:
        case ModelField::Kind::modulationSlots:
            // The binding's part tells which of the five entries this id stands for: 0 is the
            // value, 1 to 4 are the slot entries in slotId order.
            storeGroupEntry (field.as<vxdsp::ModulatableParam>(), field.group, (int) binding->part, value);
            return;
        case ModelField::Kind::listed:
        case ModelField::Kind::custom:
            // Nothing is stored for these two kinds, though changeCount has already moved.
            return;
    }
}

bool FxDataModelBase::isModulated() const noexcept
{
    // Reads the stored flags only, so the answer is as current as the last updateModulationFlags
    // of each group.
    for (const auto* param : fields.getModulated())
        if (param != nullptr && param->modulated.load (std::memory_order_relaxed))
            return true;

    return false;
}

void FxDataModelBase::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    for (const auto* field : fields.getSavedRows())
    {
        switch (field->saved)
        {
            case ModelField::Saved::asBool:
                moduleState.setProperty (field->id, field->as<std::atomic<bool>>().load (std::memory_order_relaxed), nullptr);
                break;
            case ModelField::Saved::asInt:
                // A toggle's field is an atomic bool, so it must be read as one even when saved as
                // an integer; it is written as 1 or 0.
                if (field->kind == ModelField::Kind::toggle)
                    moduleState.setProperty (field->id, field->as<std::atomic<bool>>().load (std::memory_order_relaxed) ? 1 : 0, nullptr);
                else
                    moduleState.setProperty (field->id, (int) field->as<std::atomic<int32_t>>().load (std::memory_order_relaxed), nullptr);
                break;
            case ModelField::Saved::asDouble:
                // Widened to double because juce::var has no float type.
                moduleState.setProperty (field->id, (double) field->as<std::atomic<float>>().load (std::memory_order_relaxed), nullptr);
                break;
            case ModelField::Saved::asModulated:
                writeModulatedParam (field->id, field->as<vxdsp::ModulatableParam>());
                break;
            case ModelField::Saved::no:
                break;
        }
    }
}

void FxDataModelBase::bindFields (const juce::Identifier& stateType, std::vector<ModelField> rows)
{
    resetModuleState (stateType);
    fields.build (std::move (rows));
    // Taken after the build, since the ids come from the new table; a list left from an earlier
    // table would send values to the wrong fields.
    parameterIds = fields.getIds();
}

void FxDataModelBase::setTempo (double newBpm) noexcept
{
    if (! std::isfinite (newBpm) || newBpm <= 0.0)
        return;

    const auto tempo = (float) newBpm;
    // Compared before the store below overwrites the old tempo, so repeating the same tempo does
    // not move the counter.
    if (tempo != bpm.load (std::memory_order_relaxed))
        changeCount.fetch_add (1, std::memory_order_release);
    bpm.store (tempo, std::memory_order_relaxed);
    // The floor of 1 limits only the inverse: a tempo of 0.5 is kept in bpm as 0.5, while
    // inverseBpm becomes 1 and not 2.
    inverseBpm.store (1.0f / std::max (tempo, 1.0f), std::memory_order_relaxed);
}

void FxDataModelBase::writeModulatedParam (const juce::String& id, float value,
                                           int32_t source1, int32_t source2, float depth1, float depth2)
{
    if (! moduleState.isValid())
        return;

    moduleState.setProperty (id, (double) value, nullptr);
    writeModSlots (id, source1, source2, depth1, depth2);
}

void FxDataModelBase::writeModulatedParam (const juce::String& id, const vxdsp::ModulatableParam& param)
{
    writeModulatedParam (id,
                         param.value.load (std::memory_order_relaxed),
                         param.source1.load (std::memory_order_relaxed),
                         param.source2.load (std::memory_order_relaxed),
                         param.depth1.load (std::memory_order_relaxed),
                         param.depth2.load (std::memory_order_relaxed));
}

void FxDataModelBase::writeModSlots (const juce::String& id, int32_t source1, int32_t source2, float depth1, float depth2)
{
    if (! moduleState.isValid())
        return;

    // Written as source and depth in pairs, whereas slotId numbers both sources before both
    // depths; the property names, not the order, tie them together.
    moduleState.setProperty (ParameterIds::modSource (id, 1), (int) source1, nullptr);
    moduleState.setProperty (ParameterIds::modDepth (id, 1), (double) depth1, nullptr);
    moduleState.setProperty (ParameterIds::modSource (id, 2), (int) source2, nullptr);
    moduleState.setProperty (ParameterIds::modDepth (id, 2), (double) depth2, nullptr);
}

juce::String FxDataModelBase::slotId (const juce::String& id, int slot)
{
    jassert (juce::isPositiveAndBelow (slot, 4));
    // Part 0 is the value itself, hence the offset of 1. Where the assertion is compiled out, slot
    // 7 is limited to 3 and gives the id of the second depth.
    return ModelFieldTable::slotId (id, (ModelField::Part) (1 + juce::jlimit (0, 3, slot)));
}

void FxDataModelBase::resetModuleState (const juce::Identifier& stateType)
{
    // Makes moduleState refer to a new, empty tree; a ValueTree copied from it earlier still
    // refers to the old one.
    moduleState = juce::ValueTree (stateType);
}

void FxDataModelBase::storeOnOff (float value) noexcept
{
    isOn.store (toSwitch (value), std::memory_order_relaxed);
    // Raised after isOn with release order, so a reader that acquires the flag also sees the new
    // switch state.
    onOffChanged.store (true, std::memory_order_release);
}

void FxDataModelBase::storeGroupEntry (vxdsp::ModulatableParam& param, int group, int offset, float value)
{
    switch (offset)
    {
        // Returns without refreshing the flags; only the source and depth entries below go on to
        // that step.
        case 0: param.value.store (value, std::memory_order_relaxed); return;
        case 1: param.source1.store (toSource (value), std::memory_order_relaxed); break;
        case 2: param.source2.store (toSource (value), std::memory_order_relaxed); break;
        case 3: param.depth1.store (value, std::memory_order_relaxed); break;
        case 4: param.depth2.store (value, std::memory_order_relaxed); break;
        default: jassertfalse; return;
    }

    // The parameter is looked up again by its group, so group must be the one that param has in
    // the table.
    updateModulationFlags (group, 0);
}

bool FxDataModelBase::isUsableValue (float value) noexcept
{
    return std::isfinite (value);
}

int32_t FxDataModelBase::toChoice (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;

    // Limited as a double because float cannot hold 2147483647 exactly and would round it up, out
    // of range for the cast. 3e9 becomes 2147483647 and -2.7 becomes -2.
    const double limited = juce::jlimit ((double) std::numeric_limits<int32_t>::min(),
                                         (double) std::numeric_limits<int32_t>::max(),
                                         (double) value);
    return (int32_t) limited;
}

int32_t FxDataModelBase::toSource (float value) noexcept
{
    const int32_t source = toChoice (value);
    // Truncation comes first, so 23.9 is source 23, while 24 and -1 both become 0.
    return juce::isPositiveAndNotGreaterThan (source, highestModSource) ? source : 0;
}
