/*
 * Runs four segmented selector components through the same checks: labels, geometry and tooltips,
 * two-way parameter binding, and themed colours. cases() pairs a type-erased view of a fixture
 * member with its expected values, and the first two tests loop over that table, while the colour
 * test addresses the members directly. The views hold references and pointers into the fixture's
 * selectors, so they are usable just as long as the fixture lives. Clicks arrive through the
 * message loop, which the binding test pumps before it reads a result.
 */
#include <gtest/gtest.h>

#include "gui/support/ProcessorStateFixture.h"
#include "gui/vecosc/CenterPanelModeButton.h"
#include "gui/vecosc/RotDirButton.h"
#include "gui/vecosc/VecOscOctButton.h"
#include "gui/vecosc/VecPathModeButton.h"

namespace
{
using torvin_test::ProcessorStateFixture;

// One selector seen through the parts every member shares.
struct SelectorView
{
    VxGuiBase& selector;
    juce::Array<MappableButton*> segments;
    std::function<void (juce::AudioProcessorValueTreeState&, const juce::String&)> attach;
};

// A template because the buttons are reached through the concrete type, whereas SelectorView needs
// one type for the four selectors. The lambda captures s by reference and segments keeps addresses
// of its buttons, so s must outlive the view.
template <typename Selector>
SelectorView viewOf (Selector& s)
{
    SelectorView v { s, {}, [&s] (auto& state, const auto& id) { s.attachToParameter (state, id); } };
    for (auto& b : s.buttons)
        v.segments.add (&b);
    return v;
}

struct Expectation
{
    const char* name;
    const char* parameter;
    juce::StringArray labels;
    juce::String firstTooltip;
    // Segment i starts at firstX + i * segmentWidth: the last octave segment starts at 2 + 4 * 19
    // = 78 and ends at 97, inside the 100 pixels.
    int firstX, segmentWidth, y, height; // at 100 x 24
    int freshIndex;
    // Must differ from freshIndex, or the click would write nothing, and from 0, because the test
    // later sends 0 and expects this segment to go dark.
    int pickIndex;
};

struct VecSelectors : public ProcessorStateFixture
{
    VecOscOctButton octave;
    VecPathModeButton pathMode;
    RotDirButton direction;
    CenterPanelModeButton centreMode;

    std::vector<std::pair<SelectorView, Expectation>> cases()
    {
        return {
            { viewOf (octave),
              { "octave", "vec_osc3_oct", { "-2", "-1", "0", "+1", "+2" }, "Sets the octave of the oscillator (-2 to +2)",
                2, 19, 0, 24, 2, 4 } },
            { viewOf (pathMode),
              { "path mode", "vec_path_mode", { "Once", "Loop", "BackForce" }, "Once: It will stop at the path position 4",
                6, 28, 2, 20, 0, 2 } },
            { viewOf (direction), { "direction", "vec_rotm_dir", { "1", "2" }, "Sets the rotation direction", 4, 45, 2, 20, 0, 1 } },
            { viewOf (centreMode),
              { "centre mode", "vec_osc_ctrlmode", { "XY", "Path" }, "Selects the mixing type of the oscillators", 8, 41, 2,
                20, 0, 1 } },
        };
    }
};

TEST_F (VecSelectors, LabelsTooltipsAndLayout)
{
    for (auto& [view, e] : cases())
    {
        view.selector.setSize (100, 24);
        ASSERT_EQ (view.segments.size(), e.labels.size()) << e.name;
        for (int i = 0; i < view.segments.size(); ++i)
        {
            auto* b = view.segments[i];
            EXPECT_EQ (b->getButtonText(), e.labels[i]) << e.name;
            EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (e.firstX + i * e.segmentWidth, e.y, e.segmentWidth, e.height))
                << e.name << " " << i;
            // Sharing one id across the selectors does not tie them together: JUCE applies a radio
            // group among buttons with the same parent.
            EXPECT_EQ (b->getRadioGroupId(), 1000);
        }
        EXPECT_EQ (view.segments[0]->getTooltip(), e.firstTooltip) << e.name;
        EXPECT_EQ (view.segments[0]->isConnectedOnRight(), true) << e.name;
        EXPECT_EQ (view.segments.getLast()->isConnectedOnLeft(), true) << e.name;
    }
    EXPECT_EQ (pathMode.buttons[2].getTooltip(),
               "Fore/Back: When the playing position reaches at the end, back to the first position");

    // Too small to hold anything: no negative sizes.
    direction.setSize (3, 3);
    // At 100 x 24 the segment keeps 2 pixels above and below, so the same margins at height 3
    // would give 3 - 4 = -1 unless clamped to 0.
    EXPECT_EQ (direction.buttons[1].getHeight(), 0);
    EXPECT_EQ (direction.buttons[1].getWidth(), 0);
}

TEST_F (VecSelectors, BoundBothWaysAndFreshDefaults)
{
    for (auto& [view, e] : cases())
    {
        view.attach (state(), e.parameter);
        EXPECT_TRUE (view.segments[e.freshIndex]->getToggleState()) << e.name;
        EXPECT_EQ (view.segments[0]->getParameterId(), e.parameter) << e.name;

        auto* parameter = state().getParameter (e.parameter);
        // Counting starts after the attach, so just the writes caused by the two clicks below are
        // seen.
        torvin_test::ParameterWriteCounter writes (*dynamic_cast<juce::RangedAudioParameter*> (parameter));
        view.segments[e.freshIndex]->triggerClick();
        torvin_test::deliverPending();
        EXPECT_EQ (writes.writes, 0) << e.name << ": the lit segment writes nothing";

        view.segments[e.pickIndex]->triggerClick();
        torvin_test::deliverPending();
        // The parameter holds the segment's index, not its label: picking "+2" on the octave gives
        // 4.
        EXPECT_FLOAT_EQ (value (e.parameter), (float) e.pickIndex) << e.name;
        EXPECT_EQ (writes.writes, 1) << e.name;

        setParameter (e.parameter, 0.0f);
        EXPECT_TRUE (torvin_test::pumpUntil ([&] { return view.segments[0]->getToggleState(); }, 10000)) << e.name << ": follows the host";
        // pumpUntil stops as soon as segment 0 lights; the rest of the queue is run before
        // checking that the old one went out.
        torvin_test::deliverPending();
        EXPECT_FALSE (view.segments[e.pickIndex]->getToggleState()) << e.name;
    }
}

TEST_F (VecSelectors, ThemeColours)
{
    for (auto* s : std::initializer_list<VxGuiBase*> { &octave, &pathMode, &direction, &centreMode })
    {
        s->themeIndex = 1;
        s->applyColourTheme();
    }
    // The four selectors share themeIndex 1, so the octave's roles serve as the reference for the
    // other three rows too.
    const auto r3 = octave.themeColour (3), r24 = octave.themeColour (24);
    struct Row
    {
        const char* name;
        MappableButton& segment;
        juce::Colour on, off, textOff, textOn;
    };
    const Row rows[] = {
        { "octave", octave.buttons[0], r24.brighter (0.3f), juce::Colour (0xff262626), r24.darker (0.3f), r3 },
        { "path mode", pathMode.buttons[0], r24, juce::Colour (0xff404040), r24.darker (1.5f), r24.brighter (0.2f) },
        { "direction", direction.buttons[0], r24, juce::Colour (0xff404040), r24.withAlpha ((juce::uint8) 178),
          juce::Colour (0xff262626) },
        { "centre mode", centreMode.buttons[1], r24, juce::Colour (0xff404040), r24.withAlpha ((juce::uint8) 178),
          juce::Colour (0xff262626) },
    };
    for (const auto& r : rows)
    {
        EXPECT_EQ (r.segment.findColour (juce::TextButton::buttonOnColourId), r.on) << r.name;
        EXPECT_EQ (r.segment.findColour (juce::TextButton::buttonColourId), r.off) << r.name;
        EXPECT_EQ (r.segment.findColour (juce::TextButton::textColourOffId), r.textOff) << r.name;
        EXPECT_EQ (r.segment.findColour (juce::TextButton::textColourOnId), r.textOn) << r.name;
        EXPECT_EQ (r.segment.getProperties()["bgcolor"].toString(), "ff262626") << r.name;
    }
    EXPECT_EQ (octave.buttons[2].getProperties()["focuscolor"].toString(), r24.toString());
    EXPECT_EQ (octave.buttons[2].getProperties()["fontface"].toString(), "SemiBold");
    EXPECT_DOUBLE_EQ ((double) octave.buttons[2].getProperties()["fontsize"], 0.8);
    EXPECT_DOUBLE_EQ ((double) direction.buttons[1].getProperties()["fontsize"], 0.9);
}
} // namespace
