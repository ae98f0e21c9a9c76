/*
 * Tests the learn window of a macro button, first alone and then opened by a right-click on a real
 * button in the editor. The window keeps the button mode in two places: a bool passed by
 * reference, which it may touch only while the owner component lives, and a property of the UI
 * state tree. The tests of the window alone pass no editor. The last test follows the mode, the
 * assigned controllers and the learn target through to the processor.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/Torvin_MacroPanel.h"
#include "gui/toolkit/VxMidiLearnWndw2.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/MessagePump.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
const juce::Colour bg (0xff393939), light (0xffdddddd);

// Holds the tree and the owner that the window refers to. The flag is a local of each test,
// declared before the window so that it outlives it.
struct MacroLearnWindow : public ::testing::Test
{
    // The index 1 counts from 0 while the tree property counts from 1, so this window writes
    // macrobutton_mode2. owner is the component whose lifetime guards flag.
    std::unique_ptr<VxMidiLearnWndw2> make (bool& flag, juce::Component* owner)
    {
        auto w = std::make_unique<VxMidiLearnWndw2> (tree, 1, nullptr, owner, flag, "macro4", bg, light, bg,
                                                     light, light, bg, "--");
        w->setSize (156, 180);
        return w;
    }

    juce::ValueTree tree { "uistate" };
    juce::Component flagOwner;
};

TEST_F (MacroLearnWindow, LayoutAndColoursForAnEditor1204Wide)
{
    bool momentary = true;
    auto window = make (momentary, &flagOwner);

    // The mode controls keep a margin of 11 (156 - 22 = 134), the rows below them one of 10 (156 -
    // 20 = 136).
    const std::pair<juce::Component*, juce::Rectangle<int>> cases[] = {
        { &window->modeCaption, { 11, 8, 134, 16 } },      { &window->modeToggle, { 11, 27, 134, 25 } },
        { &window->startButton, { 10, 70, 136, 20 } },     { &window->deleteButton, { 10, 102, 136, 20 } },
        { &window->assignedCaption, { 10, 132, 136, 17 } }, { &window->controllerLabel, { 10, 156, 136, 17 } },
    };
    for (const auto& [component, bounds] : cases)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    EXPECT_EQ (window->modeCaption.getText(), "Button Mode");
    EXPECT_EQ (window->modeToggle.getButtonText(), "ButtonMode");
    EXPECT_EQ (window->modeToggle.getTooltip(), "Selects the button mode");
    EXPECT_EQ (window->modeToggle.getProperties()["choice1"].toString(), "Momentary");
    EXPECT_EQ (window->modeToggle.getProperties()["choice2"].toString(), "Toggle");
    EXPECT_EQ (window->modeToggle.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff1e1e1eu);
    EXPECT_EQ (window->startButton.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff333333u);
    EXPECT_EQ (window->controllerLabel.getText(), "--");
}

TEST_F (MacroLearnWindow, ModeToggleWritesFlagAndTreeAndStaysOpen)
{
    struct Case
    {
        bool initiallyMomentary;
        int clicks;
        bool momentaryAfter;
        int propertyAfter;
    };
    // The toggle shows the opposite of the flag, and the property is 1 when the flag is false. In
    // the second row the first click gives false and 1, and the second gives true and 0 again.
    const Case cases[] = { { true, 1, false, 1 }, { true, 2, true, 0 }, { false, 1, true, 0 }, { false, 2, false, 1 } };
    for (const auto& c : cases)
    {
        bool momentary = c.initiallyMomentary;
        auto window = make (momentary, &flagOwner);
        EXPECT_EQ (window->modeToggle.getToggleState(), ! c.initiallyMomentary);
        EXPECT_FALSE (tree.hasProperty ("macrobutton_mode2")) << "opening writes nothing";
        // triggerClick only posts a message, so the clicks take effect in deliverPending.
        for (int i = 0; i < c.clicks; ++i)
            window->modeToggle.triggerClick();
        torvin_test::deliverPending();
        EXPECT_EQ (momentary, c.momentaryAfter) << c.initiallyMomentary << " " << c.clicks;
        EXPECT_EQ ((int) tree.getProperty ("macrobutton_mode2"), c.propertyAfter);
        EXPECT_FALSE (tree.hasProperty ("macrobutton_mode1"));
        // The rows share one tree. If it were not emptied, the check that opening writes nothing
        // would fail in the next row.
        tree.removeAllProperties (nullptr);
    }
}

TEST_F (MacroLearnWindow, FlagOfADeletedButtonIsLeftAlone)
{
    bool momentary = true;
    auto owner = std::make_unique<juce::Component>();
    auto window = make (momentary, owner.get());
    // The bool itself still exists, but its owner is gone: the window must leave the bool alone
    // and still write the tree.
    owner.reset();
    window->modeToggle.triggerClick();
    torvin_test::deliverPending();
    EXPECT_TRUE (momentary);
    EXPECT_EQ ((int) tree.getProperty ("macrobutton_mode2"), 1);
}

TEST_F (MacroLearnWindow, LearnButtonsWithoutAnEditorOnlyClose)
{
    bool momentary = true;
    auto window = make (momentary, &flagOwner);
    // The handler is called directly and has no editor to act on. The second call also needs the
    // window to be alive after the first.
    window->buttonClicked (&window->startButton);
    window->buttonClicked (&window->deleteButton);
    EXPECT_TRUE (momentary);
}

// Searches depth first and returns the first match, or null. A child is tested before its own
// children; root itself is not tested.
template <typename T>
T* findDescendant (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<T*> (child))
            return found;
        if (auto* found = findDescendant<T> (*child))
            return found;
    }
    return nullptr;
}

struct MacroButtonLearning : public torvin_test::EditorFixture
{
    // On the desktop, as in a host: a modal call-out box over an editor that
    // is not showing is cancelled by the next visibility notice.
    void SetUp() override
    {
        // The base class provides the editor, so its setup has to run first.
        EditorFixture::SetUp();
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        // A native window may take a while to appear, so messages are pumped until the editor is
        // really showing.
        ASSERT_TRUE (torvin_test::pumpUntil ([this] { return editor->isShowing(); }, 10000));
        torvin_test::deliverPending();
    }

    // Returns the learn window from the first call-out box that holds one, or null if there is
    // none.
    VxMidiLearnWndw2* openWindow() const
    {
        for (auto* box : editorChildren<juce::CallOutBox>())
            if (auto* w = findDescendant<VxMidiLearnWndw2> (*box))
                return w;
        return nullptr;
    }
};

TEST_F (MacroButtonLearning, RightClickOpensTheMacroWindowThatSwitchesTheButton)
{
    auto* macros = findDescendant<Torvin_MacroPanel> (*editor);
    ASSERT_NE (macros, nullptr);
    auto& button = macros->buttonUnit4.button;
    ASSERT_EQ (button.parameterId, "macro4");
    // With two controllers on one macro the window shows the lower one, 20, and deleting that must
    // leave 21.
    processor->setMidiCcEntry (20, "macro4");
    processor->setMidiCcEntry (21, "macro4");

    button.mouseDown (pressOn (button, rightButton()));
    // currentModifiers is global to JUCE, so the right button is cleared before it can affect
    // later clicks.
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_FALSE (button.getToggleState());
    auto* window = openWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 156);
    EXPECT_EQ (window->getHeight(), 180);
    EXPECT_EQ (window->getParameterId(), "macro4");
    EXPECT_EQ (window->controllerLabel.getText(), "20");
    auto* box = editorChildren<juce::CallOutBox>().getLast();
    EXPECT_EQ (box->findColour (0x1000AF0).getARGB(), 0xff393939u);
    EXPECT_EQ (box->findColour (0x1000AF1).getARGB(), 0xff000000u);

    // Toggle mode: the button now stays on after a press and release.
    ASSERT_TRUE (button.momentary);
    window->modeToggle.triggerClick();
    torvin_test::deliverPending();
    EXPECT_FALSE (button.momentary);
    EXPECT_EQ ((int) processor->uiStateTree.getProperty ("macrobutton_mode2"), 1);
    // The events go straight to the button, so the open modal box cannot swallow them.
    button.mouseDown (pressOn (button, leftButton()));
    button.mouseUp (pressOn (button, {}));
    EXPECT_TRUE (button.getToggleState());

    // Deleting clears the lowest slot only; the learn target is the macro.
    window->buttonClicked (&window->deleteButton);
    EXPECT_EQ (processor->getMidiLearnCcText ("macro4"), "21");
    closeCallOutBoxes();

    button.mouseDown (pressOn (button, rightButton()));
    juce::ModifierKeys::currentModifiers = {};
    // Closing the box may have destroyed the first window, so it is looked up again. Its toggle
    // must now start from the changed mode.
    window = openWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->modeToggle.getToggleState());
    window->buttonClicked (&window->startButton);
    EXPECT_TRUE (processor->midiLearnArmed.load());
    EXPECT_EQ (processor->getMidiLearnTarget(), "macro4");
}
} // namespace
