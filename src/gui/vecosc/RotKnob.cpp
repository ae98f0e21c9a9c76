/*
 * Implements one number box with two modulation slots that serves as either rotary speed or rotary
 * width. The isSpeed flag from the constructor never changes and picks the text shown: a frequency
 * read from a shared curve table, or a plain percentage. The parameter id given to
 * attachParameters goes to both the knob and the slots, so the caller must pass an id that suits
 * the flag.
 */
#include "gui/vecosc/RotKnob.h"

#include <cmath>
#include "gui/toolkit/VxSliderAttachment.h"

RotKnob::RotKnob (bool speed) : isSpeed (speed)
{
    addAndMakeVisible (knob);
    knob.setName ({});
    knob.setLookAndFeel (&look.get());
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setTooltip ("Sets the rotary speed");
    knob.setRange (0.0, 1.0);
    knob.getProperties().set ("barflag", 1);
    knob.getProperties().set ("maxval", 1.0);
    knob.getProperties().set ("fontsize", 0.82);

    addAndMakeVisible (slots);
    slots.setBackgroundColour (juce::Colour (0xff262626));
    slots.setOutlineColour (juce::Colour (0xff4a4a4a));
    for (auto& s : slots.slots)
        s.getProperties().set ("fontsize", 0.9);
    // Inside a constructor this runs RotKnob's own version, which gives the knob its colours
    // before a theme is first applied.
    applyColourTheme();
}

RotKnob::~RotKnob()
{
    attachment.reset();
    knob.setLookAndFeel (nullptr);
}

// The table output g is scaled so that 0 gives 0.01 Hz, 0.5 gives 0.505 Hz and 1 gives 1 Hz,
// rounded down to thousandths. The clamp keeps the lookup position within 0 to 1.
juce::String RotKnob::speedText (double v) const
{
    const double g = (double) curves->lookup (18, (float) juce::jlimit (0.0, 1.0, v));
    const double hz = std::floor (g * 990.0 + 10.0) * 0.001;
    auto text = juce::String (hz);
    // Pads to five characters so that the unit does not shift: "0.01" gains one space, "0.505"
    // none.
    while (text.length() < 5)
        text << " ";
    return text + "Hz";
}

juce::String RotKnob::widthText (double v)
{
    // Rounds down to a whole percentage: 0.305 reads "30" and 1.0 reads "100".
    return juce::String ((int) std::floor (v * 100.0));
}

void RotKnob::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The constructor has set the speed tooltip, so only the width id needs a change.
    if (id == "vec_rotm_wid")
        knob.setTooltip ("Sets the rotary width");
    knob.setName ({});
    attachment.reset();
    if (state.getParameter (id) != nullptr)
        attachment = std::make_unique<VxSliderAttachment> (state, id, knob);
    knob.setParameterId (id);
    slots.attachToParameters (state, id);
    // The text function is chosen after the attachment is made, so one installed by the attachment
    // would not stay. Only the speed text needs this, for its curve table.
    if (isSpeed)
    {
        knob.getProperties().set ("barflag", 1);
        knob.textFromValueFunction = [this] (double v) { return speedText (v); };
    }
    else
    {
        knob.textFromValueFunction = [] (double v) { return widthText (v); };
    }
}

void RotKnob::resized()
{
    // With W 100 and H 50, pw is 43 and t is 5: the box spans 1 to 57 and is inset by 5 at top and
    // bottom, while the slots span 58 to 101 over the full height.
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int pw = (int) (0.43f * (float) W);
    const int t = (int) (0.1f * (float) H);
    knob.setBounds (1, 1 + t, juce::jmax (W - pw - 1, 0), juce::jmax (H - 2 * t, 0));
    slots.setBounds (W - pw + 1, 1, pw, H);
}

void RotKnob::applyColourTheme()
{
    knob.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff262626));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
    // Alpha 0 makes the thumb fully transparent.
    knob.setColour (juce::Slider::thumbColourId, palette->getColour (24, 0).withAlpha ((juce::uint8) 0));
    knob.setColour (juce::Slider::trackColourId, themeColour (24).withAlpha ((juce::uint8) 0x33));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff606060));
    knob.setColour (juce::Slider::textBoxHighlightColourId, palette->getColour (24, 0));
    knob.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (50));
    repaint();
}
