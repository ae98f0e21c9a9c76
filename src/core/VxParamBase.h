#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <vector>

#include "params/ParameterTable.h"

// Everything about parameters: the catalogue, the host parameters in their five
// groups, the undo manager, the extra state trees saved beside the parameters
// and the row sets of the three lockable parts of the instrument.
class VxParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    public juce::ValueTree::Listener
{
public:
    explicit VxParamBase (juce::AudioProcessor& processor);
    ~VxParamBase() override;

    virtual void setInitPresetName() = 0;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // By-row access, values in the parameter's own units.
    void setParameterValue (int row, float value);
    float getParameterValue (int row) const;
    // The row's id as an identifier, made once.
    const juce::Identifier& getParameterIdentifier (int row) const { return rowIdentifiers[(size_t) row]; }

    // The Init reset: macro names, rack trees and every parameter back to its default.
    void resetMacroNames();
    void beginNewTransaction();

    void initialiseStateTrees();
    void resetRackState();

    static constexpr int numParameters = ParameterTable::numRows;

    // Called first thing by the owner's destructor on a thread that is not the
    // message thread: holds the message manager's lock until the parameter
    // state and its timer are gone.
    void lockMessageThreadForDestruction();

    // Called last thing by the owner's constructor: from then on the parameter
    // values reach the state tree on the message thread.
    void startParameterFlush();
    // The parameter state's flush timer, which stops once nothing is left to
    // flush: the owner runs it again when a parameter changes.
    juce::Timer& parameterFlushTimer() { return (juce::Timer&) parameters; }

private:
    // Declared first, released last.
    juce::MessageManager::Lock destructionLock;

public:
    // The catalogue, built once and shared by every instance.
    const ParameterTable& parameterTable = ParameterTable::shared();
    // Declared before the parameter state, which keeps its address.
    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState parameters;
    juce::StringArray parameterIdList;

    juce::ValueTree fxRackTree;
    juce::ValueTree uiStateTree;
    juce::ValueTree midiFxTree;
    juce::ValueTree veloCurveTree;
    juce::ValueTree scaleTree;
    juce::Value midiFxOrder;
    juce::ValueTree mpeEnvTree;
    juce::ValueTree arpTree;
    juce::ValueTree presetNameTree;
    juce::String stateType { "TORVIN" };

    juce::SparseSet<int> audioFxLockIndexes;
    juce::SparseSet<int> midiFxLockIndexes;
    juce::SparseSet<int> bottomWindowLockIndexes;

protected:
    // Set by the owner once its state trees are built.
    std::atomic<bool> stateTreesReady { false };

private:
    juce::CriticalSection resetLock;
    // Each row's host parameter and value, looked up once.
    std::vector<juce::RangedAudioParameter*> rowParameters;
    std::vector<std::atomic<float>*> rowValues;
    std::vector<juce::Identifier> rowIdentifiers;

    JUCE_DECLARE_NON_COPYABLE (VxParamBase)
};

// "1.4.6" -> 1.46: a + b / 10 + c / 10^(digits of c + 1).
double versionStringToNumber (const juce::String& version);
