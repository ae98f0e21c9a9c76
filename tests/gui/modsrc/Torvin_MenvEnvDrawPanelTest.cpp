#include <gtest/gtest.h>

#include "gui/modsrc/Torvin_MenvEnvDrawPanel.h"
#include "gui/support/MessagePump.h"
#include "gui/support/ProcessorStateFixture.h"
#include "models/StepSeqData.h"

namespace
{
using torvin_test::ProcessorStateFixture;

juce::MouseEvent press (juce::Component& target, juce::Point<int> at, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, at.toFloat(), now, 1, false);
}

const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);

// Unit tree with points (x, y, break, type).
juce::ValueTree unitTree (int unit, std::initializer_list<std::tuple<double, double, bool, int>> points)
{
    juce::ValueTree tree ("mpenv_unit" + juce::String (unit));
    int i = 1;
    for (const auto& [x, y, b, type] : points)
    {
        juce::ValueTree p ("poinst" + juce::String (i++));
        p.setProperty ("xfactor", x, nullptr);
        p.setProperty ("yfactor", y, nullptr);
        p.setProperty ("breakflag", b, nullptr);
        p.setProperty ("ptype", type, nullptr);
        tree.appendChild (p, nullptr);
    }
    return tree;
}

struct EnvelopeEditor : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        editor = std::make_unique<Torvin_MenvEnvDrawPanel> (&processor->stepSeqData, processor->mpeEnvTree, 0);
    }

    void TearDown() override
    {
        editor.reset();
        ProcessorStateFixture::TearDown();
    }

    std::array<float, 1024> engineTable (int unit)
    {
        std::array<float, 1024> t {};
        int32_t version = 0;
        EXPECT_TRUE (processor->stepSeqData.tryCopyEnvelopeTable (unit, t.data(), version));
        return t;
    }

    static float peak (const std::array<float, 1024>& t) { return *std::max_element (t.begin(), t.end()); }

    std::unique_ptr<Torvin_MenvEnvDrawPanel> editor;
};

TEST_F (EnvelopeEditor, DefaultShapeLiesFlatOnTheBottomEdge)
{
    editor->setSize (600, 200);
    ASSERT_EQ (editor->getNumPoints(), 2);
    const auto area = editor->getArea();
    const int half = editor->getPointSize() / 2;
    EXPECT_EQ (editor->getPoint (0).getY(), area.getBottom() - half);
    EXPECT_EQ (editor->getPoint (1).getY(), area.getBottom() - half);
    editor->commitNow();
    EXPECT_EQ (peak (editor->getSamples()), 0.0f);
}

// A raised shape reaches the engine's table although the editor was never
// shown (a hidden page of the bottom area or the floating window).
TEST_F (EnvelopeEditor, HiddenEditorHandsItsTableToTheEngine)
{
    const auto versionBefore = processor->stepSeqData.units[0].tableVersion.load();
    auto tree = unitTree (1, { { -0.0015, 0.5, true, 0 }, { 0.5, 0.2, true, 2 }, { 0.98, 0.5, true, 1 } });
    editor->loadFromState (*tree.createXml());

    EXPECT_GT (processor->stepSeqData.units[0].tableVersion.load(), versionBefore);
    const auto table = engineTable (0);
    for (auto v : table)
        ASSERT_FALSE (std::isnan (v));
    EXPECT_GT (peak (table), 0.5f);

    // The same through the timers of a laid-out but hidden editor.
    editor->setSize (600, 200);
    editor->resetPoints();
    EXPECT_EQ (peak (engineTable (0)), 0.0f);
    editor->createRandomPoints();
    editor->timerCallback (Torvin_MenvEnvDrawPanel::sampleTimer);
    EXPECT_GT (peak (engineTable (0)), 0.0f);
}

// "Initialize" of a hidden page: the engine table, the saved table and the
// tree all hold the default shape.
TEST_F (EnvelopeEditor, ResetLeavesEngineAndStateInAgreement)
{
    auto tree = unitTree (1, { { -0.0015, 0.3, true, 0 }, { 0.4, 0.2, true, 2 }, { 0.98, 0.3, true, 1 } });
    editor->loadFromState (*tree.createXml());
    // The engine plays the raised shape handed over while the page showed.
    std::array<float, 1024> raised;
    raised.fill (0.7f);
    processor->stepSeqData.replaceEnvelopeTable (raised.data(), 1024, 0);
    editor->resetPoints();

    EXPECT_EQ (peak (engineTable (0)), 0.0f);
    std::array<float, 1024> saved {};
    processor->stepSeqData.copySavedEnvelopeTable (0, saved.data());
    EXPECT_EQ (peak (saved), 0.0f);
    const auto unit = processor->mpeEnvTree.getChildWithName ("mpenv_unit1");
    ASSERT_EQ (unit.getNumChildren(), 2);
    EXPECT_EQ ((int) unit.getChild (0).getProperty ("ptype"), 0);
    EXPECT_EQ ((int) unit.getChild (1).getProperty ("ptype"), 1);
}

TEST_F (EnvelopeEditor, RightClickRules)
{
    editor->setSize (600, 200);
    auto tree = unitTree (1, { { -0.0015, 0.9, true, 0 }, { 0.5, 0.4, true, 2 }, { 0.98, 0.9, true, 1 } });
    editor->loadFromState (*tree.createXml());
    ASSERT_EQ (editor->getNumPoints(), 3);

    // Start and end points are neither converted nor deleted.
    for (int i : { 0, 2 })
    {
        editor->mouseDown (press (*editor, editor->getPoint (i).getBounds().getCentre(), rightButton));
        EXPECT_TRUE (editor->getPoint (i).breakFlag);
    }
    EXPECT_EQ (editor->getNumPoints(), 3);

    const auto middle = editor->getPoint (1).getBounds().getCentre();
    editor->mouseDown (press (*editor, middle, rightButton));
    ASSERT_EQ (editor->getNumPoints(), 3);
    EXPECT_FALSE (editor->getPoint (1).breakFlag);
    editor->mouseUp (press (*editor, middle, rightButton));
    editor->mouseDown (press (*editor, middle, rightButton));
    EXPECT_EQ (editor->getNumPoints(), 2);

    // Outside the drawing area nothing is added; inside a point appears.
    editor->mouseDown (press (*editor, { 2, 2 }, rightButton));
    EXPECT_EQ (editor->getNumPoints(), 2);
    editor->mouseDown (press (*editor, editor->getArea().getCentre(), rightButton));
    editor->mouseUp (press (*editor, editor->getArea().getCentre(), rightButton));
    EXPECT_EQ (editor->getNumPoints(), 3);
}

TEST_F (EnvelopeEditor, TopEdgeLevelIncludesTheReach)
{
    editor->setSize (600, 200);
    auto tree = unitTree (1, { { -0.0015, 0.0, true, 0 }, { 0.98, 0.0, true, 1 } });
    editor->loadFromState (*tree.createXml());
    const auto& s = editor->getSamples();
    // Sampled at the editor's fixed sampling size (300 high, drawing area 249).
    const float expected = 1.0f + 0.06f * 300.0f / 249.0f;
    EXPECT_NEAR (s[512], expected, 1.0e-4f);
}

// Points round-trip through the tree byte for byte, from any unit into any
// other, and a shape saved by one unit loads into another unchanged.
TEST_F (EnvelopeEditor, PointsRoundTripThroughTheTree)
{
    editor->setSize (600, 200);
    auto tree = unitTree (3, { { -0.0015, 0.9, true, 0 }, { 0.25, 0.3, false, 2 }, { 0.5, 0.4, true, 2 }, { 0.98, 0.9, true, 1 } });
    editor->loadFromState (*tree.createXml());
    editor->saveToState();
    const auto first = editor->copyUnitTree().createXml()->toString();

    Torvin_MenvEnvDrawPanel other (&processor->stepSeqData, processor->mpeEnvTree, 2);
    other.loadFromState (*editor->copyUnitTree().createXml());
    other.saveToState();
    auto text = other.copyUnitTree().createXml()->toString();
    EXPECT_EQ (text.replace ("mpenv_unit3", "mpenv_unit1"), first);

    editor->loadFromState (*juce::parseXML (first));
    editor->saveToState();
    EXPECT_EQ (editor->copyUnitTree().createXml()->toString(), first);
}

// Malformed trees: non-numeric and non-finite values, types out of range,
// too few and too many points. Nothing crashes; the values are kept in range.
TEST_F (EnvelopeEditor, MalformedTreesAreClamped)
{
    editor->setSize (600, 200);
    juce::XmlElement bad ("mpenv_unit1");
    auto* p = bad.createNewChildElement ("x");
    p->setAttribute ("xfactor", "abc");
    p->setAttribute ("yfactor", "nan");
    p->setAttribute ("ptype", 99);
    editor->loadFromState (bad);
    ASSERT_EQ (editor->getNumPoints(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (std::isfinite (editor->getPoint (i).xFactor));
        EXPECT_LE (editor->getPoint (i).pointType, 2);
    }
    EXPECT_EQ (editor->getPoint (0).pointType, 0);
    EXPECT_EQ (editor->getPoint (2).pointType, 1);

    juce::XmlElement many ("mpenv_unit1");
    for (int i = 0; i < 5000; ++i)
    {
        auto* q = many.createNewChildElement ("poinst");
        q->setAttribute ("xfactor", 1.0e30);
        q->setAttribute ("yfactor", -1.0e30);
    }
    editor->loadFromState (many);
    EXPECT_LE (editor->getNumPoints(), Torvin_MenvEnvDrawPanel::maxPoints);
    for (int i = 0; i < editor->getNumPoints(); ++i)
    {
        EXPECT_LE (editor->getPoint (i).xFactor, 1.1f);
        EXPECT_GE (editor->getPoint (i).yFactor, -0.1f);
    }
    for (auto v : engineTable (0))
        ASSERT_TRUE (std::isfinite (v));
}

// Moving the marker writes the sustain position, limited to 1e-7 .. 1.
TEST_F (EnvelopeEditor, SustainMarkerWritesThePosition)
{
    editor->attachSustainParameter (state());
    editor->setSize (600, 200);
    const auto area = editor->getArea();
    auto& marker = editor->sustainMarker;
    const std::pair<int, float> cases[] = { { area.getX() + area.getWidth() / 4, 0.25f }, { -50, 1.0e-7f }, { 5000, 1.0f } };
    for (const auto& [centreX, expected] : cases)
    {
        marker.setCentrePosition (centreX, marker.getBounds().getCentreY());
        marker.commitPosition();
        torvin_test::deliverPending();
        EXPECT_NEAR (value ("stepseqmenv1_sustainpos"), expected, 0.01f) << centreX;
    }
}

TEST_F (EnvelopeEditor, SustainMarkerFollowsSustainAndRetrigger)
{
    editor->setSize (600, 200);
    auto& unit = processor->stepSeqData.units[0];
    struct Case { bool sustain, retrig, shown; };
    for (const auto& c : { Case { false, false, false }, Case { true, false, false }, Case { false, true, false }, Case { true, true, true } })
    {
        unit.sustainOn = c.sustain;
        unit.retrigger = c.retrig;
        editor->updateSustainMarker();
        EXPECT_EQ (editor->sustainMarker.isVisible(), c.shown);
    }
    editor->setEnabled (false);
    EXPECT_FALSE (editor->sustainMarker.isVisible());
}
} // namespace

namespace
{
// The docked and the floating editor of a unit differ in size; both give the
// engine the same table for the same shape, laid out or not.
TEST_F (EnvelopeEditor, TableDoesNotDependOnTheViewSize)
{
    auto tree = unitTree (1, { { -0.0015, 0.8, true, 0 }, { 0.3, 0.2, false, 2 }, { 0.6, 0.4, true, 2 }, { 0.98, 0.8, true, 1 } });
    editor->loadFromState (*tree.createXml());
    const auto hidden = editor->getSamples();

    Torvin_MenvEnvDrawPanel other (&processor->stepSeqData, processor->mpeEnvTree, 0);
    for (const auto& size : { juce::Point<int> (1100, 140), juce::Point<int> (650, 90) })
    {
        other.setSize (size.x, size.y);
        other.reloadFromMasterTree();
        other.sampleShape();
        EXPECT_EQ (other.getSamples(), hidden) << size.toString();
    }
}
} // namespace

namespace
{
// The docked and the floating editor of a unit share its tree: an edit in one
// reaches the other, which then does not hand its old shape back to the
// engine when it is laid out.
TEST_F (EnvelopeEditor, SecondViewFollowsTheFirstAndKeepsItsEdits)
{
    editor->setSize (600, 200);
    Torvin_MenvEnvDrawPanel floating (&processor->stepSeqData, processor->mpeEnvTree, 0);
    floating.setSize (900, 300);
    torvin_test::deliverPending();

    auto tree = unitTree (1, { { -0.0015, 0.9, true, 0 }, { 0.4, 0.1, true, 2 }, { 0.98, 0.9, true, 1 } });
    floating.loadFromState (*tree.createXml());
    const auto edited = floating.getSamples();
    ASSERT_GT (peak (edited), 0.5f);

    EXPECT_TRUE (torvin_test::pumpUntil ([this] { return editor->getNumPoints() == 3; }));
    editor->setSize (620, 210);
    editor->timerCallback (Torvin_MenvEnvDrawPanel::sampleTimer);
    editor->timerCallback (Torvin_MenvEnvDrawPanel::saveTimer);
    EXPECT_EQ (engineTable (0), edited);
    EXPECT_EQ (processor->mpeEnvTree.getChildWithName ("mpenv_unit1").getNumChildren(), 3);

    // A state load replaces the unit trees; both views follow.
    auto master = processor->mpeEnvTree.createCopy();
    master.getChildWithName ("mpenv_unit1").removeChild (1, nullptr);
    processor->mpeEnvTree.copyPropertiesAndChildrenFrom (master, nullptr);
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return editor->getNumPoints() == 2 && floating.getNumPoints() == 2; }));

    // A view with a laid-out, resampled but unedited shape follows at once and
    // does not write its old points over the tree later.
    auto raised = unitTree (1, { { -0.0015, 0.9, true, 0 }, { 0.5, 0.2, true, 2 }, { 0.7, 0.2, true, 2 }, { 0.98, 0.9, true, 1 } });
    editor->setSize (640, 220);
    floating.loadFromState (*raised.createXml());
    EXPECT_TRUE (torvin_test::pumpUntil ([this] { return editor->getNumPoints() == 4; }));
    // Saved to the state after the editor's pause.
    torvin_test::pumpUntil ([this] { return processor->mpeEnvTree.getChildWithName ("mpenv_unit1").getNumChildren() == 4; }, 10000);
    EXPECT_EQ (processor->mpeEnvTree.getChildWithName ("mpenv_unit1").getNumChildren(), 4);

    // A mouse edit waiting for its save is not thrown away by another view's
    // change: it is written, and the other view follows it.
    const auto centre = editor->getArea().getCentre().translated (7, 0);
    editor->mouseDown (press (*editor, centre, rightButton));
    editor->mouseUp (press (*editor, centre, rightButton));
    const int mine = editor->getNumPoints();
    ASSERT_EQ (mine, 5);
    floating.loadFromState (*tree.createXml());
    torvin_test::deliverPending();
    EXPECT_EQ (editor->getNumPoints(), mine);
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return floating.getNumPoints() == mine; }, 2000));
    EXPECT_EQ (editor->getNumPoints(), mine);
    EXPECT_EQ (processor->mpeEnvTree.getChildWithName ("mpenv_unit1").getNumChildren(), mine);
}
} // namespace
