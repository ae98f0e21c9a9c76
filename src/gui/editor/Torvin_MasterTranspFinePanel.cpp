/*
 * Shows two captioned number boxes for the global pitch, one in semitones and one in cents, and
 * connects them to their host parameters. The constructor prepares the captions and boxes,
 * attachParameters binds them and then installs the signed text format, and the frame layout and
 * common theming come from the base class helpers. The children hold the look by pointer, so the
 * destructor takes it off them again.
 */
#include "gui/editor/Torvin_MasterTranspFinePanel.h"

#include "gui/laf/VxStyleProperties.h"

#include <cmath>
#include "gui/toolkit/VxSliderAttachment.h"

Torvin_MasterTranspFinePanel::Torvin_MasterTranspFinePanel()
{
    // Has to be set before the setupNumberBox calls below, which read it for the box colours.
    boxFillColour = themeColour (24).darker (3.0f).getARGB();

    setupLabel (tuneCaption, "Tune");
    setupLabel (fineCaption, "Fine");
    setupNumberBox (tuneBox, "Sets the global pitch (-12 to +12 semitones)");
    setupNumberBox (fineBox, "Sets the global pitch (-100 to +100 cents)");
}

void Torvin_MasterTranspFinePanel::setupNumberBox (FxKnob& box, const juce::String& tooltip)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&numbBoxLook.get());
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    VxStyleProperties::writeNumber (box, "fontsize", 0.75);
    const juce::Colour fill (boxFillColour);
    for (auto id : { juce::Slider::backgroundColourId, juce::Slider::textBoxBackgroundColourId, juce::Slider::thumbColourId,
                     juce::Slider::trackColourId, juce::Slider::textBoxOutlineColourId })
        box.setColour (id, fill);
    box.setColour (juce::Slider::textBoxTextColourId, themeColour (24));
    box.setColour (juce::Slider::textBoxHighlightColourId, themeColour (24));
    box.setVelocityBasedMode (false);
    // Velocity mode is off, but the last argument lets a modifier key switch to it during a drag,
    // and these values apply then.
    box.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true);
    box.getProperties().set ("barflag", 0);
    box.setTooltip (tooltip);
}

Torvin_MasterTranspFinePanel::~Torvin_MasterTranspFinePanel()
{
    // The bindings go first, then the children drop the look, since JUCE expects no component to
    // use a look that is being destroyed.
    attachments.clear();
    for (auto* c : { static_cast<juce::Component*> (&tuneCaption), static_cast<juce::Component*> (&fineCaption),
                     static_cast<juce::Component*> (&tuneBox), static_cast<juce::Component*> (&fineBox) })
        c->setLookAndFeel (nullptr);
}

juce::String Torvin_MasterTranspFinePanel::valueText (double value)
{
    // floor rounds downwards, so -2.5 gives -3 where a plain cast would give -2. A minus sign
    // comes with the number itself; only the plus is added by hand.
    const auto whole = (juce::int64) std::floor (value);
    return (value > 0.0 ? "+" : "") + juce::String (whole);
}

void Torvin_MasterTranspFinePanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Drops earlier bindings, so a repeated call does not leave two attachments on one box.
    attachments.clear();
    for (auto [box, id] : { std::pair<FxKnob*, const char*> { &tuneBox, "synth_transp" }, { &fineBox, "synth_fine" } })
    {
        // An unknown parameter is skipped without an error; the box still gets its id below.
        if (state.getParameter (id) != nullptr)
            attachments.add (new VxSliderAttachment (state, id, *box));
        box->setParameterId (id);
    }
    for (auto* box : { &tuneBox, &fineBox })
    {
        // Installed after the attachments are made, so it replaces a formatter set while binding;
        // updateText then shows the current value in this format.
        box->textFromValueFunction = [] (double v) { return valueText (v); };
        box->updateText();
    }
}

void Torvin_MasterTranspFinePanel::resized()
{
    layOutBox (tuneCaption, fineCaption, tuneBox, fineBox);
}

void Torvin_MasterTranspFinePanel::applyColourTheme()
{
    applyBoxTheme (tuneCaption, fineCaption);
    for (auto* box : { &tuneBox, &fineBox })
    {
        box->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd6d6d6));
        // An alpha of 0 makes these parts fully transparent, in place of the fill from
        // setupNumberBox.
        box->setColour (juce::Slider::trackColourId, juce::Colour (0));
        box->setColour (juce::Slider::backgroundColourId, juce::Colour (0));
        box->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0));
    }
    updateBox();
    repaint();
}
