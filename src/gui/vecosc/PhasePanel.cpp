/*
 * Shows an oscillator's start phase as a number box and, for units after the first, a button that
 * links it to oscillator 1. attachParameters stores the unit, builds the parameter ids from it and
 * adds the link button only where hasLink allows it. From then on the button's toggle state
 * decides through followLink whether the phase box is visible. Layout depends on the unit too, so
 * attaching ends with a new layout pass.
 */
#include "gui/vecosc/PhasePanel.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

PhasePanel::PhasePanel()
{
    addAndMakeVisible (label);
    label.setText ("Phase", juce::dontSendNotification);
    label.setLookAndFeel (&labelLook.get());
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.getProperties().set ("fontsize", 0.79);
    label.getProperties().set ("fontface", "Medium");

    addAndMakeVisible (phaseBox);
    phaseBox.setLookAndFeel (&boxLook.get());
    phaseBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    phaseBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // JUCE measures these angles clockwise from the top, so the knob turns from 234 to 486
    // degrees, a sweep of 252 degrees centred on the top. The final true stops a drag at either
    // end instead of wrapping round.
    phaseBox.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    phaseBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    phaseBox.setVelocityModeParameters (1.0, 1, knobVelocityOffset, false,
                                        (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    phaseBox.setTooltip ("Set the phase position of the oscillator");
    phaseBox.getProperties().set ("fontsize", 0.74);
    // Equals the top of the range set below; change the two together.
    phaseBox.getProperties().set ("maxval", 361);
    phaseBox.getProperties().set ("barflag", 1);
    // There are 362 whole steps: 0 for random and 1 to 361 for 0 to 360 degrees, which phaseText
    // turns into text.
    phaseBox.setRange (0.0, 361.0, 1.0);

    linkButton.setLookAndFeel (&linkLook.get());
}

PhasePanel::~PhasePanel()
{
    // Cleared before the attachments go, so followLink cannot run during teardown.
    linkButton.onClick = nullptr;
    phaseAttachment.reset();
    linkAttachment.reset();
    label.setLookAndFeel (nullptr);
    phaseBox.setLookAndFeel (nullptr);
    linkButton.setLookAndFeel (nullptr);
}

// Value 0 is kept for a random phase, so the degrees are shifted by one: 1 reads "0", 91 reads
// "90" and 361 reads "360".
juce::String PhasePanel::phaseText (double v)
{
    return v == 0.0 ? juce::String ("Rnd") : juce::String ((int) v - 1);
}

void PhasePanel::attachParameters (juce::AudioProcessorValueTreeState& state, int unit)
{
    // Must be set before hasLink and resized are used below, since both depend on it. The unit is
    // zero-based, so unit 1 gets the prefix vec_osc2.
    unitIndex = unit;
    const auto prefix = "vec_osc" + juce::String (unit + 1);
    phaseAttachment.reset();
    if (state.getParameter (prefix + "_ph") != nullptr)
        phaseAttachment = std::make_unique<VxSliderAttachment> (state, prefix + "_ph", phaseBox);
    phaseBox.setParameterId (prefix + "_ph");
    phaseBox.textFromValueFunction = [] (double v) { return phaseText (v); };

    if (hasLink())
    {
        // The button joins the panel only here, so unit 0 never shows it and its phase box stays
        // visible.
        addAndMakeVisible (linkButton);
        linkButton.setClickingTogglesState (true);
        linkButton.setTooltip ("Linked to the Osc1 phase value");
        linkButton.onClick = [this] { followLink(); };
        linkAttachment.reset();
        if (state.getParameter (prefix + "_phlink") != nullptr)
            linkAttachment = std::make_unique<VxButtonAttachment> (state, prefix + "_phlink", linkButton);
        linkButton.setParameterId (prefix + "_phlink");
        applyColourTheme();
        // Sets the box to match the button at once, as the attachment may have left the toggle
        // state unchanged and then no click is sent.
        followLink();
    }
    // The link button gets bounds only when hasLink is true, so a layout made before the unit was
    // known has to be repeated.
    resized();
}

// Only hides the box; its value is left as it is and shows again when the link is turned off.
void PhasePanel::followLink()
{
    phaseBox.setVisible (! linkButton.getToggleState());
}

void PhasePanel::resized()
{
    // For a width of 202, W is 200, so the label takes 60, the box starts at 62 and gets 62 of the
    // remaining 139. Of the 77 left over, 11 go to the gap and 60 to the link button, which spans
    // 135 to 195.
    const int W = getWidth() - 2;
    const int h = juce::jmax (getHeight() - 2, 0);
    const int lw = (int) (0.3f * (float) W);
    label.setBounds (1, 1, juce::jmax (lw, 0), h);
    const int x = 1 + lw + 1;
    const int rest = juce::jmax (W - lw - 1, 0);
    const int bw = (int) (0.45f * (float) rest);
    phaseBox.setBounds (x, 1, bw, h);
    if (hasLink())
    {
        const int after = juce::jmax (rest - bw, 0);
        const int gap = (int) (0.15f * (float) after);
        const int remaining = after - gap;
        const int w = remaining - (int) (0.1f * (float) remaining);
        linkButton.setBounds (x + bw + gap, 2, juce::jmax (w, 0), juce::jmax (getHeight() - 4, 0));
    }
}

void PhasePanel::applyColourTheme()
{
    accentColour = themeColour (3).getARGB();
    const auto text = themeColour (24).brighter (0.1f);
    label.setColour (juce::Label::backgroundColourId, themeColour (3));
    // Alpha 0xe6 is 230 of 255, so the label text is about 90 percent opaque.
    label.setColour (juce::Label::textColourId, text.withAlpha ((juce::uint8) 0xe6));

    phaseBox.setColour (juce::Slider::backgroundColourId, themeColour (3));
    phaseBox.setColour (juce::Slider::textBoxTextColourId, text);
    phaseBox.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (3));
    phaseBox.setColour (juce::Slider::thumbColourId, themeColour (24).withAlpha ((juce::uint8) 0x1a));
    phaseBox.setColour (juce::Slider::trackColourId, themeColour (3));
    phaseBox.setColour (juce::Slider::textBoxOutlineColourId, themeColour (24).darker (1.0f));
    phaseBox.setColour (juce::Slider::textBoxHighlightColourId, themeColour (24));

    // The two states swap fill and text: when on, the button is filled with the light text colour
    // and its text takes the panel colour.
    linkButton.setColour (juce::TextButton::buttonOnColourId, text);
    linkButton.setColour (juce::TextButton::buttonColourId, themeColour (3));
    linkButton.setColour (juce::TextButton::textColourOffId, themeColour (24).darker (0.5f));
    linkButton.setColour (juce::TextButton::textColourOnId, themeColour (3));
    repaint();
}
