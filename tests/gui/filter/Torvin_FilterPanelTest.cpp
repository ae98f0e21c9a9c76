/*
 * Exercises the assembled filter section: its layout, the rules by which filter type and routing
 * enable or show child controls, resetting, delayed refreshes and theming. The fixture supplies a
 * sized, bound and themed panel, and most tests change a parameter and then read the state of the
 * children. Some rules are called directly, or after silencing a control, to tell them apart from
 * the listeners that normally trigger them. The last test covers the rendered title image and
 * needs no panel.
 */
#include <gtest/gtest.h>

#include "gui/filter/Torvin_FilterPanel.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/toolkit/SectionTitleImage.h"

namespace
{
using R = juce::Rectangle<int>;

struct FilterPanel : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        // The panel takes the processor's filter data, so the base SetUp must have created the
        // processor first.
        panel = std::make_unique<Torvin_FilterPanel> (processor->filterData);
        panel->headerHeight = 26;
        panel->setSize (340, 560);
        panel->attachParameters (state());
        panel->applyColourTheme();
    }

    void TearDown() override
    {
        // Destroyed before the base fixture is torn down, because the panel is still bound to the
        // processor's data and parameters.
        panel.reset();
        ProcessorStateFixture::TearDown();
    }

    std::unique_ptr<Torvin_FilterPanel> panel;
};

TEST_F (FilterPanel, LayoutAtTheDesignSize)
{
    auto& p = *panel;
    // Bounds for 340 x 560 with a 26 px header. The two halves are not mirrored to the pixel
    // everywhere: units[1] sits at 340 - 11 - 157 = 172, but the mirror of envDepthKnobs[0] would
    // be 340 - 10 - 73 = 257 and the table has 256. Do not derive one side from the other.
    const std::pair<juce::Component*, R> expected[] = {
        { &p.routePanel, { 25, 42, 290, 28 } },
        { &p.display, { 17, 74, 306, 130 } },
        { &p.typeSelectors[0], { 20, 210, 103, 30 } },
        { &p.poleBoxes[0], { 129, 211, 32, 28 } },
        { &p.typeSelectors[1], { 174, 210, 103, 30 } },
        { &p.poleBoxes[1], { 285, 211, 32, 28 } },
        { &p.inputSelectors[0], { 18, 243, 148, 31 } },
        { &p.inputSelectors[1], { 174, 243, 148, 31 } },
        { &p.units[0], { 11, 285, 157, 169 } },
        { &p.units[1], { 172, 285, 157, 169 } },
        { &p.envDepthKnobs[0], { 10, 463, 73, 91 } },
        { &p.envDepthKnobs[1], { 256, 463, 73, 91 } },
        { &p.envSourceSelectors[0], { 87, 463, 35, 90 } }, // reaches 98.9 % of the panel height
        { &p.envSourceSelectors[1], { 217, 463, 35, 91 } },
        { &p.cutoffLinkKnob, { 124, 464, 91, 89 } },
        { &p.menuButton, { 7, 4, 20, 17 } },
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName() << " " << component->getBounds().toString();
}

TEST_F (FilterPanel, TinySizesGiveNoNegativeBounds)
{
    // One panel is resized through the sizes, starting from the design size, so stale bounds from
    // a larger layout would be seen too. Only widths and heights are checked; positions may lie
    // outside the panel.
    for (auto [w, h] : { std::pair { 0, 0 }, { 3, 5 }, { 40, 30 } })
    {
        panel->setSize (w, h);
        for (auto* child : panel->getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << w << "x" << h;
            EXPECT_GE (child->getHeight(), 0) << w << "x" << h;
        }
    }
}

TEST_F (FilterPanel, TypeDrivesEnablementAndPoleVisibility)
{
    struct Case
    {
        float type;
        bool enabled, poleShown;
    };
    // Type 0 switches the unit off. Types 1 and 3 offer a pole choice and type 2 does not, so with
    // type 2 the pole box is hidden yet still enabled.
    const Case cases[] = { { 0, false, false }, { 1, true, true }, { 2, true, false }, { 3, true, true } };
    for (int u = 0; u < 2; ++u)
    {
        const auto id = "synth_filter" + juce::String (u + 1) + "_type";
        for (const auto& c : cases)
        {
            setParameter (id, c.type);
            const auto where = id + " = " + juce::String (c.type);
            EXPECT_EQ (panel->units[u].isEnabled(), c.enabled) << where;
            EXPECT_EQ (panel->envDepthKnobs[u].isEnabled(), c.enabled) << where;
            EXPECT_EQ (panel->poleBoxes[u].isEnabled(), c.enabled) << where;
            EXPECT_EQ (panel->envSourceSelectors[u].isEnabled(), c.enabled) << where;
            EXPECT_EQ (panel->poleBoxes[u].isVisible(), c.poleShown) << where;
            // These two stay usable for every type. A disabled type selector would leave no way to
            // switch the unit on again from the panel.
            EXPECT_TRUE (panel->typeSelectors[u].isEnabled());
            EXPECT_TRUE (panel->inputSelectors[u].isEnabled());
        }
    }

    // The link knob needs at least one active unit: with types 0 and 3 it stays enabled, and it
    // goes off only when the second type becomes 0 as well.
    setParameter ("synth_filter1_type", 0);
    setParameter ("synth_filter2_type", 3);
    EXPECT_TRUE (panel->cutoffLinkKnob.isEnabled());
    setParameter ("synth_filter2_type", 0);
    EXPECT_FALSE (panel->cutoffLinkKnob.isEnabled()) << "both units off";
    EXPECT_TRUE (panel->routePanel.isEnabled());
    EXPECT_TRUE (panel->display.isEnabled());
}

TEST_F (FilterPanel, PoleRuleCountsNegativeAsOffAndHighAsHighPass)
{
    auto& hidden = panel->typeSelectors[0].hiddenSlider;
    // A JUCE slider clamps to its range, so without widening it -1 and 7 would never reach the
    // rules.
    hidden.setRange (-5.0, 9.0, 1.0);
    for (auto [v, shown] : { std::pair { -1.0, false }, { 7.0, true }, { 2.0, false } })
    {
        // Set silently, so that the two direct calls below do the work and not a listener. The
        // outcomes are -1: hidden and disabled, 7: shown and enabled like type 3, 2: hidden but
        // enabled.
        hidden.setValue (v, juce::dontSendNotification);
        panel->updatePoleVisibility (0);
        panel->updateUnitEnablement();
        EXPECT_EQ (panel->poleBoxes[0].isVisible(), shown) << v;
        EXPECT_EQ (panel->units[0].isEnabled(), v > 0) << v;
    }
    panel->updatePoleVisibility (5); // no such unit: ignored
}

TEST_F (FilterPanel, InitializeResetsTheWholeSection)
{
    // Every starting value differs from the one expected after the reset, so a parameter that the
    // reset skips makes the test fail. When adding an id, put it in both tables and keep that
    // difference.
    const std::pair<const char*, float> changes[] = {
        { "synth_filter1_type", 3 },        { "synth_filter2_type", 2 },        { "synth_filter1_pole", 0 },
        { "synth_filter2_pole", 1 },        { "synth_filter1_envsrc", 3 },      { "synth_filter2_envsrc", 0 },
        { "synth_filter1_osc2in", 0 },      { "synth_filter2_noizin", 0 },      { "synth_filter_route", 1 },
        { "synth_filter_parabal", 0.9f },   { "synth_filter_parabal_moddep1", 0.4f }, { "synth_filter_parabal_modsrc2", 3 },
        { "synth_filter_cflink", 0.5f },    { "synth_filter1_modenv", -0.5f },  { "synth_filter2_modenv_moddep2", 0.3f },
        { "synth_filter1_cf", 0.2f },       { "synth_filter2_reso", 0.7f },     { "synth_filter1_drive", 0.5f },
    };
    for (const auto& [id, v] : changes)
        setParameter (id, v);

    panel->initialiseParameters();
    // Combo box ids are the parameter value plus one, since JUCE reserves id 0 for no selection.
    // The box already shows id 3 here, while the parameter reads 2 only once the pending messages
    // are delivered.
    EXPECT_EQ (panel->poleBoxes[0].getSelectedId(), 3);
    // The pole boxes report their change asynchronously.
    torvin_test::deliverPending();

    // The two filters do not reset alike: filter 1 returns to type 1 and filter 2 to type 0, off.
    // Cutoff goes to 1 and the balance to its middle, 0.5.
    const std::pair<const char*, float> expected[] = {
        { "synth_filter1_type", 1 },        { "synth_filter2_type", 0 },        { "synth_filter1_pole", 2 },
        { "synth_filter2_pole", 2 },        { "synth_filter1_envsrc", 1 },      { "synth_filter2_envsrc", 1 },
        { "synth_filter1_osc2in", 1 },      { "synth_filter2_noizin", 1 },      { "synth_filter_route", 0 },
        { "synth_filter_parabal", 0.5f },   { "synth_filter_parabal_moddep1", 0 }, { "synth_filter_parabal_modsrc2", 0 },
        { "synth_filter_cflink", 0 },       { "synth_filter1_modenv", 0 },      { "synth_filter2_modenv_moddep2", 0 },
        { "synth_filter1_cf", 1 },          { "synth_filter2_reso", 0 },        { "synth_filter1_drive", 0 },
    };
    for (const auto& [id, v] : expected)
        EXPECT_NEAR (value (id), v, 1e-6) << id;

    // The visible state has to follow the restored parameters, with no refresh requested by the
    // test.
    EXPECT_TRUE (panel->units[0].isEnabled());
    EXPECT_TRUE (panel->poleBoxes[0].isVisible());
    EXPECT_FALSE (panel->units[1].isEnabled());
    EXPECT_FALSE (panel->inputSelectors[1].isVisible()) << "serial routing hides filter 2's inputs";
}

TEST_F (FilterPanel, DelayedRefreshesRunOnlyWhileThePanelExists)
{
    // Half a second after binding, the pole boxes are brought up to date.
    EXPECT_TRUE (panel->isTimerRunning (Torvin_FilterPanel::afterAttachTimerId));
    // Hidden behind the panel's back, so that only the delayed pass can bring it back.
    panel->poleBoxes[0].setVisible (false);
    // The 10000 is an upper limit for slow machines; the wait ends as soon as the timer has
    // stopped.
    EXPECT_TRUE (torvin_test::pumpUntil ([this] { return ! panel->isTimerRunning (Torvin_FilterPanel::afterAttachTimerId); }, 10000));
    EXPECT_TRUE (panel->poleBoxes[0].isVisible()) << "filter 1 is LP";
    EXPECT_FALSE (panel->isTimerRunning (Torvin_FilterPanel::afterAttachTimerId)) << "one-shot";

    // Both rules are re-applied after the delay, from the type values as they are then.
    panel->typeSelectors[1].hiddenSlider.setValue (2.0, juce::dontSendNotification);
    // Builds a contradiction on purpose: type 2 wants the pole box hidden, but the type changed
    // silently and the box is forced visible. It must stay so right after refreshAfterDelay() and
    // be corrected only when the timer fires, which shows that the refresh really is deferred.
    panel->poleBoxes[1].setVisible (true);
    panel->refreshAfterDelay();
    EXPECT_TRUE (panel->poleBoxes[1].isVisible());
    EXPECT_TRUE (torvin_test::pumpUntil ([this] { return ! panel->isTimerRunning (Torvin_FilterPanel::refreshTimerId); }, 10000));
    EXPECT_FALSE (panel->poleBoxes[1].isVisible());
    EXPECT_TRUE (panel->units[1].isEnabled());

    // Starts the timer again and destroys the panel while it is pending. A callback that outlived
    // the panel would run on freed memory during the delivery below. TearDown then resets an empty
    // pointer, which does nothing.
    panel->refreshAfterDelay();
    panel.reset();
    torvin_test::deliverPending(); // its timers went with it
}

TEST_F (FilterPanel, RoutingShowsFilterTwosInputs)
{
    // Relies on the default route being serial; nothing sets it before this check. Filter 1's
    // inputs are visible in the parallel route as well.
    EXPECT_FALSE (panel->inputSelectors[1].isVisible());
    setParameter ("synth_filter_route", 1);
    EXPECT_TRUE (panel->inputSelectors[1].isVisible());
    EXPECT_TRUE (panel->inputSelectors[0].isVisible());
}

TEST_F (FilterPanel, ValueTextsAndFourthInputLabel)
{
    // Percentages are cut towards zero, so -0.257 gives -25 and not -26. Positive values carry a
    // plus sign, and -0.004 must come out as a plain 0 without a minus.
    const std::pair<double, const char*> texts[] = { { 0.5, "+50 %" }, { -0.257, "-25 %" }, { 0.0, "0 %" },
                                                     { 1.0, "+100 %" }, { -0.004, "0 %" } };
    for (const auto& [v, text] : texts)
    {
        EXPECT_EQ (panel->envDepthKnobs[1].mainKnob.getTextFromValue (v), text) << v;
        EXPECT_EQ (panel->cutoffLinkKnob.mainKnob.getTextFromValue (v), text) << v;
    }

    // Of the two values tried, 4 names the fourth input OSC4 and 5 names it NOIZ, on both units.
    // Only the caption changes: the button remains bound to the noizin parameter.
    panel->setFourthInputLabel (4);
    EXPECT_EQ (panel->inputSelectors[0].buttons[3].getButtonText(), "OSC4");
    EXPECT_EQ (panel->inputSelectors[1].buttons[3].getButtonText(), "OSC4");
    panel->setFourthInputLabel (5);
    EXPECT_EQ (panel->inputSelectors[1].buttons[3].getButtonText(), "NOIZ");
    EXPECT_EQ (panel->inputSelectors[1].buttons[3].getParameterId(), "synth_filter2_noizin");
}

TEST_F (FilterPanel, BindingsOfTheSectionsOwnControls)
{
    EXPECT_EQ (panel->envDepthKnobs[0].mainKnob.getParameterId(), "synth_filter1_modenv");
    EXPECT_EQ (panel->envDepthKnobs[1].mainKnob.getParameterId(), "synth_filter2_modenv");
    EXPECT_EQ (panel->cutoffLinkKnob.mainKnob.getParameterId(), "synth_filter_cflink");
    EXPECT_EQ (panel->poleBoxes[1].getParameterId(), "synth_filter2_pole");
    EXPECT_EQ (panel->poleAttachments.size(), 2u);

    setParameter ("synth_filter2_pole", 0);
    // Three numberings meet here: parameter value 0 is item id 1 and is shown as the text 2.
    EXPECT_EQ (panel->poleBoxes[1].getSelectedId(), 1);
    EXPECT_EQ (panel->poleBoxes[1].getText(), "2");
    // Goes the other way, and synchronously, so id 2 has arrived as parameter value 1 without
    // pumping messages.
    panel->poleBoxes[0].setSelectedId (2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("synth_filter1_pole"), 1.0f);

    EXPECT_TRUE (panel->cutoffLinkKnob.mainKnob.snapEnabled);
    // Small drags around the centre catch at exactly zero, which makes an unlinked cutoff easy to
    // hit; 0.015 lies inside that catch zone.
    EXPECT_DOUBLE_EQ (panel->cutoffLinkKnob.mainKnob.snapValue (0.015, juce::Slider::absoluteDrag), 0.0);
    EXPECT_EQ (panel->envDepthKnobs[0].arrangement, 1);
    EXPECT_EQ (panel->envDepthKnobs[1].arrangement, 2);
    EXPECT_EQ (panel->cutoffLinkKnob.arrangement, 3);
}

TEST_F (FilterPanel, ThemePassRecoloursPoleBoxesByUnit)
{
    struct Case
    {
        int theme;
        juce::uint8 alpha;
    };
    // The outline alpha varies with the theme: 0 and 14 share one value, 3 and 11 another, and 8
    // has its own. It replaces the alpha of palette colour 25 and leaves the colour itself alone.
    for (const auto& c : { Case { 0, 0x42 }, Case { 3, 0x36 }, Case { 8, 0x4c }, Case { 11, 0x36 }, Case { 14, 0x42 } })
    {
        panel->themeIndex = c.theme;
        panel->applyColourTheme();
        EXPECT_EQ (panel->poleBoxes[0].findColour (juce::ComboBox::textColourId), panel->themeColour (24));
        EXPECT_EQ (panel->poleBoxes[1].findColour (juce::ComboBox::outlineColourId), panel->themeColour (25).withAlpha (c.alpha)) << c.theme;
        // The theme index has to be handed down to the children, which look up their own colours
        // with it.
        EXPECT_EQ (panel->typeSelectors[1].themeIndex, c.theme);
        EXPECT_EQ (panel->dividerColour, panel->themeColour (6));
    }
}

TEST (SectionTitleImage, RenderedAtTheDisplayScale)
{
    GuiColourPalette palette;
    // Sizes are given in logical units and multiplied by the scale: 100 x 50 at 2 becomes 200 x
    // 100 pixels, and the 10 unit header becomes 20 rows. The samples at y = 2 and y = 22 lie on
    // either side of that edge.
    auto image = SectionTitleImage::render (100, 50, 10, 2.0f, palette, 0, "FILTER");
    EXPECT_EQ (image.getWidth(), 200);
    EXPECT_EQ (image.getHeight(), 100);
    EXPECT_EQ (image.getPixelAt (100, 60), palette.getColour (2, 0));
    EXPECT_EQ (image.getPixelAt (2, 2), palette.getColour (4, 0)) << "the header strip is 20 px at scale 2";
    EXPECT_EQ (image.getPixelAt (2, 22), palette.getColour (2, 0));

    // An empty area still yields a 1 x 1 image, so callers always get a valid one to draw.
    auto empty = SectionTitleImage::render (0, 0, 10, 1.0f, palette, 0, "FILTER");
    EXPECT_EQ (empty.getWidth(), 1);
    EXPECT_EQ (empty.getHeight(), 1);

    juce::DrawableImage child;
    SectionTitleImage::show (child, image, 2.0f);
    // The child is shrunk by 1 / scale, so the 200 pixel image covers 100 logical units again and
    // maps one to one onto a display of scale 2.
    EXPECT_EQ (child.getTransform(), juce::AffineTransform::scale (0.5f));
}
} // namespace
