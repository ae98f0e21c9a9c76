/*
 * Exercises a Torvin_AmpPanel attached to a real TorvinAudioProcessor with no editor around it.
 * The fixture binds the panel to the processor's parameters before each test body, so a parameter
 * write travels through the panel to its pages and selector buttons. Tests push values in as a
 * host would, in plain units, and read them back from the same parameter tree. No message loop
 * runs here, so the deferred relighting of the buttons is driven by calling the timer callback
 * directly.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/Torvin_AmpPanel.h"

namespace
{
using R = juce::Rectangle<int>;

struct AmpPanel : public ::testing::Test
{
    // Declared before the panel, whose initialiser already needs uiStateTree; reverse destruction
    // then removes the panel while the parameters it is attached to still exist.
    TorvinAudioProcessor processor;
    Torvin_AmpPanel panel { processor.uiStateTree };

    void SetUp() override { panel.attachParameters (processor.parameters); }

    float value (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    // Takes the plain value and converts it, because setValueNotifyingHost expects 0 to 1. The id
    // must name an existing parameter.
    void setFromHost (const char* id, float v)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    // A page counts as shown only when it is both visible and enabled, so false means that at
    // least one of the two is off.
    std::array<bool, 3> pagesShown()
    {
        auto& pages = panel.pages;
        return { pages.masterPage.isVisible() && pages.masterPage.isEnabled(),
                 pages.mathPage.isVisible() && pages.mathPage.isEnabled(),
                 pages.macroPage.isVisible() && pages.macroPage.isEnabled() };
    }
};
} // namespace

TEST_F (AmpPanel, HeaderOfTwentySixPlacesMenuAndSelector)
{
    // Set before setSize, since the resize is what lays out the children with this height.
    panel.headerHeight = 26;
    panel.setSize (200, 100);
    EXPECT_EQ (panel.menuButton.getBounds(), R (7, 4, 20, 17));
    EXPECT_EQ (panel.selector.getBounds(), R (2, 2, 196, 22));
    EXPECT_EQ (panel.pages.getBounds(), R (2, 27, 196, 72));
    EXPECT_EQ (panel.pages.masterPage.getBounds(), R (1, 1, 194, 70));

    // 20 % free on each side, three cells of 33 %, 85 % of the height less 4.
    panel.selector.setSize (200, 26);
    // The middle 60 % of 200 is 120 pixels, so a cell is 39.6 wide and 39 whole pixels remain;
    // buttons 0 and 2 lie two of those apart, 119 - 41 = 78.
    EXPECT_EQ (panel.selector.buttons[0].getBounds(), R (41, 2, 39, 19));
    EXPECT_EQ (panel.selector.buttons[2].getBounds(), R (119, 2, 39, 19));
}

TEST_F (AmpPanel, NoSizeNoNegativeBounds)
{
    panel.setSize (0, 0);
    // The casts give the list a single element type; three different pointer types would not
    // deduce one.
    for (auto* c : { static_cast<juce::Component*> (&panel.pages), static_cast<juce::Component*> (&panel.selector),
                     static_cast<juce::Component*> (&panel.menuButton) })
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_GE (c->getHeight(), 0);
    }
}

TEST_F (AmpPanel, ShowPageShowsAndEnablesOnePage)
{
    struct Case { int page; std::array<bool, 3> shown; };
    // An index outside 0 to 2 is not clamped but hides every page. The -1 case follows page 2, so
    // it also shows that the previous page is taken away.
    const Case cases[] = {
        { 0, { true, false, false } }, { 1, { false, true, false } }, { 2, { false, false, true } },
        { -1, { false, false, false } }, { 3, { false, false, false } },
    };
    for (const auto& c : cases)
    {
        panel.showPage (c.page);
        EXPECT_EQ (pagesShown(), c.shown) << c.page;
    }
}

TEST_F (AmpPanel, HostChoiceShowsThePageAtOnceAndLightsItsButtonOnTheTimer)
{
    EXPECT_EQ (pagesShown(), (std::array<bool, 3> { true, false, false }));
    EXPECT_TRUE (panel.selector.buttons[0].getToggleState());

    setFromHost ("synth_master_mastermathmacro", 2.0f);
    EXPECT_EQ (pagesShown(), (std::array<bool, 3> { false, false, true }));
    EXPECT_FALSE (panel.selector.buttons[2].getToggleState());
    EXPECT_TRUE (panel.selector.isTimerRunning (MasterMathMacroButton::relightTimer));
    // Stands in for the tick, which has to move the light from button 0 to button 2 and stop its
    // own timer.
    panel.selector.timerCallback (MasterMathMacroButton::relightTimer);
    EXPECT_TRUE (panel.selector.buttons[2].getToggleState());
    EXPECT_FALSE (panel.selector.buttons[0].getToggleState());
    EXPECT_FALSE (panel.selector.isTimerRunning (MasterMathMacroButton::relightTimer)) << "one tick per change, none while idle";
}

TEST_F (AmpPanel, ClickingAButtonWritesTheChoiceOnceAndTheLitButtonWritesNothing)
{
    int writes = 0;
    // Counts value changes only; gesture begin and end are ignored, so they cannot inflate the
    // number of writes.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int& n;
        explicit Counter (int& count) : n (count) {}
        void parameterValueChanged (int, float) override { ++n; }
        void parameterGestureChanged (int, bool) override {}
    } counter (writes);
    auto* p = processor.parameters.getParameter ("synth_master_mastermathmacro");
    p->addListener (&counter);

    panel.selector.buttons[1].setToggleState (true, juce::sendNotification);
    EXPECT_EQ (value ("synth_master_mastermathmacro"), 1.0f);
    EXPECT_EQ (writes, 1);
    EXPECT_EQ (pagesShown(), (std::array<bool, 3> { false, true, false }));
    EXPECT_FALSE (panel.selector.buttons[0].getToggleState());

    // Button 1 is already lit. A repeated write of the same value would still notify the listener,
    // so an unchanged count proves that none was sent.
    panel.selector.buttonClicked (&panel.selector.buttons[1]);
    EXPECT_EQ (writes, 1);
    // The counter is a local while the parameter lives on in the fixture, which would otherwise
    // keep a dangling listener.
    p->removeListener (&counter);
}

TEST_F (AmpPanel, InitializeResetsMasterTuningAndVoicesButNotLimitOrBoost)
{
    // The first five values differ from what the reset gives, so each must visibly change; the
    // last three must still read 1 afterwards.
    for (auto [id, v] : { std::pair<const char*, float> { "synth_mastervol", 0.9f }, { "synth_transp", 5.0f }, { "synth_fine", -30.0f },
                          { "synth_voicemode", 2.0f }, { "synth_voicenumb", 1.0f }, { "synth_masterlim", 1.0f },
                          { "synth_masterboost", 1.0f }, { "synth_master_mastermathmacro", 1.0f } })
        setFromHost (id, v);

    panel.initialiseParameters();

    EXPECT_FLOAT_EQ (value ("synth_mastervol"), 0.5f);
    EXPECT_EQ (value ("synth_transp"), 0.0f);
    EXPECT_EQ (value ("synth_fine"), 0.0f);
    EXPECT_EQ (value ("synth_voicemode"), 0.0f);
    EXPECT_EQ (value ("synth_voicenumb"), 6.0f);
    EXPECT_EQ (value ("synth_masterlim"), 1.0f);
    EXPECT_EQ (value ("synth_masterboost"), 1.0f);
    EXPECT_EQ (value ("synth_master_mastermathmacro"), 1.0f);
    // The voice parameter holds an index that starts at two voices, so 6 reads as 8.
    EXPECT_EQ (panel.pages.masterPage.voicePanel.voiceBox.getText(), "8");
}

TEST_F (AmpPanel, SelectorTextColoursFollowTheTheme)
{
    struct Case { int theme; juce::uint32 off; };
    const Case cases[] = { { 0, 0xff121212 }, { 9, 0xff6a6a6a }, { 10, 0xff6a6a6a } };
    for (const auto& c : cases)
    {
        panel.themeIndex = c.theme;
        panel.applyColourTheme();
        EXPECT_EQ (panel.selector.buttons[0].findColour (juce::TextButton::textColourOffId).getARGB(), c.off) << c.theme;
    }

    // Themes 7 and 12 derive the text colour from the palette, so the expectation is computed from
    // the same palette entry instead of a fixed number.
    panel.themeIndex = 7;
    panel.applyColourTheme();
    EXPECT_EQ (panel.selector.buttons[0].findColour (juce::TextButton::textColourOnId),
               panel.palette->getColour (24, 7).brighter (0.7f));
    panel.themeIndex = 12;
    panel.applyColourTheme();
    EXPECT_EQ (panel.selector.buttons[0].findColour (juce::TextButton::textColourOffId),
               panel.palette->getColour (4, 12).darker (0.99f));
}
