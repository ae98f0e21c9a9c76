#pragma once

#include "dsp/mod/ModulatableParam.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// One row of a data model's field table: a parameter id, the field a change
// of it is stored in and how, and whether and where the field goes into the
// unit's written state. A modulatable row also lists the ids of its
// modulation slots right after its own id. Rows are made by the factories
// below and adjusted with the chained setters.
struct ModelField
{
    enum class Kind : uint8_t
    {
        onOff,            // the unit's own on/off switch (each base knows where it goes)
        number,           // std::atomic<float>
        choice,           // std::atomic<int32_t>, truncated towards zero
        toggle,           // std::atomic<bool>, on above 0.5
        modulated,        // vxdsp::ModulatableParam: its value, then its slot ids
        modulatedValue,   // only the value id of a modulatable parameter
        modulationSlots,  // only the slot ids of a modulatable parameter
        listed,           // an id the model lists but whose changes it ignores
        custom            // stored by the row's own function
    };

    // A custom row's store: the model (as the base passed it), the row and
    // the value.
    using Apply = void (*) (void* model, const ModelField& row, float value);

    // Which part of a modulatable parameter an id sets.
    enum class Part : uint8_t
    {
        value,
        source1,
        source2,
        depth1,
        depth2
    };

    // How the written state holds the field.
    enum class Saved : uint8_t
    {
        no,
        asBool,
        asInt,
        asDouble,
        asModulated   // the value, then source 1, depth 1, source 2, depth 2
    };

    // The ids a modulatable row lists after its value id.
    enum class Slots : uint8_t
    {
        none,
        four,        // _modsrc1, _modsrc2, _moddep1, _moddep2
        sourceDepth  // _modsrc1, _moddep1
    };

    juce::String id;
    Kind kind = Kind::listed;
    void* target = nullptr;
    int16_t group = -1;
    int16_t unit = 0;
    Slots slots = Slots::none;
    Saved saved = Saved::no;
    // Rows are written in ascending statePosition, rows of equal position in
    // table order.
    int16_t statePosition = 0;
    // Values are held inside [low, high]; a value that is not a number gives
    // fallback (within) or low (clamped).
    bool ranged = false;
    bool clamped = false;
    float low = 0.0f, high = 0.0f, fallback = 0.0f;
    // Raised after every stored change of the value (and of the slots too
    // when raiseOnSlots is set).
    std::atomic<bool>* raise = nullptr;
    bool raiseOnSlots = false;
    // When isMapped, the value is mapped before it is stored:
    // stored = value * scale + offset (a choice only adds the offset).
    bool isMapped = false;
    float scale = 1.0f, offset = 0.0f;
    // Followed by updateModulationFlags (group, unit) after every change.
    bool updatesFlags = false;
    Apply apply = nullptr;
    // A second field that also takes the stored value.
    std::atomic<float>* mirror = nullptr;
    // Also raised on a change of the on/off switch (the delay's restart).
    std::atomic<bool>* onOffRaise = nullptr;

    static ModelField onOff (juce::String id)
    {
        ModelField f;
        f.id = std::move (id);
        f.kind = Kind::onOff;
        return f;
    }

    static ModelField onOff (juce::String id, std::atomic<bool>& field)
    {
        auto f = onOff (std::move (id));
        f.target = &field;
        return f;
    }

    static ModelField number (juce::String id, std::atomic<float>& field)
    {
        return make (std::move (id), Kind::number, &field, Saved::asDouble);
    }

    static ModelField choice (juce::String id, std::atomic<int32_t>& field)
    {
        return make (std::move (id), Kind::choice, &field, Saved::asInt);
    }

    static ModelField toggle (juce::String id, std::atomic<bool>& field)
    {
        return make (std::move (id), Kind::toggle, &field, Saved::asBool);
    }

    // The value id and its four slot ids; `group` and `unit` are handed to
    // updateModulationFlags after a slot change.
    static ModelField modulated (juce::String id, vxdsp::ModulatableParam& param, int group, int unit = 0)
    {
        auto f = make (std::move (id), Kind::modulated, &param, Saved::asModulated);
        f.group = (int16_t) group;
        f.unit = (int16_t) unit;
        f.slots = Slots::four;
        return f;
    }

    static ModelField modulatedValue (juce::String id, vxdsp::ModulatableParam& param, int group, int unit = 0)
    {
        auto f = modulated (std::move (id), param, group, unit);
        f.kind = Kind::modulatedValue;
        f.slots = Slots::none;
        return f;
    }

    // The four slot ids of `id`'s parameter, without the value id itself.
    static ModelField modulationSlots (juce::String id, vxdsp::ModulatableParam& param, int group, int unit = 0)
    {
        auto f = modulated (std::move (id), param, group, unit);
        f.kind = Kind::modulationSlots;
        f.saved = Saved::no;
        return f;
    }

    static ModelField listed (juce::String id)
    {
        ModelField f;
        f.id = std::move (id);
        return f;
    }

    // A row whose changes `store` takes; `unit` tells it which unit.
    static ModelField custom (juce::String id, Apply store, int unit = 0)
    {
        ModelField f;
        f.id = std::move (id);
        f.kind = Kind::custom;
        f.apply = store;
        f.unit = (int16_t) unit;
        return f;
    }

    // Chained adjustments. ------------------------------------------------

    // Also lists the slot ids after the id (their changes are ignored unless
    // the row is modulatable).
    ModelField withSlots (Slots s = Slots::four) && { slots = s; return std::move (*this); }
    ModelField notSaved() && { saved = Saved::no; return std::move (*this); }
    ModelField savedAs (Saved s) && { saved = s; return std::move (*this); }
    ModelField savedAt (int position) && { statePosition = (int16_t) position; return std::move (*this); }
    // Written before the rows of the default position 0.
    ModelField savedFirst() && { return std::move (*this).savedAt (-1); }
    ModelField within (float lo, float hi, float def) && { ranged = true; low = lo; high = hi; fallback = def; return std::move (*this); }
    // The switch state a value that is not a number gives.
    ModelField withFallback (bool on) && { fallback = on ? 1.0f : 0.0f; return std::move (*this); }
    ModelField inUnit (int u) && { unit = (int16_t) u; return std::move (*this); }
    ModelField raising (std::atomic<bool>& flag, bool alsoOnSlots = false) &&
    {
        raise = &flag;
        raiseOnSlots = alsoOnSlots;
        return std::move (*this);
    }
    ModelField mapped (float s, float o) && { isMapped = true; scale = s; offset = o; return std::move (*this); }
    // Held inside [lo, hi]; not-a-number gives lo.
    ModelField clampedTo (float lo, float hi) && { clamped = true; low = lo; high = hi; return std::move (*this); }
    ModelField updatingFlags (int g, int u) && { updatesFlags = true; group = (int16_t) g; unit = (int16_t) u; return std::move (*this); }
    ModelField mirroredTo (std::atomic<float>& field) && { mirror = &field; return std::move (*this); }
    ModelField raisingOnOff (std::atomic<bool>& flag) && { onOffRaise = &flag; return std::move (*this); }

    template <typename T>
    T& as() const noexcept { return *static_cast<T*> (target); }

private:
    static ModelField make (juce::String id, Kind kind, void* target, Saved saved)
    {
        ModelField f;
        f.id = std::move (id);
        f.kind = kind;
        f.target = target;
        f.saved = saved;
        return f;
    }
};
