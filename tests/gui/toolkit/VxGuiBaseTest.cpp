/*
 * Checks the base class of the toolkit's panels: its defaults, its theme and accent colours, its
 * knob setup and the two pop-ups it can open, an initialise menu and an overwrite dialog. A small
 * subclass counts the virtual hooks, so a test can follow a menu result or a dialog choice back to
 * the panel. The first tests use a bare panel. The tests that expect a pop-up put the panel inside
 * the fixture's editor, since outside an editor the same calls do nothing, and they close what
 * they opened while the panel is still in scope.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxOverWritePresetWndw.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/support/EditorFixture.h"

namespace
{
// Overrides three hooks just to record them: the counters tell how often a hook ran, and choices
// keeps the order in which the results came in.
struct CountingPanel : public VxGuiBase
{
    void accentColourChanged() override { ++accentChanges; }
    void initialiseParameters() override { ++initialisations; }
    void handleSaveChoice (int choice) override { choices.add (choice); }

    int accentChanges = 0;
    int initialisations = 0;
    juce::Array<int> choices;
};

TEST (VxGuiBase, FreshPanelDefaults)
{
    VxGuiBase panel;
    EXPECT_EQ (panel.accentColour, 0xffffffffu);
    EXPECT_EQ (panel.themeIndex, 0);
    EXPECT_FALSE (panel.deletable);
    EXPECT_DOUBLE_EQ (panel.knobVelocityOffset, 0.033);
    EXPECT_DOUBLE_EQ (panel.stepVelocityOffset, 0.041);
    EXPECT_EQ (panel.panelColour, 0u);
}

TEST (VxGuiBase, ThemeColourReadsTheCurrentThemeOfTheSharedPalette)
{
    VxGuiBase a, b;
    // Comparing addresses proves that both panels hold the same palette object, not two equal
    // copies.
    EXPECT_EQ (&a.palette.get(), &b.palette.get());

    // Only a moves to theme 18 while b keeps its default of 0, so colour 44 must differ between
    // them although the palette is shared.
    a.themeIndex = 18;
    EXPECT_EQ (a.themeColour (44).getARGB(), 0xff2f2f33u);
    EXPECT_EQ (b.themeColour (44).getARGB(), 0xff464646u);
}

TEST (VxGuiBase, SetAccentColourAlwaysAnnouncesTheChange)
{
    CountingPanel panel;
    // 0xff00ff00 is above the largest int, hence the cast; the stored colour must come back as the
    // same 32 bits.
    panel.setAccentColour ((int) 0xff00ff00);
    // Repeating the same colour must still call the hook, so the setter may not return early when
    // nothing changed.
    panel.setAccentColour ((int) 0xff00ff00);
    EXPECT_EQ (panel.accentColour, 0xff00ff00u);
    EXPECT_EQ (panel.accentChanges, 2);
}

TEST (VxGuiBase, SetupKnobMakesAUnitRotaryKnob)
{
    VxGuiBase panel;
    juce::Slider knob;
    juce::LookAndFeel_V4 look;

    panel.setupKnob (knob, &look, "Cutoff", "Filter cutoff");

    EXPECT_EQ (knob.getParentComponent(), &panel);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getName(), "Cutoff");
    EXPECT_EQ (knob.getTooltip(), "Filter cutoff");
    EXPECT_EQ (&knob.getLookAndFeel(), &look);
    EXPECT_DOUBLE_EQ (VxStyleProperties::readNumber (knob, "popupfontsize", 0.0), 0.3);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (knob.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.0);

    const auto rotary = knob.getRotaryParameters();
    // From 1.25 pi to 2.75 pi is a sweep of 1.5 pi, or 270 degrees. JUCE measures clockwise from
    // the top, so the gap is at the bottom.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.25f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.75f);
    EXPECT_TRUE (rotary.stopAtEnd);

    // 3.0 lies outside the range of 0 to 1, so the slider clamps it to 1.0.
    knob.setValue (3.0);
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffddddddu);

    // look is declared after knob and is destroyed first. The knob has to let go of it here,
    // because JUCE asserts in debug builds when a look-and-feel dies while still in use.
    knob.setLookAndFeel (nullptr);
}

TEST (VxGuiBase, InitialiseChoiceCallsInitialiseOnceAndDismissalNothing)
{
    CountingPanel panel;
    // JUCE reports 0 when a menu is dismissed without a choice.
    panel.handleInitialiseMenuResult (0);
    EXPECT_EQ (panel.initialisations, 0);
    panel.handleInitialiseMenuResult (VxGuiBase::initialiseItemId);
    EXPECT_EQ (panel.initialisations, 1);
}

TEST (VxGuiBase, DialogsOutsideAnEditorDoNothing)
{
    CountingPanel panel;
    juce::TextButton button;
    panel.addAndMakeVisible (button);

    panel.showInitialiseMenu (&button);
    panel.showOverwriteDialog (&button);
    // The one child is the button itself, so neither call added a pop-up.
    EXPECT_EQ (panel.getNumChildComponents(), 1);
    EXPECT_TRUE (panel.choices.isEmpty());
}

using VxGuiBaseInEditor = torvin_test::EditorFixture;

TEST_F (VxGuiBaseInEditor, InitialiseMenuIsSizedFromTheEditor)
{
    juce::TextButton button;
    const auto options = VxGuiBase::initialiseMenuOptions (*editor, &button);
    EXPECT_EQ (options.getMinimumWidth(), 72);
    EXPECT_EQ (options.getStandardItemHeight(), 24);
    EXPECT_EQ (options.getMaximumNumColumns(), 16);
    EXPECT_EQ (options.getParentComponent(), editor.get());
    EXPECT_EQ (options.getTargetComponent(), &button);
}

TEST_F (VxGuiBaseInEditor, OverwriteDialogOpensInACallOutBoxAndReportsTheChoice)
{
    CountingPanel panel;
    editor->addAndMakeVisible (panel);
    panel.setBounds (100, 100, 300, 200);
    juce::TextButton anchor;
    panel.addAndMakeVisible (anchor);
    anchor.setBounds (10, 10, 40, 20);

    panel.showOverwriteDialog (&anchor);

    const auto boxes = editorChildren<juce::CallOutBox>();
    ASSERT_EQ (boxes.size(), 1);
    auto* box = boxes.getFirst();
    EXPECT_EQ (box->findColour (0x1000AF0).getARGB(), 0xff303030u);
    EXPECT_EQ (box->findColour (0x1000AF1).getARGB(), 0xffaaaaaau);

    VxOverWritePresetWndw* dialog = nullptr;
    // The dialog is the content of the call-out box and is therefore one of its direct children.
    for (auto* child : box->getChildren())
        if (auto* d = dynamic_cast<VxOverWritePresetWndw*> (child))
            dialog = d;
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getWidth(), 228);
    EXPECT_EQ (dialog->getHeight(), 120);
    EXPECT_EQ (dialog->overwriteButton.getButtonText(), "Overwrite");
    EXPECT_EQ (dialog->saveAsNewButton.getButtonText(), "Save as new");

    dialog->choose (1);
    // A second choice needs the dialog to be alive still, so the first one must not delete it at
    // once.
    dialog->choose (0);
    EXPECT_EQ (panel.choices, juce::Array<int> ({ 1, 0 }));

    // Close the box while panel and anchor exist; both are locals that die when the test returns.
    closeCallOutBoxes();
}
} // namespace

namespace
{
TEST_F (VxGuiBaseInEditor, InitialiseMenuOpensInsideTheEditorAndReleasesTheButton)
{
    CountingPanel panel;
    editor->addAndMakeVisible (panel);
    panel.setBounds (0, 0, 200, 100);
    juce::TextButton button;
    panel.addAndMakeVisible (button);
    button.setBounds (10, 10, 40, 20);
    // Starts pressed, as during the click that opens the menu. Without this the check for
    // buttonNormal would pass by itself.
    button.setState (juce::Button::buttonDown);

    const int before = editor->getNumChildComponents();
    panel.showInitialiseMenu (&button);

    EXPECT_EQ (editor->getNumChildComponents(), before + 1);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    // Opening the menu is not yet a choice, so the hook must not have run.
    EXPECT_EQ (panel.initialisations, 0);

    juce::PopupMenu::dismissAllActiveMenus();
}
} // namespace
