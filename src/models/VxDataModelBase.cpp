/*
 * Turns a parameter change, given by id or by position, into a store to the model's bound field.
 * Both routes meet in parameterChangedAt, which looks up the row and lets storeBinding limit,
 * convert and write the value, refresh modulation flags and raise the row's notice flag.
 * bindFields has to run first, since it fills both the table and the id list.
 */
#include "models/VxDataModelBase.h"

VxDataModelBase::~VxDataModelBase() = default;

bool VxDataModelBase::handlesParameter (const juce::String& parameterId, float newValue)
{
    const int index = parameterIds.indexOf (parameterId);

    if (index < 0)
        return false;

    parameterChangedAt (index, newValue);
    return true;
}

void VxDataModelBase::parameterChanged (const juce::String& parameterId, float newValue)
{
    // An unknown id gives -1 here, which parameterChangedAt drops.
    parameterChangedAt (parameterIds.indexOf (parameterId), newValue);
}

void VxDataModelBase::parameterChangedAt (int index, float newValue)
{
    if (const auto* binding = fields.at (index))
        storeBinding (*binding, newValue, this, this);
}

void VxDataModelBase::storeBinding (const ModelFieldTable::Binding& binding, float value,
                                    VxDataModelBase* flagsOwner, void* customOwner)
{
    const auto& field = *binding.field;
    bool slotChanged = false;

    auto limited = [&field] (float v)
    {
        // Written as a negated >= so that a NaN, which fails any ordered comparison, ends up at
        // the low limit. Clamping comes before mapping, so the limits are in incoming units.
        if (field.clamped)
            v = ! (v >= field.low) ? field.low : (v > field.high ? field.high : v);

        return field.isMapped ? v * field.scale + field.offset : v;
    };

    switch (field.kind)
    {
        case ModelField::Kind::number:
        {
            const float stored = limited (value);
            field.as<std::atomic<float>>() = stored;

            if (field.mirror != nullptr)
                *field.mirror = stored;
            break;
        }
        case ModelField::Kind::choice:
            field.as<std::atomic<int32_t>>() = toChoice (value);
            break;
        case ModelField::Kind::toggle:
            field.as<std::atomic<bool>>() = toSwitch (value);
            break;
        case ModelField::Kind::modulated:
        case ModelField::Kind::modulatedValue:
        case ModelField::Kind::modulationSlots:
        {
            auto& param = field.as<vxdsp::ModulatableParam>();
            slotChanged = binding.part != ModelField::Part::value;

            switch (binding.part)
            {
                case ModelField::Part::value:
                {
                    const float stored = limited (value);
                    param.value = stored;

                    if (field.mirror != nullptr)
                        *field.mirror = stored;
                    break;
                }
                case ModelField::Part::source1: param.source1 = toChoice (value); break;
                case ModelField::Part::source2: param.source2 = toChoice (value); break;
                case ModelField::Part::depth1:  param.depth1 = value; break;
                case ModelField::Part::depth2:  param.depth2 = value; break;
            }
            break;
        }
        case ModelField::Kind::custom:
            field.apply (customOwner, field, value);
            break;
        // Nothing is stored for these kinds, but the flag steps after the switch still run for
        // them.
        case ModelField::Kind::onOff:
        case ModelField::Kind::listed:
            break;
    }

    // Comes after the store because the recomputation reads sources and depths back from the
    // record. A plain value change skips it unless the row asks for it.
    if ((slotChanged || field.updatesFlags) && flagsOwner != nullptr)
        flagsOwner->updateModulationFlags (field.group, field.unit);

    // Raised last and with release order, so a thread that reads the flag as set with acquire
    // order also sees the value stored above.
    if (field.raise != nullptr)
        field.raise->store (true, std::memory_order_release);
}

void VxDataModelBase::bindFields (std::vector<ModelField> rows)
{
    // The ids are taken from the built table, so that a position in parameterIds selects the
    // matching row in fields.at.
    fields.build (std::move (rows));
    parameterIds = fields.getIds();
}

void VxDataModelBase::updateModulationFlags (int group, int unit)
{
    if (auto* param = fields.findModulated (group, unit))
        param->updateModulationFlags();
}

void VxDataModelBase::writeToState()
{
}
