/*
 * Checks the settings page in two set-ups: alone, attached to a bare processor's parameters, and
 * inside an editor, where clicks also reach the processor's fields and the settings file. The
 * tests flip a control or set a parameter as a host would, then read the other side back. No test
 * waits for a timer to fire: it asks whether the timer runs and at what interval, and calls the
 * callback by hand. Layout and theme tests set a size or a theme index and compare the results.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/editor/Torvin_SettingPanel.h"
#include "gui/presets/VxMessageWindow.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/MessagePump.h"

namespace
{
using R = juce::Rectangle<int>;

// The page on its own, as the bottom panel builds it.
struct SettingPage : public ::testing::Test
{
    // Declaration order matters: author is built before the page that takes it, and the page,
    // declared last, is destroyed while the processor whose parameters it is attached to still
    // exists.
    TorvinAudioProcessor processor;
    juce::Value author;
    Torvin_SettingPanel page { author };

    void SetUp() override { page.attachParameters (processor.parameters); }

    // Takes the value in the parameter's own units and normalises it, since setValueNotifyingHost
    // expects 0 to 1; a tune range of 3 is passed as 3.0f. The id has to exist, because the
    // pointer is used unchecked.
    void setFromHost (const juce::String& id, float v)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }
};

// The page inside an editor, reaching the settings file through it.
struct SettingPageInEditor : public torvin_test::EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The page is in the window only while the SETTINGS page is chosen.
        auto* selector = processor->parameters.getParameter ("bottomwndw_sel");
        // Tries the values 0 to 3 and stops at the first that gives the page an editor among its
        // parents. If none does, the assertion below fails and the test body is not run.
        for (int step = 0; step < 4 && page().findParentComponentOfClass<TorvinAudioProcessorEditor>() == nullptr; ++step)
            selector->setValueNotifyingHost (selector->convertTo0to1 ((float) step));
        ASSERT_NE (page().findParentComponentOfClass<TorvinAudioProcessorEditor>(), nullptr);
    }

    Torvin_SettingPanel& page() { return *editor->getMainPanel()->bottomPanel.settingsPanel; }
    juce::File settingsFile() { return PluginSettingState::getSettingsOptions().getDefaultFile(); }
    // Opens a new PropertiesFile on each call, which reads the file from disk, so a value changed
    // only in memory and not yet saved does not show up here.
    std::unique_ptr<juce::PropertiesFile> stored()
    {
        return std::make_unique<juce::PropertiesFile> (PluginSettingState::getSettingsOptions());
    }
};
} // namespace

TEST_F (SettingPage, LayoutOfAThousandByTwoHundred)
{
    page.setSize (1000, 200);

    struct Case { juce::Component* c; R bounds; };
    const Case cases[] = {
        { &page.modSourceCaption, R (25, 18, 140, 17) },
        { &page.modSource1Switch, R (25, 45, 140, 18) },
        { &page.modSource2Switch, R (25, 75, 140, 18) },
        { &page.modPanelCaption, R (25, 118, 140, 17) },
        { &page.modPanelSwitch, R (25, 144, 140, 20) },
        { &page.monoPolyCaption, R (191, 17, 133, 19) },
        { &page.monoPolyButtons[0], R (191, 70, 64, 34) },
        { &page.monoPolyButtons[1], R (191, 115, 64, 34) },
        { &page.monoPolyButtons[2], R (260, 70, 64, 34) },
        { &page.monoPolyButtons[3], R (260, 115, 64, 34) },
        { &page.monoModeCaption, R (349, 17, 97, 19) },
        { &page.monoModeSwitch, R (349, 65, 97, 22) },
        { &page.tuneRangeCaption, R (471, 17, 126, 19) },
        { &page.oscCaptions[0], R (474, 50, 37, 19) },
        { &page.oscCaptions[1], R (515, 50, 37, 19) },
        { &page.oscCaptions[2], R (556, 50, 37, 19) },
        { &page.tuneRangeButtons[0], R (475, 80, 35, 76) },
        { &page.tuneRangeButtons[2], R (557, 80, 35, 76) },
        { &page.authorCaption, R (823, 17, 140, 19) },
        { &page.authorEditor, R (823, 65, 140, 22) },
        { &page.valueDisplayCaption, R (701, 17, 97, 19) },
        { &page.popupButton, R (710, 65, 79, 22) },
        { &page.topBarButton, R (710, 106, 79, 22) },
        { &page.midiOutCaption, R (609, 17, 80, 19) },
        { &page.midiOutButton, R (611, 69, 75, 22) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.bounds) << c.c->getName() << " / " << c.c->getTitle() << " at case " << (&c - cases);

    EXPECT_EQ (page.getOutlinePath().getBounds(), juce::Rectangle<float> (11.0f, 8.0f, 978.0f, 184.0f));
}

TEST_F (SettingPage, MarginsStayWithinTheirLimits)
{
    struct Case { int w, h; float outlineY; };
    // m = 0.008 W limited to 1..10; the outline starts at y = m.
    const Case cases[] = { { 100, 60, 1.0f }, { 124, 60, 1.0f }, { 1000, 200, 8.0f }, { 1250, 200, 10.0f }, { 3000, 200, 10.0f } };
    for (const auto& c : cases)
    {
        page.setSize (c.w, c.h);
        EXPECT_EQ (page.getOutlinePath().getBounds().getY(), c.outlineY) << c.w;
    }

    // A page too low for 5 % of its height still keeps a margin of 2 inside
    // A (m = 3 here), and the caption cell is reduced by 1.
    page.setSize (400, 30);
    EXPECT_EQ (page.modSourceCaption.getY(), 3 + 2 + 1);

    page.setSize (0, 0);
    for (auto* c : page.getChildren())
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_GE (c->getHeight(), 0);
    }
}

TEST_F (SettingPage, FreshStateShowsPolyAndTheSmallestTuneRange)
{
    for (auto& b : page.monoPolyButtons)
        EXPECT_TRUE (b.switchButton.getToggleState());
    const char* captions[] = { "Velocity", "KeyTrk", "Alternate", "Random" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (page.monoPolyButtons[i].caption.getText(), captions[i]);
    // The button index equals the parameter value: index 0 is "+/- 12" and index 3 is "+/- 48".
    for (auto& b : page.tuneRangeButtons)
    {
        EXPECT_TRUE (b.buttons[0].getToggleState());
        EXPECT_EQ (b.buttons[0].getButtonText(), "+/- 12");
    }
}

TEST_F (SettingPage, SwitchesWriteTheirParametersAndFollowTheHost)
{
    struct Case { juce::Button* button; const char* id; };
    const Case cases[] = {
        { &page.modSource1Switch, "settings_modsrc1" }, { &page.modSource2Switch, "settings_modsrc2" },
        { &page.monoModeSwitch, "settings_monomode" }, { &page.midiOutButton, "midioutonoff" },
        { &page.monoPolyButtons[2].switchButton, "settings_modsrcmpstate6" },
    };
    // Each control is flipped from whatever state it starts in and then set back from the host.
    // One that starts off is clicked on, the parameter must read 1, and the host's 0 must turn it
    // off again. No messages are pumped, so both directions have to take effect within the call.
    for (const auto& c : cases)
    {
        auto* raw = processor.parameters.getRawParameterValue (c.id);
        const bool was = c.button->getToggleState();
        c.button->setToggleState (! was, juce::sendNotification);
        EXPECT_EQ (raw->load(), was ? 0.0f : 1.0f) << c.id;
        setFromHost (c.id, was ? 1.0f : 0.0f);
        EXPECT_EQ (c.button->getToggleState(), was) << c.id;
    }
}

TEST_F (SettingPage, TuneRangeClickWritesAndHostChangeRelightsOnTheTimer)
{
    auto& osc2 = page.tuneRangeButtons[1];
    // A host change does not light the new button at once; it only starts relightTimer. The test
    // runs the callback itself, and only then does index 3 light up.
    setFromHost ("synth_osc2_tunerng", 3.0f);
    EXPECT_FALSE (osc2.buttons[3].getToggleState());
    EXPECT_TRUE (osc2.isTimerRunning (OscTuneRngButton::relightTimer));
    osc2.timerCallback (OscTuneRngButton::relightTimer);
    EXPECT_TRUE (osc2.buttons[3].getToggleState());

    osc2.buttons[1].setToggleState (true, juce::sendNotification);
    EXPECT_EQ (processor.parameters.getRawParameterValue ("synth_osc2_tunerng")->load(), 1.0f);
    EXPECT_FALSE (osc2.buttons[3].getToggleState());
    EXPECT_EQ (osc2.buttons[1].getParameterId(), "synth_osc2_tunerng");

    // A control attached to a parameter holding 3 starts on "+/- 48".
    OscTuneRngButton fresh;
    // The parameter still holds 1 from the click above, so index 1 lights on attaching, with no
    // timer run. The second attach must replace the first: the same control then shows the 3 of
    // the other parameter.
    fresh.attachToParameter (processor.parameters, "synth_osc2_tunerng");
    EXPECT_TRUE (fresh.buttons[1].getToggleState());
    setFromHost ("synth_osc3_tunerng", 3.0f);
    fresh.attachToParameter (processor.parameters, "synth_osc3_tunerng");
    EXPECT_TRUE (fresh.buttons[3].getToggleState());
}

TEST_F (SettingPage, TuneRangeButtonsStackInTheMiddle)
{
    struct Case { int h; R first, last; };
    // At a height of 100 the first button starts at 6 and the last ends at 72 + 22 = 94, leaving 6
    // at both ends. At 4 and at 0 nothing is left between the insets of 2, and the heights become
    // 0 instead of negative.
    const Case cases[] = { { 100, R (2, 6, 36, 22), R (2, 72, 36, 22) }, { 4, R (2, 2, 36, 0), R (2, 2, 36, 0) },
                           { 0, R (2, 2, 36, 0), R (2, 2, 36, 0) } };
    OscTuneRngButton b;
    for (const auto& c : cases)
    {
        b.setSize (40, c.h);
        EXPECT_EQ (b.buttons[0].getBounds(), c.first) << c.h;
        EXPECT_EQ (b.buttons[3].getBounds(), c.last) << c.h;
    }
}

TEST_F (SettingPage, MonoPolyAttachedTwiceFollowsOnlyTheSecondParameter)
{
    MonoPolyButton b;
    EXPECT_EQ (b.caption.getText(), "----");
    b.attachToParameter (processor.parameters, "settings_modsrcmpstate4", "Velocity");
    b.attachToParameter (processor.parameters, "settings_modsrcmpstate5", "KeyTrk");
    EXPECT_EQ (b.caption.getText(), "KeyTrk");

    // The first parameter goes to 0 and the switch must stay lit, because the second still holds
    // its starting value. If the first attachment survived, the switch would go out here.
    setFromHost ("settings_modsrcmpstate4", 0.0f);
    EXPECT_TRUE (b.switchButton.getToggleState());
    setFromHost ("settings_modsrcmpstate5", 0.0f);
    EXPECT_FALSE (b.switchButton.getToggleState());

    b.setSize (100, 41);
    EXPECT_EQ (b.caption.getBounds(), R (1, 1, 98, 17));
    EXPECT_EQ (b.switchButton.getBounds(), R (1, 21, 98, 19));
}

TEST_F (SettingPage, ThemeFourColoursTheCaptionsButTheOscillatorOnes)
{
    page.themeIndex = 4;
    page.applyColourTheme();
    const auto darkAccent = page.palette->getColour (24, 4).darker (0.5f);
    EXPECT_EQ (page.modSourceCaption.findColour (juce::Label::textColourId), darkAccent);
    EXPECT_EQ (page.authorCaption.findColour (juce::Label::textColourId), darkAccent);
    for (auto& c : page.oscCaptions)
        EXPECT_EQ (c.findColour (juce::Label::textColourId), juce::Colour (0xff707070));
    EXPECT_EQ (page.monoPolyButtons[0].caption.findColour (juce::Label::textColourId), darkAccent);
    EXPECT_EQ (page.tuneRangeButtons[0].buttons[0].findColour (juce::TextButton::textColourOffId), darkAccent);

    // Going from 4 back to 3 matters: the captions must be given the grey again, not just left
    // alone when the theme is not 4.
    page.themeIndex = 3;
    page.applyColourTheme();
    EXPECT_EQ (page.modSourceCaption.findColour (juce::Label::textColourId), juce::Colour (0xff707070));
    EXPECT_EQ (page.tuneRangeButtons[0].buttons[0].findColour (juce::TextButton::textColourOffId),
               page.palette->getColour (3, 3).brighter (0.4f));
}

TEST_F (SettingPage, ModPanelPositionOnlyOneIsTheFloatWindow)
{
    // Starting with 1 lights the switch, so the 0 after it has to turn it off rather than find it
    // off. The values 2 and -1 count as not floating.
    for (auto [position, on] : { std::pair<int, bool> { 1, true }, { 0, false }, { 2, false }, { -1, false } })
    {
        page.setModPanelPosition (position);
        EXPECT_EQ (page.modPanelSwitch.getToggleState(), on) << position;
    }
}

TEST_F (SettingPage, OutsideAnEditorClicksOnlyToggle)
{
    // This page has no editor among its parents, so a click has nothing to report to: the buttons
    // toggle, while the processor's fields keep their starting values of false and 0.
    page.popupButton.setToggleState (true, juce::sendNotification);
    page.topBarButton.setToggleState (true, juce::sendNotification);
    page.modPanelSwitch.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (page.popupButton.getToggleState());
    EXPECT_FALSE (processor.popupValueDisplay);
    EXPECT_FALSE (processor.topBarValueDisplay);
    EXPECT_EQ (processor.modPanelPosition, 0);
}

TEST_F (SettingPageInEditor, PopupAndTopBarStoreSaveAndStartTheEditorTimers)
{
    // Both timers are stopped first, since getTimerInterval() returns 0 for a timer that is not
    // running; the 100 found after a click then proves that the click started it.
    editor->stopTimer (TorvinAudioProcessorEditor::valuePopupTimer);
    editor->stopTimer (TorvinAudioProcessorEditor::valueDisplayTimer);

    page().popupButton.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (processor->popupValueDisplay);
    EXPECT_EQ (stored()->getIntValue ("popupvaldisp"), 1);
    EXPECT_EQ (editor->getTimerInterval (TorvinAudioProcessorEditor::valuePopupTimer), 100);

    page().topBarButton.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (processor->topBarValueDisplay);
    EXPECT_EQ (stored()->getIntValue ("topbarvaldisp"), 1);
    EXPECT_EQ (editor->getTimerInterval (TorvinAudioProcessorEditor::valueDisplayTimer), 100);

    // The editor's timers bring the page back in line with the settings.
    page().setTopBarValueDisplay (false);
    // The button was put out of step on purpose just before; the processor's flag is still true,
    // so the callback must light it again.
    editor->timerCallback (TorvinAudioProcessorEditor::valueDisplayTimer);
    EXPECT_TRUE (page().topBarButton.getToggleState());
}

TEST_F (SettingPageInEditor, FloatWindowHidesAShownBottomRightPanel)
{
    auto* main = editor->getMainPanel();
    auto& floatSwitch = page().modPanelSwitch;

    // Float Window while the bottom-right panel is hidden: only stored.
    floatSwitch.setToggleState (true, juce::sendNotification);
    EXPECT_EQ (stored()->getIntValue ("modpanelpos"), 1);
    EXPECT_FALSE (main->isBottomModPanelShown());

    // Bottom Right: stored, nothing opened or closed.
    main->showBottomModPanel (0);
    floatSwitch.setToggleState (false, juce::sendNotification);
    EXPECT_EQ (processor->modPanelPosition, 0);
    // A default of -1 separates a stored 0 from a missing key, which would otherwise read as 0
    // too.
    EXPECT_EQ (stored()->getIntValue ("modpanelpos", -1), 0);
    EXPECT_TRUE (main->isBottomModPanelShown());

    // Float Window while it is shown hides it at once.
    floatSwitch.setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (main->isBottomModPanelShown());
    EXPECT_EQ (processor->modPanelPosition, 1);
    EXPECT_EQ (stored()->getIntValue ("modpanelpos"), 1);
}

TEST_F (SettingPageInEditor, AuthorNameIsSavedOnceAfterThePause)
{
    auto& field = page().authorEditor;
    for (auto* text : { "A", "An", "Ana", "Ana ", "Ana B" })
    {
        // Stopping the timer before each text makes the next check meaningful: if it runs again,
        // this change restarted it.
        page().stopTimer (Torvin_SettingPanel::authorSaveTimer);
        field.setText (text, true);
        // The field reports the change by a posted message; the check after
        // each message catches the pause's timer before it can have fired.
        ASSERT_TRUE (torvin_test::pumpUntil ([&] { return page().isTimerRunning (Torvin_SettingPanel::authorSaveTimer); }, 20000)) << text;
        EXPECT_EQ (page().getTimerInterval (Torvin_SettingPanel::authorSaveTimer), Torvin_SettingPanel::authorSaveDelayMs);
    }
    EXPECT_EQ (processor->defaultPresetAuthor.toString(), "Ana B");
    // The processor's value already has the full name while the file does not: writing waits for
    // the timer, so typing does not save on every keystroke.
    EXPECT_NE (stored()->getValue ("defpresetauthor"), "Ana B");

    // Run by hand in place of the pause. The callback has to stop its own timer, or the name would
    // be written again after every further interval.
    page().timerCallback (Torvin_SettingPanel::authorSaveTimer);
    EXPECT_FALSE (page().isTimerRunning (Torvin_SettingPanel::authorSaveTimer));
    EXPECT_EQ (stored()->getValue ("defpresetauthor"), "Ana B");
}

TEST_F (SettingPageInEditor, AFailedSettingsWriteIsReported)
{
    ASSERT_EQ (editor->getMessageWindow(), nullptr);
    // A folder in the settings file's place cannot be replaced.
    settingsFile().deleteFile();
    ASSERT_TRUE (settingsFile().createDirectory());

    page().popupButton.setToggleState (true, juce::sendNotification);
    // The folder is removed before the assertions, since a failing ASSERT leaves the function at
    // once and would leave the folder in place for later tests.
    settingsFile().deleteRecursively();

    ASSERT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_TRUE (editor->getMessageWindow()->isVisible());
}

TEST_F (SettingPageInEditor, SourceSwitchesRelabelTheModulationStrip)
{
    auto& strip = editor->getMainPanel()->modSrcPanel;
    // Stopped first, so that a running timer below is the result of the parameter change.
    strip.stopTimer (Torvin_ModSrcPanel::relabelTimer);
    auto* p = processor->parameters.getParameter ("settings_modsrc1");
    p->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (strip.isTimerRunning (Torvin_ModSrcPanel::relabelTimer));
    EXPECT_EQ (strip.getTimerInterval (Torvin_ModSrcPanel::relabelTimer), 100);
}
