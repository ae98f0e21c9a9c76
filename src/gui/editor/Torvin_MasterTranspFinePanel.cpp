#include "gui/editor/Torvin_MasterTranspFinePanel.h"

#include "gui/editor/MasterBoxLayout.h"
#include "gui/laf/VxStyleProperties.h"

#include <cmath>

Torvin_MasterTranspFinePanel::Torvin_MasterTranspFinePanel()
{
    boxFillColour = themeColour (24).darker (3.0f).getARGB();
    boxOutlineColour = 0xff000000;
    panelColour = themeColour (2).getARGB();

    addAndMakeVisible (boxDrawable);
    boxDrawable.toBack();
    boxDrawable.setInterceptsMouseClicks (false, false);

    setupLabel (tuneCaption, "Tune");
    setupLabel (fineCaption, "Fine");
    setupNumberBox (tuneBox, "Sets the global pitch (-12 to +12 semitones)");
    setupNumberBox (fineBox, "Sets the global pitch (-100 to +100 cents)");
}

void Torvin_MasterTranspFinePanel::setupLabel (juce::Label& caption, const juce::String& text)
{
    addAndMakeVisible (caption);
    caption.setLookAndFeel (&labelLook.get());
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false, false, false);
    caption.setColour (juce::Label::backgroundColourId, juce::Colour (boxFillColour));
    caption.setColour (juce::Label::textColourId, themeColour (24).withAlpha ((juce::uint8) 0x99));
    VxStyleProperties::writeNumber (caption, "fontsize", 0.69);
    caption.getProperties().set ("fontface", "SemiBold");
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
    box.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true);
    box.getProperties().set ("barflag", 0);
    box.setTooltip (tooltip);
}

Torvin_MasterTranspFinePanel::~Torvin_MasterTranspFinePanel()
{
    attachments.clear();
    for (auto* c : { static_cast<juce::Component*> (&tuneCaption), static_cast<juce::Component*> (&fineCaption),
                     static_cast<juce::Component*> (&tuneBox), static_cast<juce::Component*> (&fineBox) })
        c->setLookAndFeel (nullptr);
    boxDrawable.removeAllChildren();
}

juce::String Torvin_MasterTranspFinePanel::valueText (double value)
{
    const auto whole = (juce::int64) std::floor (value);
    return (value > 0.0 ? "+" : "") + juce::String (whole);
}

void Torvin_MasterTranspFinePanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachments.clear();
    for (auto [box, id] : { std::pair<FxKnob*, const char*> { &tuneBox, "synth_transp" }, { &fineBox, "synth_fine" } })
    {
        if (state.getParameter (id) != nullptr)
            attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, id, *box));
        box->setParameterId (id);
    }
    for (auto* box : { &tuneBox, &fineBox })
    {
        box->textFromValueFunction = [] (double v) { return valueText (v); };
        box->updateText();
    }
}

void Torvin_MasterTranspFinePanel::resized()
{
    const auto layout = MasterBoxLayout::compute (getWidth(), getHeight());
    boxPath.clear();
    if (! layout.box.isEmpty())
        boxPath.addRoundedRectangle (layout.box.toFloat(), 0.5f);
    tuneCaption.setBounds (layout.caption1);
    fineCaption.setBounds (layout.caption2);
    tuneBox.setBounds (layout.control1);
    fineBox.setBounds (layout.control2);
    boxDrawable.setBounds (getLocalBounds());
    updateBox();
}

void Torvin_MasterTranspFinePanel::updateBox()
{
    boxDrawable.removeAllChildren();
    if (boxPath.isEmpty())
        return;
    boxFill.setPath (boxPath);
    boxFill.setFill (juce::FillType (juce::Colour (boxFillColour)));
    boxOutline.setPath (boxPath);
    boxOutline.setFill (juce::FillType (juce::Colours::transparentBlack));
    boxOutline.setStrokeType (juce::PathStrokeType (1.5f));
    boxOutline.setStrokeFill (juce::FillType (juce::Colour (boxOutlineColour)));
    boxDrawable.addAndMakeVisible (boxFill);
    boxDrawable.addAndMakeVisible (boxOutline);
}

void Torvin_MasterTranspFinePanel::applyColourTheme()
{
    panelColour = 0xff000000;
    boxFillColour = themeColour (30).darker (0.3f).getARGB();
    boxOutlineColour = 0xff161616;
    for (auto* caption : { &tuneCaption, &fineCaption })
        caption->setColour (juce::Label::textColourId, juce::Colour (0x66cccccc));
    for (auto* box : { &tuneBox, &fineBox })
    {
        box->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd6d6d6));
        box->setColour (juce::Slider::trackColourId, juce::Colour (0));
        box->setColour (juce::Slider::backgroundColourId, juce::Colour (0));
        box->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0));
    }
    updateBox();
    repaint();
}
