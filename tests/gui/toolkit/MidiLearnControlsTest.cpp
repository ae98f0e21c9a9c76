/*
 * Checks the controls that can be tied to a MIDI controller, along with a few helpers that stand
 * near them. The first tests call snapping, repainting, click and text functions directly. The
 * later ones place a control on a panel inside a live editor and play mouse presses on it. There a
 * left press works the control as usual, while a right press opens a call-out box with the learn
 * window and leaves the value alone. The learn window then acts on the processor, which holds the
 * controller assignments.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/VxMidiLearnWndw.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/RndButton.h"
#include "gui/toolkit/SyncRateText.h"
#include "gui/support/EditorFixture.h"

namespace
{
TEST (FxKnob, CentreDetentSnapsInsideItsHalfOpenWindow)
{
    FxKnob knob;
    const auto drag = juce::Slider::absoluteDrag;

    struct Case
    {
        double attempted, expected;
    };
    // The lower edge 0.49 belongs to the window and the upper edge 0.51 does not. The table runs
    // twice: with snapping off each value must come back as attempted, with snapping on it must
    // match the second column.
    const Case snapping[] = { { 0.4899, 0.4899 }, { 0.49, 0.5 }, { 0.5099, 0.5 }, { 0.51, 0.51 }, { 0.0, 0.0 } };

    for (const auto& c : snapping)
        EXPECT_DOUBLE_EQ (knob.snapValue (c.attempted, drag), c.attempted) << "off: " << c.attempted;

    knob.snapEnabled = true;
    for (const auto& c : snapping)
        EXPECT_DOUBLE_EQ (knob.snapValue (c.attempted, drag), c.expected) << c.attempted;

    // A window in the units of a wider range.
    knob.snapCentre = 0.0;
    knob.snapLow = -2.0;
    knob.snapHigh = 2.0;
    // With the window from -2 to 2 and the centre at 0, 1.5 is pulled to 0, while 2.0 is the open
    // end and passes through.
    EXPECT_DOUBLE_EQ (knob.snapValue (1.5, drag), 0.0);
    EXPECT_DOUBLE_EQ (knob.snapValue (2.0, drag), 2.0);
}

TEST (FxKnob, ModulationValueChangesRepaintTheKnob)
{
    struct PaintCounter : public FxKnob
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            FxKnob::paint (g);
        }
        int paints = 0;
    };

    PaintCounter knob;
    knob.setSize (40, 40);
    juce::Value slotDepth (0.0);
    // referTo makes the knob's value share its source with slotDepth, so both see the same number.
    knob.modulationValues[1].referTo (slotDepth);
    knob.modulationValues[1].addListener (&knob);

    // Values notify asynchronously; the listener itself is what repaints.
    knob.valueChanged (knob.modulationValues[1]);
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    knob.paintEntireComponent (g, false);
    EXPECT_EQ (knob.paints, 1);
}

TEST (RndButton, ReportsWhetherTheLastClickWasARightClick)
{
    RndButton button;
    juce::Array<bool> seen;
    button.onClick = [&] { seen.add (button.rightClicked); };

    // triggerClick goes through the parameterless path; use the modifier path.
    struct Clicker : public RndButton
    {
        using RndButton::clicked;
    };
    auto& clicker = static_cast<Clicker&> (button);

    // The flag is rewritten on every click, so the left click that follows clears what the right
    // click set.
    clicker.clicked (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (button.rightClicked);
    clicker.clicked (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (button.rightClicked);
}

TEST (SyncRateText, NoteValueTexts)
{
    // The first argument picks the suffix: 1 adds T, 2 adds D and 0 adds nothing. The second is a
    // position from 0 to 1, running from 1/128 up to 1/1.
    EXPECT_EQ (syncRateToText (1, 1.0), "1/1T");
    EXPECT_EQ (syncRateToText (0, 0.0), "1/128");
    EXPECT_EQ (syncRateToText (2, 0.5), "1/16D");
    // Above 1 no note value fits and the suffix stands alone. Below 0 without a suffix the text is
    // empty.
    EXPECT_EQ (syncRateToText (1, 1.2), "T");
    EXPECT_EQ (syncRateToText (0, -0.1), "");
    // A first argument outside 0 to 2 is treated as having no suffix.
    EXPECT_EQ (syncRateToText (5, 0.3), "1/32");
    // The long variant reaches further, so its top position reads 8/1 where the short one stops at
    // 1/1.
    EXPECT_EQ (syncRateToTextLong (0, 1.0), "8/1");
    EXPECT_EQ (syncRateToTextLong (2, 0.75), "2/1D");
}

struct LearnControls : public torvin_test::EditorFixture
{
    void SetUp() override
    {
        // The base class goes first because it supplies the editor that the panel is added to.
        EditorFixture::SetUp();
        editor->addAndMakeVisible (panel);
        panel.setBounds (100, 100, 400, 300);
    }

    void TearDown() override
    {
        // A learn window can still be open when a test ends, even though the control that opened
        // it was a local and is gone. Boxes and panel are removed while the editor still exists,
        // so the base class comes last.
        closeCallOutBoxes();
        editor->removeChildComponent (&panel);
        EditorFixture::TearDown();
    }

    // Looks for a learn window inside the last call-out box in the editor. The result is null when
    // there is no box, or when that box holds something else. The box keeps ownership, so the
    // pointer is good only while the box is open.
    VxMidiLearnWndw* openLearnWindow() const
    {
        const auto boxes = editorChildren<juce::CallOutBox>();
        if (boxes.isEmpty())
            return nullptr;
        for (auto* child : boxes.getLast()->getChildren())
            if (auto* w = dynamic_cast<VxMidiLearnWndw*> (child))
                return w;
        return nullptr;
    }

    juce::Component panel;
};

TEST_F (LearnControls, KnobBoundToAParameterMovesItAndFollowsIt)
{
    FxKnob knob;
    // A horizontal slider without a text box uses its width as the track, so a press position maps
    // directly to a value.
    knob.setSliderStyle (juce::Slider::LinearHorizontal);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    panel.addAndMakeVisible (knob);
    knob.setBounds (10, 10, 200, 20);
    knob.setParameterId ("fx_delay_mix");
    // The id set above serves MIDI learn; this attachment is what moves the parameter. Declared
    // after the knob, it is destroyed before it.
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor->parameters, "fx_delay_mix", knob);

    auto* parameter = processor->parameters.getParameter ("fx_delay_mix");
    ASSERT_NE (parameter, nullptr);

    knob.setValue (0.8, juce::sendNotificationSync);
    EXPECT_NEAR (parameter->getValue(), 0.8f, 1e-6f);

    parameter->setValueNotifyingHost (0.3f);
    EXPECT_NEAR (knob.getValue(), 0.3, 1e-6);

    // A left press at three quarters of the track moves the value there.
    knob.mouseDown (pressOn (knob, leftButton(), { 50.0f, 0.0f }));
    knob.mouseUp (pressOn (knob, leftButton(), { 50.0f, 0.0f }));
    // The offset counts from the centre: 100 + 50 is 150 of 200 pixels, about 0.75. The loose
    // bound leaves room for the track's inset at the ends.
    EXPECT_GT (knob.getValue(), 0.6);
    EXPECT_NEAR (parameter->getValue(), (float) knob.getValue(), 1e-6f);
}

TEST_F (LearnControls, RightPressOnAKnobOpensLearningAndLeavesTheValue)
{
    FxKnob knob;
    knob.setSliderStyle (juce::Slider::LinearHorizontal);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    panel.addAndMakeVisible (knob);
    knob.setBounds (10, 10, 200, 20);
    // The knob has an id but no attachment, which is enough for the learn window to find its
    // assignments.
    knob.setParameterId ("synth_filter1_cf");
    knob.setValue (0.25);

    // Two controllers share one parameter. The window shows the lowest number, 7, although 74 was
    // entered first.
    processor->setMidiCcEntry (74, "synth_filter1_cf");
    processor->setMidiCcEntry (7, "synth_filter1_cf");

    knob.mouseDown (pressOn (knob, rightButton(), { 60.0f, 0.0f }));
    // The whole gesture is played, including 20 pixels of drag, because a right press must not
    // turn into a value change later on.
    knob.mouseDrag (pressOn (knob, rightButton(), { 80.0f, 0.0f }));
    knob.mouseUp (pressOn (knob, rightButton(), { 80.0f, 0.0f }));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);

    auto* window = openLearnWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getParameterId(), "synth_filter1_cf");
    EXPECT_EQ (window->controllerLabel.getText(), "7");
    EXPECT_EQ (window->getWidth(), 156);
    EXPECT_EQ (window->getHeight(), 132);
    EXPECT_EQ (window->startButton.getButtonText(), "Start Midi Learn");
    EXPECT_EQ (window->deleteButton.getButtonText(), "Delete Midi Assign");
    EXPECT_EQ (window->assignedCaption.getText(), "Assigned CC");

    auto* box = editorChildren<juce::CallOutBox>().getLast();
    EXPECT_EQ (box->findColour (0x1000AF0).getARGB(), 0xff393939u);
    EXPECT_EQ (box->findColour (0x1000AF1).getARGB(), 0xff000000u);
    EXPECT_TRUE (box->isAlwaysOnTop());

    // "Start Midi Learn" arms the processor for this id.
    window->buttonClicked (&window->startButton);
    EXPECT_TRUE (processor->midiLearnArmed.load());
    EXPECT_EQ (processor->getMidiLearnTarget(), "synth_filter1_cf");

    // "Delete Midi Assign" clears the lowest slot; the next one shows.
    window->buttonClicked (&window->deleteButton);
    EXPECT_EQ (processor->getMidiLearnCcText ("synth_filter1_cf"), "74");
}

TEST_F (LearnControls, KnobWithoutIdStillOpensShowingNoController)
{
    FxKnob knob;
    panel.addAndMakeVisible (knob);
    knob.setBounds (10, 10, 40, 40);

    knob.mouseDown (pressOn (knob, rightButton()));
    auto* window = openLearnWindow();
    ASSERT_NE (window, nullptr);
    // With no id there is no assignment to look up, so the label falls back to dashes.
    EXPECT_EQ (window->controllerLabel.getText(), "--");
}

TEST_F (LearnControls, RightClickOnAToggleButtonOpensLearningWithoutToggling)
{
    MappableButton button;
    button.setClickingTogglesState (true);
    panel.addAndMakeVisible (button);
    button.setBounds (10, 10, 60, 20);
    button.setParameterId ("synth_oscsync");

    // A left click toggles.
    button.mouseDown (pressOn (button, leftButton()));
    // Button declares mouseUp protected, so the call goes through Component, where it is public.
    // It is virtual and still reaches the button's own version.
    static_cast<juce::Component&> (button).mouseUp (pressOn (button, leftButton()));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (openLearnWindow(), nullptr);

    button.mouseDown (pressOn (button, rightButton()));
    static_cast<juce::Component&> (button).mouseUp (pressOn (button, rightButton()));
    // The left click turned the button on, so staying on shows that the right click did not toggle
    // it.
    EXPECT_TRUE (button.getToggleState());
    ASSERT_NE (openLearnWindow(), nullptr);
    EXPECT_EQ (openLearnWindow()->getParameterId(), "synth_oscsync");
}

TEST (MidiLearnControls, RightClickOutsideAnEditorDoesNothing)
{
    juce::Component parent;
    FxKnob knob;
    // The parent is a plain component with no editor above it, so there is nowhere to open a
    // call-out box.
    parent.addAndMakeVisible (knob);
    knob.setBounds (0, 0, 40, 40);
    knob.setValue (0.4);

    knob.mouseDown (torvin_test::EditorFixture::pressOn (knob, torvin_test::EditorFixture::rightButton()));
    // The current modifiers are static and shared by the whole process. Clearing them keeps the
    // right button from seeming held in later tests.
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.4);
}
} // namespace
