/*
 * Keeps three radio buttons and a slider in step, the slider being what the parameter attachment
 * is bound to. A click goes through choiceClicked() to the slider at once, while a change of the
 * slider starts a timer whose callback selects the matching button. currentIndex holds the choice
 * last applied, so either direction stops when the value is already there.
 */
#include "gui/modsrc/MathOpButton.h"
#include "gui/toolkit/VxSliderAttachment.h"

#include "params/ParameterIds.h"

namespace
{
constexpr const char* texts[] = { "x", "+", "-" };
constexpr const char* tooltips[] = { "Multiplies source1 and source2", "Adds source1 and source2",
                                     "Subtracts source2 from source1" };
constexpr int accentEntry = 1069;
} // namespace

MathOpButton::MathOpButton()
{
    slider.setName ("MathOp");
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.addListener (this);

    for (int j = 0; j < numChoices; ++j)
    {
        auto& b = buttons[j];
        addAndMakeVisible (b);
        // Within one parent, JUCE switches off the rest of a radio group when one button is turned
        // on, so the code below only has to set the chosen one.
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&look.get());
        b.setClickingTogglesState (true);
        b.getProperties().set ("fontsize", 1.2);
        b.getProperties().set ("index", j);
        b.setButtonText (texts[j]);
        b.setTooltip (tooltips[j]);
        b.onClick = [this, j] { choiceClicked (j); };
    }
    applyButtonColours (themeColour (3));
}

MathOpButton::~MathOpButton()
{
    stopTimer (0);
    attachment.reset();
    slider.removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void MathOpButton::applyButtonColours (juce::Colour background)
{
    const auto accent = palette->getFixedColour (accentEntry);
    for (auto& b : buttons)
    {
        b.getProperties().set ("bgcolor", juce::String::toHexString ((int) background.getARGB()));
        // The byte cast picks the uint8 overload of withAlpha(); a bare integer would be ambiguous
        // between it and the float one. 0x66 is 102 of 255, or 40 per cent.
        b.getProperties().set ("outlinecolor",
                               juce::String::toHexString ((int) accent.withAlpha ((juce::uint8) 0x66).getARGB()));
        b.setColour (juce::TextButton::buttonOnColourId, accent);
        b.setColour (juce::TextButton::buttonColourId, themeColour (3).withAlpha ((juce::uint8) 0));
        b.setColour (juce::TextButton::textColourOffId, accent.withAlpha ((juce::uint8) 0xcc));
        b.setColour (juce::TextButton::textColourOnId, themeColour (3));
    }
}

void MathOpButton::applyColourTheme()
{
    applyButtonColours (themeColour (1));
    repaint();
}

void MathOpButton::attachParameters (juce::AudioProcessorValueTreeState& state, int unitIndex)
{
    const auto id = ParameterIds::math (unitIndex + 1, "_op");
    attachment.reset();
    if (state.getParameter (id) == nullptr)
        return;
    attachment = std::make_unique<VxSliderAttachment> (state, id, slider);
    for (auto& b : buttons)
        b.setParameterId (id);

    // The buttons take over the slider's value at once instead of waiting for a timer tick.
    // Clamping to 0..2 keeps the array index valid.
    currentIndex = juce::jlimit (0, numChoices - 1, (int) slider.getValue());
    buttons[currentIndex].setToggleState (true, juce::dontSendNotification);
}

void MathOpButton::choiceClicked (int index)
{
    // JUCE can also report a click for the group member being switched off; only the one that is
    // now on may set the value.
    if (! buttons[index].getToggleState())
        return;
    const int i = (int) buttons[index].getProperties()["index"];
    if (i != currentIndex && i >= 0)
    {
        currentIndex = i;
        // The synchronous notification runs sliderValueChanged() during this call. currentIndex is
        // already up to date, so the timer callback that follows finds nothing to change.
        slider.setValue ((double) i, juce::sendNotificationSync);
    }
}

void MathOpButton::sliderValueChanged (juce::Slider*)
{
    startTimer (0, 100);
}

void MathOpButton::timerCallback (int)
{
    // One tick after the last change of the value.
    stopTimer (0);
    const int v = (int) slider.getValue();
    if (v != currentIndex && v >= 0 && v < numChoices)
    {
        currentIndex = v;
        // Without a notification onClick does not run, so the value is not written back to the
        // slider it came from.
        buttons[v].setToggleState (true, juce::dontSendNotification);
    }
}

void MathOpButton::resized()
{
    // At a width of 301, a is 300 and p 99.9; half of the 0.3 left over goes before the first
    // button. The buttons start at 1.65, 101.55 and 201.45 before rounding, each 97.9 wide.
    const float a = juce::jmax (0.0f, (float) getWidth() - 1.0f);
    const float p = 0.333f * a;
    for (int j = 0; j < numChoices; ++j)
    {
        const float x = 0.5f + (a - 3.0f * p) * 0.5f + 1.0f + (float) j * p;
        buttons[j].setBounds (juce::roundToInt (x), 0, juce::roundToInt (juce::jmax (0.0f, p - 2.0f)),
                              juce::roundToInt (juce::jmax (0.0f, (float) getHeight() - 1.0f)));
    }
}
