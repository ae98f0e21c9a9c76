/*
 * Turns the field table into storing and saving for the models derived from it. bindFields must
 * run first: it makes the empty state tree, the table and the id list. A change arrives by id or
 * by position, is looked up in the table, converted by the row's kind and stored in an atomic;
 * writeToState later copies those atomics into the tree.
 */
#include "models/MidiFxDataModelBase.h"

bool MidiFxDataModelBase::handlesParameter (const juce::String& id, float value)
{
    const int index = parameterIds.indexOf (id);

    if (index < 0)
        return false;

    parameterChangedAt (index, value);
    return true;
}

void MidiFxDataModelBase::parameterChanged (const juce::String& id, float value)
{
    // An unknown id gives -1, for which the table has no binding, so the change is dropped.
    parameterChangedAt (parameterIds.indexOf (id), value);
}

void MidiFxDataModelBase::updateModulationFlags (int, int)
{
}

void MidiFxDataModelBase::parameterChangedAt (int index, float value)
{
    const auto* binding = fields.at (index);

    if (binding == nullptr)
        return;

    const auto& field = *binding->field;

    if (binding->part != ModelField::Part::value)
    {
        // A slot id stores nothing here; at most it raises the row's flag.
        if (field.raise != nullptr && field.raiseOnSlots)
            field.raise->store (true);
        return;
    }

    switch (field.kind)
    {
        case ModelField::Kind::onOff:
            enabled.store (switchValue (value, true));
            // Returns before the raise below, so the on/off switch does not set a row's flag.
            return;
        case ModelField::Kind::number:
        {
            const float stored = field.ranged ? sanitise (value, field.low, field.high, field.fallback) : value;
            // The range is applied before the mapping: with scale 1 and offset -2, a value held at
            // 3 is stored as 1.
            field.as<std::atomic<float>>().store (field.isMapped ? stored * field.scale + field.offset : stored);
            break;
        }
        case ModelField::Kind::choice:
            // The range applies here even when ranged is false, so a choice row needs within() to
            // hold more than its default range of 0 to 0.
            field.as<std::atomic<int32_t>>().store (intValue (value, (int) field.low, (int) field.high, (int) field.fallback)
                                                    + (int) field.offset);
            break;
        case ModelField::Kind::toggle:
            field.as<std::atomic<bool>>().store (switchValue (value, field.fallback > 0.5f));
            break;
        case ModelField::Kind::modulated:
        case ModelField::Kind::modulatedValue:
        case ModelField::Kind::modulationSlots:
        case ModelField::Kind::listed:
        case ModelField::Kind::custom:
            break;
    }

    if (field.raise != nullptr)
        field.raise->store (true);
}

void MidiFxDataModelBase::writeToState()
{
    if (! moduleState.isValid())
        return;

    // The saved value is the field after scale and offset, not the raw parameter value.
    for (const auto* field : fields.getSavedRows())
    {
        auto tree = stateTreeFor (*field);

        if (! tree.isValid())
            continue;

        switch (field->saved)
        {
            case ModelField::Saved::asBool:
                tree.setProperty (field->id, field->as<std::atomic<bool>>().load(), nullptr);
                break;
            case ModelField::Saved::asInt:
                tree.setProperty (field->id, (int) field->as<std::atomic<int32_t>>().load(), nullptr);
                break;
            case ModelField::Saved::asDouble:
                tree.setProperty (field->id, (double) field->as<std::atomic<float>>().load(), nullptr);
                break;
            case ModelField::Saved::asModulated:
            case ModelField::Saved::no:
                jassertfalse;
                break;
        }
    }
}

juce::ValueTree MidiFxDataModelBase::stateTreeFor (const ModelField&)
{
    return moduleState;
}

void MidiFxDataModelBase::bindFields (const juce::Identifier& stateType, std::vector<ModelField> rows)
{
    resetModuleState (stateType);
    fields.build (std::move (rows));
    // Taken from the built table so that an id's position here is also the position of its
    // binding.
    parameterIds = fields.getIds();
}

void MidiFxDataModelBase::resetModuleState (const juce::Identifier& stateType)
{
    moduleState = juce::ValueTree (stateType);
}
