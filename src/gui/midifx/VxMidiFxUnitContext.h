#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What the MIDI-effect unit panels are built with besides their data model
// and the parameter state: the undo manager of tree edits and the state trees
// some units edit (scaler map, velocity curve, arpeggiator note grid).
struct VxMidiFxUnitContext
{
    juce::UndoManager* undoManager = nullptr;
    juce::ValueTree scaleTree;
    juce::ValueTree veloCurveTree;
    juce::ValueTree arpTree;
};
