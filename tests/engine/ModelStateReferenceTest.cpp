// Every data model's id list and the unit state it writes, compared with a
// reference written by an earlier build: the default state, the state after a
// seeded random value at every position, and after a not-a-number at every
// position. Set TORVIN_WRITE_MODEL_REFERENCE=1 to write the reference anew.

#include "engine/fx/models/FxModels.h"
#include "engine/midifx/models/MidiFxModels.h"
#include "models/EnvData.h"
#include "models/FilterData.h"
#include "models/LfoData.h"
#include "models/MacroData.h"
#include "models/MathData.h"
#include "models/OscData.h"
#include "models/SahData.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The path hangs off the source directory macro, so the result does not depend on the directory
// the test is started from.
juce::File referenceFile()
{
    return juce::File (TORVIN_SOURCE_DIR).getSiblingFile ("tests").getChildFile ("fixtures/model-states.txt");
}

juce::String stateText (const juce::ValueTree& tree)
{
    // An invalid tree yields a null XML pointer, which the return below would dereference.
    if (! tree.isValid())
        return "(none)";

    // A state has to stay on one line, because the test compares line by line and each line stands
    // for one whole state.
    return tree.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// Whole numbers around the choice ranges half of the time, fractions otherwise.
float randomValue (juce::Random& random)
{
    // nextInt (41) gives 0 to 40, so the result runs from -5 to 35 and includes values below zero.
    if (random.nextBool())
        return (float) (random.nextInt (41) - 5);

    // nextFloat stays below 1, so this runs from -1 up to just under 2.
    return random.nextFloat() * 3.0f - 1.0f;
}

// The steps build on one another: the NaN pass starts from the state the random pass left, so a
// model that ignores NaN shows its random values again. The generator is shared by all units, so
// one more parameter here shifts the random values of the units that follow.
template <typename Model>
void describeUnit (juce::String& out, const juce::String& name, Model& model, juce::Random& random)
{
    model.initialise();
    out << "[" << name << "]\nids: " << model.parameterIds.joinIntoString (" ") << "\n";

    model.writeToState();
    out << "default: " << stateText (model.moduleState) << "\n";

    for (int i = 0; i < model.parameterIds.size(); ++i)
        model.parameterChangedAt (i, randomValue (random));

    model.writeToState();
    out << "random: " << stateText (model.moduleState) << "\n";

    for (int i = 0; i < model.parameterIds.size(); ++i)
        model.parameterChangedAt (i, std::numeric_limits<float>::quiet_NaN());

    model.writeToState();
    out << "nan: " << stateText (model.moduleState) << "\n";
}

template <typename Model>
void describeIds (juce::String& out, const juce::String& name, Model& model)
{
    model.initialise();
    out << "[" << name << "]\nids: " << model.parameterIds.joinIntoString (" ") << "\n";
}

juce::String describeAllModels()
{
    juce::String out;
    // The fixed seed repeats the same sequence on every run; another seed needs a new reference.
    juce::Random random (20261218);

    FxModels fx;
    // Units are named by their place in the container, so reordering the models changes the
    // headings as well as the random values.
    int position = 0;
    for (auto* model : fx)
        describeUnit (out, "fx " + juce::String (position++), *model, random);

    MidiFxModels midiFx { juce::ValueTree ("scale") };
    position = 0;
    for (auto* model : midiFx)
        describeUnit (out, "midifx " + juce::String (position++), *model, random);

    EnvData env;
    FilterData filter;
    LfoData lfo;
    MacroData macro;
    MathData math;
    OscData osc;
    SahData sah;
    StepSeqData stepSeq;
    SynthGlobalData global;
    describeIds (out, "env", env);
    describeIds (out, "filter", filter);
    describeIds (out, "lfo", lfo);
    describeIds (out, "macro", macro);
    describeIds (out, "math", math);
    describeIds (out, "osc", osc);
    describeIds (out, "sah", sah);
    describeIds (out, "stepseq", stepSeq);
    describeIds (out, "global", global);
    return out;
}
}

TEST (ModelStateReference, IdListsAndUnitStatesMatchTheReference)
{
    const auto actual = describeAllModels();
    const auto file = referenceFile();

    if (juce::SystemStats::getEnvironmentVariable ("TORVIN_WRITE_MODEL_REFERENCE", {}) == "1")
    {
        // Fixed line feeds keep the written text identical to the string in memory on every
        // platform.
        ASSERT_TRUE (file.replaceWithText (actual, false, false, "\n"));
        return;
    }

    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    const auto expected = file.loadFileAsString();
    const auto expectedLines = juce::StringArray::fromLines (expected);
    const auto actualLines = juce::StringArray::fromLines (actual);

    // The counts are compared first, then the loop stops at the first line that differs, so a
    // failure names one unit's line instead of printing the whole text.
    ASSERT_EQ (actualLines.size(), expectedLines.size());
    for (int i = 0; i < expectedLines.size(); ++i)
        ASSERT_EQ (actualLines[i], expectedLines[i]) << "line " << i + 1;

    // Splitting into lines drops the kind of line ending, so a reference with carriage returns
    // passes the loop and fails only here.
    EXPECT_TRUE (actual == expected);
}
