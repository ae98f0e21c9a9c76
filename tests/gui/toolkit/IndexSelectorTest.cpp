/*
 * Checks two button rows that choose an index, from their pixel layout and labels to their tie
 * with a plug-in parameter. The first three tests build the rows alone, with no editor around
 * them. The last one puts a row into a live editor, where a click travels from button to parameter
 * at once, while a parameter change travels back on the row's timer tick. That test calls the tick
 * by hand, so it needs no running message loop.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/VxMidiLearnWndw.h"
#include "gui/support/EditorFixture.h"
#include "gui/toolkit/OscOctButton.h"
#include "gui/toolkit/OscOctButton2.h"
#include "gui/laf/GuiColourPalette.h"

TEST (IndexSelectors, ButtonRowsSplitTheWidthEvenly)
{
    // Five buttons of 20 from x = 5 end at 105, which leaves the same 5 pixels on the right. The
    // height is 20 less 3 above and 3 below.
    OscOctButton five;
    five.setSize (110, 20);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (five.buttons[i].getBounds(), juce::Rectangle<int> (5 + 20 * i, 3, 20, 14)) << i;

    // Widths are whole pixels: three buttons of 19 from x = 2 end at 59, so 3 of the 62 pixels
    // stay free on the right.
    OscOctButton2 three;
    three.setSize (62, 20);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (three.buttons[i].getBounds(), juce::Rectangle<int> (2 + 19 * i, 1, 19, 18)) << i;

    three.setSize (2, 2); // too small: empty buttons, no negative sizes
    EXPECT_EQ (three.buttons[2].getWidth(), 0);
    EXPECT_EQ (three.buttons[2].getHeight(), 0);
}

TEST (IndexSelectors, LabelsColoursAndMasterSelector)
{
    OscOctButton five;
    juce::StringArray texts;
    for (auto& b : five.buttons)
        texts.add (b.getButtonText());
    EXPECT_EQ (texts, juce::StringArray ({ "-2", "-1", "0", "+1", "+2" }));
    // A connected side is drawn flush with its neighbour. The middle button joins on both sides,
    // the first one on its right alone, so the row keeps its outer edge.
    EXPECT_TRUE (five.buttons[2].isConnectedOnLeft() && five.buttons[2].isConnectedOnRight());
    EXPECT_TRUE (! five.buttons[0].isConnectedOnLeft() && five.buttons[0].isConnectedOnRight());
    EXPECT_EQ (five.indexSlider.getName(), "ClockType");

    const juce::Colour grey (0xff336699);
    // The factor scales each channel's distance from 255. For red, 0x33 is 51, and 255 - 204 * 2/3
    // = 119, which is 0x77.
    EXPECT_EQ (GuiColourPalette::towardsWhite (grey, 0.6666667f).getARGB(), 0xff7799bbu);

    OscOctButton2 three;
    // The index is set before the theme is applied, so the colours looked up below belong to the
    // same theme.
    three.themeIndex = 4;
    three.applyColourTheme();
    EXPECT_EQ (three.buttons[1].findColour (juce::TextButton::textColourOnId),
               GuiColourPalette::towardsWhite (three.themeColour (24), 0.58823526f));
    EXPECT_EQ (three.backgroundColour, three.themeColour (3));
    three.makeMasterOscSelector();
    EXPECT_EQ (three.buttons[0].getButtonText(), "---");
    EXPECT_EQ (three.buttons[2].getButtonText(), "Osc2");
    EXPECT_EQ (three.buttons[1].getTooltip(), "Sets the master oscillator");
}

TEST (IndexSelectors, BindingClampsTheStartIndex)
{
    OscOctButton five;
    // The range reaches past the five buttons on purpose, so 7 is a legal slider value but no
    // valid button index.
    five.indexSlider.setRange (0.0, 10.0, 1.0);
    five.indexSlider.setValue (7.0, juce::dontSendNotification);

    // A parameter state without that id: the slider keeps its value 7 and the binding clamps it.
    struct DummyProcessor : juce::AudioProcessor
    {
        const juce::String getName() const override { return {}; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    } dummy;
    // The state refers to the processor, so the processor is declared first and destroyed last.
    // The empty layout means that no id can be found.
    juce::AudioProcessorValueTreeState state (dummy, nullptr, "T", {});
    five.attachToParameter (state, "none");
    // Five buttons give the indices 0 to 4, so 7 becomes 4 and the last button lights.
    EXPECT_EQ (five.selectedIndex, 4);
    EXPECT_TRUE (five.buttons[4].getToggleState());
    // The buttons receive the id even though the state has no such parameter.
    EXPECT_EQ (five.buttons[0].getParameterId(), "none");
}

struct SelectorInEditor : public torvin_test::EditorFixture
{
    float value (const juce::String& id) { return processor->parameters.getRawParameterValue (id)->load(); }
    // Takes the value in the parameter's own units. The host call expects 0 to 1, hence the
    // conversion.
    void setValue (const juce::String& id, float plain)
    {
        auto* p = processor->parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
};

TEST_F (SelectorInEditor, ClicksAndAutomationKeepParameterAndButtonsInStep)
{
    OscOctButton five;
    editor->addAndMakeVisible (five);
    five.setBounds (10, 10, 110, 20);
    // Set before binding, so the row has to pick up the current value when it is attached.
    setValue ("synth_osc1_oct", 2.0f);
    five.attachToParameter (processor->parameters, "synth_osc1_oct");
    EXPECT_TRUE (five.buttons[2].getToggleState());

    five.buttons[3].setToggleState (true, juce::sendNotification); // as a click does
    EXPECT_FLOAT_EQ (value ("synth_osc1_oct"), 3.0f);
    EXPECT_FALSE (five.buttons[2].getToggleState());

    // Clicking the button that is on sends nothing.
    setValue ("synth_osc1_oct", 0.0f);
    // The parameter is now 0, but no tick has run, so button 3 is still lit. Had the click been
    // sent on, the value would be 3 again.
    five.buttonClicked (&five.buttons[3]);
    EXPECT_FLOAT_EQ (value ("synth_osc1_oct"), 0.0f);

    setValue ("synth_osc1_oct", 1.0f);
    // The change starts timer 0 and the buttons wait for its tick, which the next line supplies.
    EXPECT_TRUE (five.isTimerRunning (0));
    five.timerCallback (0);
    EXPECT_TRUE (five.buttons[1].getToggleState());
    EXPECT_EQ (five.selectedIndex, 1);
    // The tick that lit the button is the last one until the value moves again.
    EXPECT_FALSE (five.isTimerRunning (0));

    // A right click opens MIDI learn for the parameter and leaves the selection.
    five.buttons[4].mouseDown (pressOn (five.buttons[4], rightButton()));
    EXPECT_TRUE (five.buttons[1].getToggleState());
    EXPECT_FALSE (five.buttons[4].getToggleState());
    auto boxes = editorChildren<juce::CallOutBox>();
    ASSERT_EQ (boxes.size(), 1);
    editor->removeChildComponent (&five);
}
