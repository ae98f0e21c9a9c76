// The editor in a real top-level window, opened as a host opens it, driven
// by mouse events sent through the window's peer (the same road the window
// system's events take): choice buttons, a knob drag, a section's
// "Initialize" menu, page switching, the header's value readout, and a
// clean close.

#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/MessagePump.h"
#include "support/EditorClickPoints.h"

namespace
{
using torvin_test::deliverPending;
using torvin_test::pumpUntil;

struct EditorOnDesktop : public ::testing::Test
{
    std::unique_ptr<TorvinAudioProcessor> processor;
    juce::AudioProcessorEditor* editor = nullptr;
    juce::int64 clock = 0;

    void SetUp() override
    {
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
        processor = std::make_unique<TorvinAudioProcessor>();
        editor = processor->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
        clock = juce::Time::currentTimeMillis();
        ASSERT_TRUE (pumpUntil ([this] { return editor->isShowing(); }, 10000));
        deliverPending();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        closeWindow();
        processor.reset();
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
    }

    // As a host closes it: the editor is deleted with its window.
    void closeWindow()
    {
        if (editor == nullptr)
            return;
        delete editor;
        editor = nullptr;
        deliverPending();
    }

    Torvin_MainPanel& main() { return *dynamic_cast<TorvinAudioProcessorEditor&> (*editor).getMainPanel(); }

    float value (const char* id) { return processor->parameters.getRawParameterValue (id)->load(); }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    void send (juce::Point<float> where, juce::ModifierKeys mods)
    {
        clock += 40;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, mods,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, clock);
    }

    void click (juce::Component& c, bool thenRunMessages = true)
    {
        const auto where = centreOf (c);
        send (where, {});
        send (where, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (where, {});
        if (thenRunMessages)
            deliverPending();
    }

    void drag (juce::Component& c, juce::Point<float> by, int steps = 10)
    {
        const auto from = centreOf (c);
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        send (from, {});
        send (from, left);
        for (int i = 1; i <= steps; ++i)
            send (from + by * ((float) i / (float) steps), left);
        send (from + by, {});
        deliverPending();
    }

    // The pointer resting over `c`, as a mouse moved there without a button.
    void hover (juce::Component& c) { send (centreOf (c), {}); }

    // What a click at the component's centre reaches in the window.
    juce::Component* hitAt (juce::Component& c)
    {
        const auto p = centreOf (c).roundToInt();
        return editor->getComponentAt (p);
    }
};
} // namespace

// The points a host's window is clicked at lie on the controls they name.
TEST_F (EditorOnDesktop, HostedWindowClickPointsLieOnTheirControls)
{
    namespace points = torvin_test::editor_points;
    auto at = [this] (points::Point p)
    {
        return editor->getComponentAt (juce::roundToInt ((float) p.x * (float) editor->getWidth() / (float) points::designWidth),
                                       juce::roundToInt ((float) p.y * (float) editor->getHeight() / (float) points::designHeight));
    };
    auto on = [] (juce::Component* hit, juce::Component& c) { return hit != nullptr && (hit == &c || c.isParentOf (hit)); };

    auto& bottom = main().bottomPanel;
    auto& master = bottom.keyboardPage.keyboardPanel.masterPanel;
    ASSERT_TRUE (master.isShowing());
    EXPECT_TRUE (on (at (points::keyboardPage), *bottom.selector.segments[0]));
    EXPECT_TRUE (on (at (points::settingsPage), *bottom.selector.segments[3]));
    EXPECT_TRUE (on (at (points::masterVolume), master.volumeKnob));
    EXPECT_TRUE (on (at (points::masterLimit), master.limitButton));

    click (*bottom.selector.segments[3]);
    auto& page = *bottom.settingsPanel;
    ASSERT_TRUE (pumpUntil ([&] { return page.isShowing(); }));
    EXPECT_TRUE (on (at (points::osc2Range36), page.tuneRangeButtons[1].buttons[2]));
    EXPECT_TRUE (on (at (points::velocityMonoPoly), page.monoPolyButtons[0]));
}

TEST_F (EditorOnDesktop, PageSwitchAndChoiceButtonsOnTheSettingsPage)
{
    auto& bottom = main().bottomPanel;
    ASSERT_EQ (bottom.selector.segments.size(), 4);

    click (*bottom.selector.segments[3]);
    EXPECT_EQ (value ("bottomwndw_sel"), 3.0f);
    auto& page = *bottom.settingsPanel;
    ASSERT_TRUE (pumpUntil ([&] { return page.isShowing(); }));
    page.setTopLeftPosition (0, 0);

    auto& range = page.tuneRangeButtons[1].buttons[2];
    ASSERT_EQ (hitAt (range), &range);
    click (range);
    EXPECT_EQ (value ("synth_osc2_tunerng"), 2.0f);
    EXPECT_TRUE (range.getToggleState());
    EXPECT_FALSE (page.tuneRangeButtons[1].buttons[0].getToggleState());

    auto& monoPoly = page.monoPolyButtons[3].switchButton;
    click (monoPoly);
    EXPECT_EQ (value ("settings_modsrcmpstate7"), 0.0f);
    click (page.monoModeSwitch);
    EXPECT_EQ (value ("settings_monomode"), 1.0f);

    click (*bottom.selector.segments[0]);
    EXPECT_EQ (value ("bottomwndw_sel"), 0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return main().bottomPanel.keyboardPage.isShowing(); }));
    EXPECT_FALSE (page.isShowing());
}

TEST_F (EditorOnDesktop, TopBarReadoutFollowsTheHoveredKnobOnceSwitchedOn)
{
    auto& bottom = main().bottomPanel;
    click (*bottom.selector.segments[3]);
    auto& page = *bottom.settingsPanel;
    ASSERT_TRUE (pumpUntil ([&] { return page.isShowing(); }));
    page.setTopLeftPosition (0, 0);
    ASSERT_EQ (hitAt (page.topBarButton), &page.topBarButton);

    auto& header = main().header;
    auto& display = header.valueDisplay;
    // The editor's start-up has applied the stored setting (off).
    ASSERT_TRUE (pumpUntil ([&] { return ! display.isEnabled(); }));
    auto& mixer = main().upperPanel.mixer;
    mixer.levels[0].mainKnob.setValue (0.25);
    mixer.pans[1].mainKnob.setValue (0.8);

    // Each round switches the readout on from the page while the window is
    // open, then hovers a knob it has not shown yet.
    juce::Slider* knobs[] = { &mixer.levels[0].mainKnob, &mixer.pans[1].mainKnob };
    for (auto* knob : knobs)
    {
        click (page.topBarButton);
        ASSERT_TRUE (page.topBarButton.getToggleState());
        ASSERT_TRUE (pumpUntil ([&] { return display.getParentComponent() == &header; }));
        ASSERT_EQ (hitAt (*knob), knob);
        const auto expected = knob->getTextFromValue (knob->getValue());
        // The pointer is held over the knob: a late enter event of the real
        // pointer, on a slow display, must not take it elsewhere.
        EXPECT_TRUE (pumpUntil ([&] { hover (*knob); return display.getText() == expected; })) << display.getText();
        EXPECT_EQ (display.getName(), knob->getName());

        click (page.topBarButton);
        ASSERT_TRUE (pumpUntil ([&] { return display.getParentComponent() == nullptr; }));
        EXPECT_FALSE (display.isTimerRunning());
    }
}

TEST_F (EditorOnDesktop, DraggingTheMasterKnobAndClickingLimit)
{
    auto& master = main().bottomPanel.keyboardPage.keyboardPanel.masterPanel;
    ASSERT_TRUE (master.isShowing());
    ASSERT_EQ (hitAt (master.volumeKnob), &master.volumeKnob);

    const float before = value ("synth_mastervol");
    drag (master.volumeKnob, { 0.0f, -40.0f });
    EXPECT_GT (value ("synth_mastervol"), before + 0.05f);

    const float up = value ("synth_mastervol");
    drag (master.volumeKnob, { 0.0f, 80.0f });
    EXPECT_LT (value ("synth_mastervol"), up - 0.05f);

    EXPECT_EQ (value ("synth_masterlim"), 0.0f);
    click (master.limitButton);
    EXPECT_EQ (value ("synth_masterlim"), 1.0f);
    EXPECT_TRUE (master.limitButton.getToggleState());
}

TEST_F (EditorOnDesktop, InitializeMenuOfTheAmpSectionAndItsPageButtons)
{
    // The layout gives the amp section no place; put it where the filter
    // slot is so its header can be clicked like any section's.
    auto& upper = main().upperPanel;
    auto& amp = upper.ampSection;
    amp.headerHeight = upper.getHeaderHeight();
    amp.setBounds (upper.filterSection.getBounds());
    amp.toFront (false);
    deliverPending();
    ASSERT_EQ (hitAt (amp.menuButton), &amp.menuButton);

    click (amp.selector.buttons[2]);
    EXPECT_EQ (value ("synth_master_mastermathmacro"), 2.0f);
    EXPECT_TRUE (amp.pages.macroPage.isVisible());
    EXPECT_FALSE (amp.pages.masterPage.isVisible());
    click (amp.selector.buttons[0]);
    EXPECT_TRUE (amp.pages.masterPage.isVisible());

    auto& vol = *processor->parameters.getParameter ("synth_mastervol");
    vol.setValueNotifyingHost (0.9f);
    auto& voices = *processor->parameters.getParameter ("synth_voicenumb");
    voices.setValueNotifyingHost (voices.convertTo0to1 (1.0f));

    // The menu opens within the click. Its item is chosen at once, as
    // assistive technology chooses it: the menu's own mouse tracking closes
    // it as soon as another window (another test's, on a shared display)
    // takes the keyboard focus.
    const int childrenBefore = editor->getNumChildComponents();
    click (amp.menuButton, false);
    ASSERT_GT (editor->getNumChildComponents(), childrenBefore);
    auto* menu = editor->getChildComponent (editor->getNumChildComponents() - 1);
    ASSERT_NE (menu, nullptr);

    juce::AccessibilityHandler* item = nullptr;
    std::function<void (juce::Component&)> findItem = [&] (juce::Component& c)
    {
        if (auto* h = c.getAccessibilityHandler(); h != nullptr && h->getRole() == juce::AccessibilityRole::menuItem)
            item = h;
        for (auto* child : c.getChildren())
            findItem (*child);
    };
    findItem (*menu);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getTitle(), "Initialize");
    EXPECT_TRUE (item->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_TRUE (pumpUntil ([&] { return value ("synth_voicenumb") == 6.0f; }));
    EXPECT_FLOAT_EQ (value ("synth_mastervol"), 0.5f);
}

TEST_F (EditorOnDesktop, ClosesCleanlyWhileTimersAndPopupsArePending)
{
    // Start what the window runs on its own: the settings page's save delay,
    // the choice buttons' relight timers and a value popup. The save delay is
    // long enough that it is still pending however slowly the build runs.
    auto& page = *main().bottomPanel.settingsPanel;
    page.startTimer (Torvin_SettingPanel::authorSaveTimer, 3600 * 1000);
    processor->parameters.getParameter ("synth_osc1_tunerng")->setValueNotifyingHost (1.0f);
    main().setValuePopupEnabled (true);
    deliverPending();

    ASSERT_TRUE (page.isTimerRunning (Torvin_SettingPanel::authorSaveTimer));
    closeWindow();
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
    // What the closed window had posted is delivered without it.
    EXPECT_TRUE (deliverPending());

    // A new window opens on the same processor and shows the current values.
    editor = processor->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    EXPECT_TRUE (pumpUntil ([&] { return main().bottomPanel.settingsPanel->tuneRangeButtons[0].buttons[3].getToggleState(); }, 10000));
}
