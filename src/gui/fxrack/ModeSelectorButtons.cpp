/*
 * Keeps a column of radio buttons and a hidden slider in step, with the slider as the one holder
 * of the value. A click sets the slider, whose attachment writes the parameter; a parameter change
 * moves the slider, whose callback lights the matching button. Both ways light buttons without
 * notification, so lighting one does not count as a click. attachToParameter has to run before
 * clicks reach a parameter.
 */
#include "gui/fxrack/ModeSelectorButtons.h"

#include "gui/laf/VxStyleProperties.h"

ModeSelectorButtons::ModeSelectorButtons (const juce::StringArray& texts, const juce::String& tooltip,
                                          float heights, float gaps, int count, int bgRole)
    : numButtons (juce::jlimit (2, maxButtons, count)), heightFactor (heights), gapFactor (gaps), backgroundRole (bgRole)
{
    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        // Radio groups work among children of one parent, so instances can share this id.
        b.setRadioGroupId (1000);
        b.setButtonText (texts[i]);
        b.setLookAndFeel (&look.get());
        b.setClickingTogglesState (true);
        b.setTooltip (tooltip);
        VxStyleProperties::writeNumber (b, "fontsize", 0.95);
        b.getProperties().set ("index", i);
        b.onClick = [this, i] { buttonClicked (i); };
    }
    applyColours (0, true);
    hiddenSlider.setName ("Seq Dir");
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    hiddenSlider.setRange (0.0, (double) (numButtons - 1), 1.0);
    hiddenSlider.onValueChange = [this] { followSlider(); };
}

ModeSelectorButtons::~ModeSelectorButtons()
{
    // Dropped first, so no parameter change moves the slider during teardown. The buttons then let
    // go of the shared look before it can be destroyed.
    attachment.reset();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

int ModeSelectorButtons::sliderIndex() const
{
    // An attachment gives the slider the parameter's own range, so the clamp keeps the result a
    // valid button index.
    return juce::jlimit (0, numButtons - 1, (int) hiddenSlider.getValue());
}

void ModeSelectorButtons::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The old binding goes before the new one is made, so the slider never serves two parameters.
    // With an unknown id it stays unbound and keeps its value.
    attachment.reset();
    if (state.getParameter (id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, hiddenSlider);
    for (int i = 0; i < numButtons; ++i)
        buttons[i].setParameterId (id);
    // Lit by hand, because the slider does not call back when the parameter's value equals the one
    // it already has, such as 0 on a fresh selector.
    selectedIndex = sliderIndex();
    buttons[selectedIndex].setToggleState (true, juce::dontSendNotification);
}

void ModeSelectorButtons::buttonClicked (int index)
{
    // The lit button's own notice that the radio group put it out: relighting
    // it here would leave two buttons lit.
    if (! juce::isPositiveAndBelow (index, numButtons) || ! buttons[index].getToggleState())
        return;

    // Compared with the value the parameter has now, so a click on a button
    // that automation or a restore switched away from still writes.
    if (index >= 0 && index != sliderIndex())
    {
        selectedIndex = index;
        // Synchronous, so followSlider has run when this returns.
        hiddenSlider.setValue (index, juce::sendNotificationSync);
    }
    // The index is read back from the slider, so the lit button shows the value held, not merely
    // the one asked for.
    buttons[sliderIndex()].setToggleState (true, juce::dontSendNotification);
    if (onClickDone)
        onClickDone();
}

void ModeSelectorButtons::followSlider()
{
    selectedIndex = sliderIndex();
    buttons[selectedIndex].setToggleState (true, juce::dontSendNotification);
}

void ModeSelectorButtons::selectValue (float value)
{
    hiddenSlider.setValue (value, juce::sendNotificationSync);
    // Needed when the value is unchanged, as setValue then sends no callback.
    buttons[sliderIndex()].setToggleState (true, juce::dontSendNotification);
}

void ModeSelectorButtons::applyColours (int theme, bool construction)
{
    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[i];
        VxStyleProperties::writeColour (b, "bgcolor", palette->getColour (backgroundRole, theme));
        const auto on = palette->getColour (31, theme);
        // The lit colour is the palette's at five sixths: a channel of 255 becomes 212. Alpha is
        // kept.
        b.setColour (juce::TextButton::buttonOnColourId,
                     juce::Colour ((juce::uint8) (on.getRed() * 0.8333333f), (juce::uint8) (on.getGreen() * 0.8333333f),
                                   (juce::uint8) (on.getBlue() * 0.8333333f), on.getAlpha()));
        b.setColour (juce::TextButton::buttonColourId,
                     construction ? juce::Colour (0xff363636) : palette->getColour (47, theme));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff808080));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
    }
}

void ModeSelectorButtons::setColourTheme (int theme)
{
    themeIndex = theme;
    applyColours (theme, false);
    repaint();
}

void ModeSelectorButtons::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (backgroundRole, themeIndex));
}

void ModeSelectorButtons::resized()
{
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int h = juce::jmax (0, (int) ((float) H * heightFactor));
    const int n = numButtons;
    // The height left by the buttons is shared out as gaps, and the rest is split above and below.
    // For a height of 62 with factors 0.29 and 0.35: H = 60, h = 17, g = (int) (9 * 0.35) = 3, and
    // the tops are 2, 22 and 42.
    const int g = (int) ((float) (H - n * h) * gapFactor);
    int y = 1 + (H - n * h - (n - 1) * g) / 2;
    for (int i = 0; i < n; ++i)
    {
        buttons[i].setBounds (1, y, W, h);
        y += h + g;
    }
}
