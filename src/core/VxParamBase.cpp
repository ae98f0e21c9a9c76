/*
 * Keeps one host parameter for each catalogue row, plus the state trees that go with them. The
 * constructor looks up the parameter pointers by row, and the by-row accessors then use them
 * without searching by id. initialiseStateTrees must run before either reset, since the resets
 * write into the trees it creates. It and resetMacroNames call virtual methods that this class
 * leaves to the derived one, so neither may be called from this constructor.
 */
#include "core/VxParamBase.h"

namespace
{
juce::ValueTree freshTree (juce::ValueTree& old, const juce::Identifier& type)
{
    // A ValueTree is a handle to a shared node, so this also empties the old node for whoever
    // still holds it; its properties stay.
    if (old.isValid())
        old.removeAllChildren (nullptr);
    return juce::ValueTree (type);
}

juce::ValueTree makeCurvePoint (double x, double y)
{
    juce::ValueTree point ("point1");
    point.setProperty ("xfactor", x, nullptr);
    point.setProperty ("yfactor", y, nullptr);
    point.setProperty ("breakflag", true, nullptr);
    return point;
}
} // namespace

VxParamBase::VxParamBase (juce::AudioProcessor& processor)
    : parameters (processor, &undoManager, "TORVIN", createParameterLayout())
{
    undoManager.clearUndoHistory();

    rowParameters.resize ((size_t) numParameters);
    rowValues.resize ((size_t) numParameters);
    rowIdentifiers.reserve ((size_t) numParameters);
    for (int row = 0; row < numParameters; ++row)
    {
        rowIdentifiers.emplace_back (parameterTable.parameterIds[row]);
        // Both lookups give null for an id they do not know, which is why the by-row accessors
        // test the pointer.
        rowParameters[(size_t) row] = parameters.getParameter (parameterTable.parameterIds[row]);
        rowValues[(size_t) row] = parameters.getRawParameterValue (parameterTable.parameterIds[row]);
    }

    // Ranges exclude their end: rows 1126 to 1911 and 1913 go to the first set, 569 to 1125 and
    // 1912 to the second, and 568 alone to the third, so no row is in two sets.
    audioFxLockIndexes.addRange ({ 1126, 1912 });
    audioFxLockIndexes.addRange ({ 1913, 1914 });
    midiFxLockIndexes.addRange ({ 569, 1126 });
    midiFxLockIndexes.addRange ({ 1912, 1913 });
    bottomWindowLockIndexes.addRange ({ 568, 569 });
}

VxParamBase::~VxParamBase() = default;

void VxParamBase::startParameterFlush()
{
    // The parameter state's flush timer is a private base of it, left stopped
    // by the build's copy of the framework until the owner is whole.
    parameterFlushTimer().startTimerHz (10);
}

void VxParamBase::lockMessageThreadForDestruction()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
        destructionLock.enter();
}


// Runs inside the constructor's initialiser list. parameterTable is usable here only because it is
// declared before parameters; members declared after parameters are not yet constructed.
juce::AudioProcessorValueTreeState::ParameterLayout VxParamBase::createParameterLayout()
{
    auto makeGroup = [] (const char* id, const char* name)
    {
        return std::make_unique<juce::AudioProcessorParameterGroup> (id, name, " | ");
    };

    std::unique_ptr<juce::AudioProcessorParameterGroup> groups[] = {
        makeGroup ("global", "Global"),
        makeGroup ("synth", "Synth"),
        makeGroup ("midifx", "MidiFX"),
        makeGroup ("audiofx", "AudioFX"),
        makeGroup ("modulator", "Modulator"),
    };

    for (int row = 0; row < numParameters; ++row)
    {
        const auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                                    .withDiscrete (parameterTable.isStepped (row))
                                    .withAutomatable (parameterTable.isAutomatable (row));

        const int kind = parameterTable.kinds[row];
        // Kinds 1 to 4 index the array directly, so 3 lands in AudioFX; 0 and values outside that
        // range go to Global.
        auto& group = groups[(kind >= 1 && kind <= 4) ? kind : 0];

        group->addChild (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { parameterTable.parameterIds[row], 1 },
            parameterTable.parameterNames[row],
            parameterTable.ranges[row],
            parameterTable.defaultValues[row],
            attributes));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (auto& group : groups)
        layout.add (std::move (group));
    return layout;
}

void VxParamBase::setParameterValue (int row, float value)
{
    jassert (row >= 0 && row < numParameters);
    if (row < 0 || row >= numParameters)
        return;
    // The host works in 0 to 1: in a linear range of 0 to 200, a value of 50 is sent as 0.25.
    if (auto* parameter = rowParameters[(size_t) row])
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float VxParamBase::getParameterValue (int row) const
{
    jassert (row >= 0 && row < numParameters);
    if (row < 0 || row >= numParameters)
        return 0.0f;
    if (auto* value = rowValues[(size_t) row])
        return value->load();
    return 0.0f;
}

void VxParamBase::resetMacroNames()
{
    // Held while listeners run inside setParameterValue. The lock is re-entrant for this thread,
    // but a listener must not wait on another thread that is entering this method.
    const juce::ScopedLock sl (resetLock);

    for (int k = 1; k <= 4; ++k)
        uiStateTree.setProperty ("macroname" + juce::String (k), "-----", nullptr);

    resetRackState();

    for (int row = 0; row < numParameters; ++row)
        setParameterValue (row, parameterTable.defaultValues[row]);

    setInitPresetName();
}

void VxParamBase::beginNewTransaction()
{
    undoManager.beginNewTransaction();
}

void VxParamBase::initialiseStateTrees()
{
    while (parameterIdList.size() < numParameters)
        parameterIdList.add ({});
    parameterIdList.removeRange (numParameters, parameterIdList.size() - numParameters);

    for (int row = 0; row < numParameters; ++row)
    {
        const auto& id = parameterTable.parameterIds[row];
        // Removing a listener that is not registered does nothing, so first and repeated runs can
        // share this path.
        parameters.removeParameterListener (id, this);
        parameters.addParameterListener (id, this);
        parameterIdList.set (row, id);
        // Registration alone triggers no callback, so the handler is run once by hand, with the
        // table's default and not the parameter's current value.
        parameterChanged (id, parameterTable.defaultValues[row]);
    }

    fxRackTree = freshTree (fxRackTree, "fxrack_master");
    fxRackTree.setProperty ("viewposfactorx", 0.0, nullptr);
    fxRackTree.setProperty ("fx_order", {}, nullptr);
    fxRackTree.setProperty ("audiofx_lock", 0, nullptr);

    veloCurveTree = freshTree (veloCurveTree, "velocurve");
    veloCurveTree.addChild (makeCurvePoint (0.0, 1.0), 0, nullptr);
    veloCurveTree.addChild (makeCurvePoint (1.0, 0.0), 1, nullptr);
    veloCurveTree.setProperty ("tablestr", {}, nullptr);

    scaleTree = freshTree (scaleTree, "scale");
    scaleTree.setProperty ("scale_map", {}, nullptr);

    midiFxTree = freshTree (midiFxTree, "midifx");
    midiFxTree.setProperty ("midifx_order", "MIDIFX:", nullptr);
    midiFxTree.setProperty ("viewposfactorx", 0.0, nullptr);
    midiFxTree.setProperty ("midifx_lock", 0, nullptr);
    midiFxTree.setProperty ("midifx_scalelabel", "Scale", nullptr);
    // Only this tree and presetNamePath are attached to parameters.state here. A node can have
    // just one parent, so the one added must be new.
    parameters.state.addChild (midiFxTree, 0, nullptr);

    uiStateTree = juce::ValueTree ("uistate");
    uiStateTree.setProperty ("macrobutton_mode1", 0, nullptr);
    uiStateTree.setProperty ("macrobutton_mode2", 0, nullptr);
    uiStateTree.setProperty ("bottompanel_lock", 0, nullptr);
    uiStateTree.setProperty ("pddisposcindex", 0, nullptr);

    presetNameTree = juce::ValueTree ("presetNamePath");
    presetNameTree.setProperty ("preset_n", "Init", nullptr);
    presetNameTree.setProperty ("preset_p", {}, nullptr);
    parameters.state.appendChild (presetNameTree, nullptr);
}

// Writes into the existing nodes, so handles and listeners on them stay attached. The values must
// match those set in initialiseStateTrees.
void VxParamBase::resetRackState()
{
    fxRackTree.setProperty ("viewposfactorx", 0.0, nullptr);
    fxRackTree.setProperty ("fx_order", {}, nullptr);
    fxRackTree.setProperty ("audiofx_lock", 0, nullptr);

    midiFxTree.setProperty ("midifx_order", "MIDIFX:", nullptr);
    midiFxTree.setProperty ("viewposfactorx", 0.0, nullptr);
    midiFxTree.setProperty ("midifx_lock", 0, nullptr);
    midiFxTree.setProperty ("midifx_scalelabel", "Scale", nullptr);
}

double versionStringToNumber (const juce::String& version)
{
    juce::StringArray tokens;
    tokens.addTokens (version, ".", "\"");

    if (tokens.size() != 3)
        return 0.0;

    // The third part is shifted by its own length plus one: 2.0.15 has two digits there, giving 2
    // + 0 + 15 / 1000 = 2.015. An empty third part counts as one digit.
    const double a = tokens[0].getDoubleValue();
    const double b = tokens[1].getDoubleValue();
    const double c = tokens[2].getDoubleValue();
    const int digits = juce::jmax (1, tokens[2].length());
    return a + b / 10.0 + c / std::pow (10.0, digits + 1);
}
