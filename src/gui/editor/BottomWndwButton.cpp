/*
 * Keeps four radio buttons, a hidden slider and selectedIndex in step. A click on a segment sets
 * the slider. A change of the slider switches the bottom panel's page at once and lights the
 * matching segment from a timer, once the value has rested for 100 ms. Both directions compare
 * with selectedIndex first and stop when the page is already current, which keeps a click from
 * echoing back. attach() must run before the selector follows the stored parameter.
 */
#include "gui/editor/BottomWndwButton.h"
#include "gui/laf/GuiColourPalette.h"

#include "gui/editor/Torvin_BottomPanel.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Divides the colour channels and drops the fraction, keeping alpha: 101 with divisor 2 gives 50.
// The divisor must be at least 1, or a channel could pass 255.
juce::Colour darkened (juce::Colour c, float divisor)
{
    auto channel = [divisor] (juce::uint8 v) { return (juce::uint8) ((float) v / divisor); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

BottomWndwButton::BottomWndwButton()
{
    const char* labels[numSegments] = { "KEYBOARD", "MIDI FX", "AUDIO FX", "SETTINGS" };
    const int edges[numSegments] = { juce::Button::ConnectedOnBottom,
                                     juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
                                     juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
                                     juce::Button::ConnectedOnTop };
    const auto role1 = themeColour (1);
    const auto role24 = themeColour (24);

    for (int i = 0; i < numSegments; ++i)
    {
        auto* b = segments.add (new juce::TextButton (labels[i]));
        addAndMakeVisible (b);
        b->setRadioGroupId (1000);
        b->setLookAndFeel (&look.get());
        b->setClickingTogglesState (true);
        VxStyleProperties::writeNumber (*b, "fontsize", 0.59);
        b->getProperties().set ("fontface", "SemiBold");
        VxStyleProperties::writeFlag (*b, "istextdisp", true);
        b->getProperties().set ("bgcolor", role1.toString());
        b->getProperties().set ("outlinecolor", role1.toString());
        b->setColour (juce::TextButton::buttonOnColourId, role24.withAlpha ((juce::uint8) 0x33));
        b->setColour (juce::TextButton::buttonColourId, role1);
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
        b->setColour (juce::TextButton::textColourOnId, GuiColourPalette::towardsWhite (role24, 1.0f / 1.2f));
        // buttonClicked() reads the page number back from this property.
        b->getProperties().set ("index", i);
        b->setConnectedEdges (edges[i]);
        b->addListener (this);
    }

    // Whole steps from 0 to 3, one for each segment index.
    hiddenSlider.setRange (0.0, 3.0, 1.0);
    hiddenSlider.addListener (this);
}

BottomWndwButton::~BottomWndwButton()
{
    stopTimer (0);
    attachment.reset();
    hiddenSlider.removeListener (this);
    for (auto* b : segments)
    {
        b->removeListener (this);
        b->setLookAndFeel (nullptr);
    }
}

int BottomWndwButton::pageForValue (double value)
{
    // Values that are not finite or lie below 0 select page 0. Others lose their fraction and stop
    // at the last page: 2.9 gives 2 and 7.0 gives 3.
    if (! std::isfinite (value) || value < 0.0)
        return 0;
    return juce::jmin ((int) value, numSegments - 1);
}

void BottomWndwButton::attach (juce::AudioProcessorValueTreeState& state)
{
    attachment = std::make_unique<VxSliderAttachment> (state, "bottomwndw_sel", hiddenSlider);
    selectedIndex = pageForValue (hiddenSlider.getValue());
    // Lit without notification, because the value has just come from the parameter and must not be
    // sent back as a click.
    segments[selectedIndex]->setToggleState (true, juce::dontSendNotification);
}

void BottomWndwButton::resized()
{
    const int W = getWidth(), H = getHeight();
    const int ih = juce::jmax (H - 4, 0);
    // Each segment takes 23% of the inner height, and the stack with its three 2 px gaps is
    // centred. For H = 104, ih is 100, s is 23 and y0 is 3, so the segments start at 3, 28, 53 and
    // 78.
    const int s = (int) (0.23f * (float) ih);
    const int y0 = 2 + (ih - 4 * s - 6) / 2;
    for (int i = 0; i < numSegments; ++i)
        segments[i]->setBounds (2, y0 + i * (s + 2), juce::jmax (W - 4, 0), s);
}

void BottomWndwButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (1));
}

void BottomWndwButton::applyColourTheme()
{
    const auto role1 = themeColour (1);
    const auto role24 = themeColour (24);
    for (auto* b : segments)
    {
        b->getProperties().set ("bgcolor", role1.toString());
        b->getProperties().set ("outlinecolor", role1.toString());
        b->setColour (juce::TextButton::buttonOnColourId, role24.withAlpha ((juce::uint8) 0x33));
        b->setColour (juce::TextButton::buttonColourId, role1);
        b->setColour (juce::TextButton::textColourOffId, themeIndex == 4 ? darkened (role24, 1.9f) : juce::Colour (0xff686868));
        b->setColour (juce::TextButton::textColourOnId, GuiColourPalette::towardsWhite (role24, 0.8f));
    }
    repaint();
}

void BottomWndwButton::buttonClicked (juce::Button* button)
{
    // The segment that the radio group switches off reports a click too. Only the one that is now
    // on counts.
    if (! button->getToggleState())
        return;

    const int index = (int) button->getProperties().getWithDefault ("index", -1);
    if (index != selectedIndex && index >= 0)
    {
        // Stored before the slider is set, so the timer started by that change finds nothing left
        // to do.
        selectedIndex = index;
        hiddenSlider.setValue (index, juce::sendNotificationSync);
    }
}

void BottomWndwButton::sliderValueChanged (juce::Slider*)
{
    startTimer (0, 100);
    if (auto* panel = findParentComponentOfClass<Torvin_BottomPanel>())
        panel->showSelectedPage();
}

void BottomWndwButton::timerCallback (int id)
{
    if (id != 0)
        return;

    // One tick after the last change of the value.
    stopTimer (0);
    const double value = hiddenSlider.getValue();
    // Unlike pageForValue(), this leaves the lit segment alone when the value is not finite or is
    // past the last page.
    const int i = std::isfinite (value) ? (int) value : -1;
    if (i != selectedIndex && i >= 0 && i < numSegments)
    {
        selectedIndex = i;
        segments[i]->setToggleState (true, juce::dontSendNotification);
    }
}
