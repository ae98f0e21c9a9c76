/*
 * Connects the arpeggiator's parameters and step patterns to the atomics in the two unit records,
 * and writes the patterns back into a ValueTree. initialise must run first: it builds the table of
 * field rows, hands it to bindFields and creates one child tree per unit. After that, stateTreeFor
 * sends each row to its unit's tree by the row's unit number. The step note masks have no rows in
 * that table, so loadStepNotes and writeNoteGrid carry them separately.
 */
#include "engine/midifx/models/MidiFxArpData.h"

#include "params/ParameterIds.h"

namespace
{
    constexpr int numSteps = MidiFxArpUnitRecord::numSteps;

    // Callers append a suffix such as "_gate" or "_pitch1" to get a full parameter id.
    juce::String unitPrefix (int unitNumber)
    {
        return ParameterIds::arpUnit (unitNumber, "");
    }

    // The integer value of a stored "note" property is above 0. Values that are
    // not numbers read as 0; values too large for an integer are read without
    // converting them.
    bool noteFlagFromVar (const juce::var& v)
    {
        if (v.isVoid() || v.isUndefined())
            return false;
        if (v.isBool())
            return (bool) v;
        if (v.isInt())
            return (int) v > 0;
        if (v.isInt64())
            return (juce::int64) v > 0;

        // Text is parsed as a number, so "2" sets the flag and a word reads as 0. Comparing with
        // 1.0 gives the same answer as truncating first: 0.9 stays clear and 1.7 is set. NaN and
        // infinity are clear.
        const double d = v.isDouble() ? (double) v : v.toString().trim().getDoubleValue();
        return std::isfinite (d) && d >= 1.0;
    }
}

void MidiFxArpData::initialise()
{
    // The module switch gets no unit number, unlike the rows from addUnitFields.
    std::vector<ModelField> rows { ModelField::onOff ("fx_arp_onoff") };

    for (int u = 0; u < numUnits; ++u)
        addUnitFields (rows, units[(size_t) u], u + 1);

    bindFields (stateType, std::move (rows));

    for (int u = 0; u < numUnits; ++u)
    {
        // A ValueTree is a handle to shared data, so the copy kept in unitTree and the child of
        // moduleState are the same node. Writing through unitTree therefore changes the module's
        // state directly.
        juce::ValueTree child ("arpunit" + juce::String (u + 1));
        moduleState.addChild (child, u, nullptr);
        units[(size_t) u].unitTree = child;
    }
}

void MidiFxArpData::writeToState()
{
    MidiFxDataModelBase::writeToState();

    // Without a module tree there is nothing to hold the grid, so only the base class part has
    // run.
    if (! moduleState.isValid())
        return;

    for (int u = 0; u < numUnits; ++u)
        if (units[(size_t) u].unitTree.isValid())
            writeNoteGrid (units[(size_t) u], u + 1);
}

void MidiFxArpData::writeNoteGrid (MidiFxArpUnitRecord& u, int unitNumber)
{
    const auto prefix = unitPrefix (unitNumber);

    // K = 1 is the top row of the note grid, the fourth-lowest held note.
    for (int step = 1; step <= numSteps; ++step)
    {
        // Loaded once per step, so the four rows written below come from the same mask even if
        // another thread stores a new one meanwhile.
        const auto word = u.stepNoteMask[(size_t) (step - 1)].load();
        // Rows run opposite to the flags: row 1 reads flag 3 and row 4 reads flag 0. A mask of 1,
        // the lowest held note alone, sets only row 4.
        for (int row = 1; row <= 4; ++row)
            u.unitTree.setProperty (prefix + "_mode2note" + juce::String (step) + "_" + juce::String (row),
                                    MidiFxArpUnitRecord::noteFlag (word, 4 - row), nullptr);
    }
}

void MidiFxArpData::loadStepNotes (const juce::ValueTree& arpTree)
{
    // Named once: making an identifier looks its name up in the global pool.
    static const juce::Identifier noteIds[4] = { "note1", "note2", "note3", "note4" };

    for (int u = 0; u < numUnits; ++u)
    {
        // This source tree names its units "arp_unit1" and "arp_unit2", while the children made in
        // initialise are "arpunit1" and "arpunit2". The two names are not interchangeable.
        const auto unitTree = arpTree.getChildWithName ("arp_unit" + juce::String (u + 1));
        const int numChildren = unitTree.isValid() ? unitTree.getNumChildren() : 0;

        for (int i = 0; i < numSteps; ++i)
        {
            bool flags[4] = { false, false, false, false };

            if (i < numChildren)
            {
                // Steps are matched by child position, not by name, so the order of the children
                // decides which step each one fills. Children past the 32nd are ignored.
                const auto step = unitTree.getChild (i);
                for (int j = 0; j < 4; ++j)
                    flags[j] = noteFlagFromVar (step.getProperty (noteIds[j]));
            }

            // Stored for every step, even one without data, so nothing of the previous pattern
            // remains. With note1 and note3 set the mask is 1 + 65536 = 65537.
            units[(size_t) u].stepNoteMask[(size_t) i].store (
                MidiFxArpUnitRecord::makeNoteMask (flags[0], flags[1], flags[2], flags[3]));
        }
    }
}

void MidiFxArpData::signalTransportStopped() noexcept
{
    // Raised for both units whether or not they are switched on; nothing in this class lowers the
    // flag again.
    for (auto& u : units)
        u.transportStopped.store (true);
}

void MidiFxArpData::addUnitFields (std::vector<ModelField>& rows, MidiFxArpUnitRecord& u, int unitNumber)
{
    const auto prefix = unitPrefix (unitNumber);
    // Tags each row with its unit number, which stateTreeFor later uses to choose the tree.
    auto add = [&] (ModelField row) { rows.push_back (std::move (row).inUnit (unitNumber)); };

    // The unit tree holds the head and tail values first, then the pitches,
    // then the other step values step by step.
    add (ModelField::toggle (prefix + "_onoff", u.unitOn).withFallback (false).savedAt (0));
    add (ModelField::toggle (prefix + "_hold", u.hold).withFallback (false).raising (u.holdChanged).savedAt (1));
    // The parameter counts from 0 while the engine needs a length, so the mapping adds 1: the
    // default 15 becomes 16 steps, and the range 1..31 becomes 2..32.
    add (ModelField::choice (prefix + "_size", u.stepCount).within (1, 31, 15).mapped (1.0f, 1.0f).savedAt (2));
    add (ModelField::choice (prefix + "_mode", u.pattern).within (0, 12, 0).raising (u.patternChanged).savedAt (3));
    add (ModelField::choice (prefix + "_spd", u.speed).within (0, 29, 7).savedAt (4));
    add (ModelField::number (prefix + "_oct", u.octaves).within (0.0f, 3.0f, 0.0f).mapped (1.0f, 1.0f).savedAt (5));
    add (ModelField::choice (prefix + "_ptchshift", u.pitchShift).within (-24, 24, 0).savedAt (6));
    add (ModelField::number (prefix + "_velin", u.velIn).within (0.0f, 1.0f, 0.0f).savedAt (7));
    add (ModelField::number (prefix + "_gate", u.gate).within (0.0f, 1.0f, 1.0f).savedAt (8));
    add (ModelField::number (prefix + "_shuffle", u.shuffle).within (-1.0f, 1.0f, 0.0f).savedAt (9));
    // Both ends of the key range raise the same flag, so the reader learns that the range changed
    // but not which end.
    add (ModelField::choice (prefix + "_inlow", u.noteLow).within (0, 127, 0).raising (u.rangeChanged).savedAt (10));
    add (ModelField::choice (prefix + "_inhigh", u.noteHigh).within (0, 127, 127).raising (u.rangeChanged).savedAt (11));
    add (ModelField::choice (prefix + "_snap", u.snap).within (0, 3, 0).savedAt (12));

    // Positions 0 to 16 belong to the single values, 13 to 16 being added at the end of this
    // method. Pitches take 17 to 48 and the other step values start at 49. The last one,
    // "_stepmod32", lands at 49 + 7 * 31 + 6 = 272, which fills the 273 places of idsPerUnit
    // without a gap. A new field has to keep these positions unique.
    constexpr int firstPitchPosition = 17;
    constexpr int firstStepPosition = firstPitchPosition + numSteps;
    constexpr int valuesPerStep = 7;

    // The stored value 0..24 is shifted by -12 to give semitones, so the default 12 means no
    // transposition.
    for (int k = 0; k < numSteps; ++k)
        add (ModelField::number (prefix + "_pitch" + juce::String (k + 1), u.stepPitch[(size_t) k])
                 .within (0.0f, 24.0f, 12.0f).mapped (1.0f, -12.0f).savedAt (firstPitchPosition + k));

    // The step families in id order; `position` is the family's place among
    // one step's values in the state.
    auto addSteps = [&] (const char* suffix, int position, auto makeRow)
    {
        // Rows are added family by family but saved step by step: "_stepvel2" goes to 49 + 7 * 1 +
        // 2 = 58, right after "_stepslide2" at 57.
        for (int k = 0; k < numSteps; ++k)
            add (makeRow (prefix + suffix + juce::String (k + 1), (size_t) k)
                     .savedAt (firstStepPosition + valuesPerStep * k + position));
    };

    addSteps ("_steponoff", 0, [&] (juce::String id, size_t k) { return ModelField::toggle (id, u.stepOn[k]).withFallback (true); });
    addSteps ("_stepslide", 1, [&] (juce::String id, size_t k) { return ModelField::toggle (id, u.stepSlide[k]).withFallback (false); });
    addSteps ("_stepvel", 2, [&] (juce::String id, size_t k) { return ModelField::number (id, u.stepVelocity[k]).within (0.0f, 1.0f, 0.9f); });
    addSteps ("_stepgate", 3, [&] (juce::String id, size_t k) { return ModelField::number (id, u.stepGate[k]).within (0.0f, 1.0f, 1.0f); });
    addSteps ("_stepprob", 4, [&] (juce::String id, size_t k) { return ModelField::number (id, u.stepProbability[k]).within (0.0f, 1.0f, 1.0f); });
    addSteps ("_stepoct", 5, [&] (juce::String id, size_t k) { return ModelField::number (id, u.stepOctave[k]).within (0.0f, 4.0f, 2.0f).mapped (1.0f, -2.0f); });
    addSteps ("_stepmod", 6, [&] (juce::String id, size_t k) { return ModelField::number (id, u.stepMod[k]).within (0.0f, 1.0f, 0.0f); });

    // These four come last in row order, yet their saved positions continue from "_snap" at 12.
    // Row order and saved order are independent, so moving a line here does not move its saved
    // place.
    add (ModelField::choice (prefix + "_host", u.syncMode).within (0, 2, 1).savedAt (13));
    add (ModelField::choice (prefix + "_arpmode", u.arpMode).within (0, 1, 0).savedAt (14));
    add (ModelField::number (prefix + "_rate", u.rate).within (0.0f, 1.0f, 0.5f).savedAt (15));
    add (ModelField::choice (prefix + "_mode2note", u.mode2Note).within (0, 7, 0).savedAt (16));
}

juce::ValueTree MidiFxArpData::stateTreeFor (const ModelField& row)
{
    // Unit numbers start at 1 and the array at 0. A row with any other number, such as the module
    // switch, belongs to the module tree itself. Before initialise has made the children, a unit's
    // tree is still an invalid ValueTree.
    if (row.unit >= 1 && row.unit <= numUnits)
        return units[(size_t) (row.unit - 1)].unitTree;

    return moduleState;
}
