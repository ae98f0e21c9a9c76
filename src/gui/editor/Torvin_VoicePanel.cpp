#include "gui/editor/Torvin_VoicePanel.h"

#include "gui/editor/MasterBoxLayout.h"
#include "gui/laf/VxStyleProperties.h"

Torvin_VoicePanel::Torvin_VoicePanel()
{
    boxFillColour = themeColour (24).withAlpha ((juce::uint8) 0x80).getARGB();
    boxOutlineColour = 0xff000000;
    panelColour = themeColour (2).getARGB();

    addAndMakeVisible (boxDrawable);
    boxDrawable.toBack();
    boxDrawable.setInterceptsMouseClicks (false, false);

    setupLabel (modeCaption, "Mode");
    setupLabel (voiceCaption, "Voice");
    setupComboBox (modeBox, "Sets the voice mode");
    setupComboBox (voiceBox, "Sets the max number(16) of voices");

    modeBox.addItem ("Poly", 1);
    modeBox.addItem ("Mono", 2);
    modeBox.addItem ("Legato", 3);
    for (int id = 1; id <= 15; ++id)
        voiceBox.addItem (juce::String (id + 1), id);

    modeBox.onChange = [this] { voiceBox.setVisible (modeBox.getSelectedItemIndex() == 0); };
}

void Torvin_VoicePanel::setupLabel (juce::Label& caption, const juce::String& text)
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

void Torvin_VoicePanel::setupComboBox (VxComboBox& box, const juce::String& tooltip)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&menuLook.get());
    box.getProperties().set ("bgcolor", juce::Colour (boxFillColour).toString());
    VxStyleProperties::writeNumber (box, "fontsize", 0.62);
    box.getProperties().set ("fontface", "Medium");
    VxStyleProperties::writeNumber (box, "arrowsize", 0.05);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (boxFillColour));
    box.setColour (juce::ComboBox::textColourId, themeColour (24));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::outlineColourId, themeColour (24).withAlpha ((juce::uint8) 0));
    box.setTooltip (tooltip);
}

Torvin_VoicePanel::~Torvin_VoicePanel()
{
    modeBox.onChange = nullptr;
    attachments.clear();
    for (auto* c : { static_cast<juce::Component*> (&modeCaption), static_cast<juce::Component*> (&voiceCaption),
                     static_cast<juce::Component*> (&modeBox), static_cast<juce::Component*> (&voiceBox) })
        c->setLookAndFeel (nullptr);
    boxDrawable.removeAllChildren();
}

void Torvin_VoicePanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachments.clear();
    for (auto [box, id] : { std::pair<VxComboBox*, const char*> { &modeBox, "synth_voicemode" }, { &voiceBox, "synth_voicenumb" } })
    {
        if (state.getParameter (id) != nullptr)
            attachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, id, *box));
        box->setParameterId (id);
    }
}

void Torvin_VoicePanel::resized()
{
    const auto layout = MasterBoxLayout::compute (getWidth(), getHeight());
    boxPath.clear();
    if (! layout.box.isEmpty())
        boxPath.addRoundedRectangle (layout.box.toFloat(), 0.5f);
    modeCaption.setBounds (layout.caption1);
    voiceCaption.setBounds (layout.caption2);
    modeBox.setBounds (layout.control1);
    voiceBox.setBounds (layout.control2);
    boxDrawable.setBounds (getLocalBounds());
    updateBox();
}

void Torvin_VoicePanel::updateBox()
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

void Torvin_VoicePanel::applyColourTheme()
{
    panelColour = 0xff000000;
    boxFillColour = themeColour (30).darker (0.3f).getARGB();
    boxOutlineColour = 0xff161616;
    for (auto* caption : { &modeCaption, &voiceCaption })
        caption->setColour (juce::Label::textColourId, juce::Colour (0x66cccccc));
    for (auto* box : { &modeBox, &voiceBox })
    {
        box->setColour (juce::ComboBox::textColourId, juce::Colour (0xffd6d6d6));
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colour (0));
        box->setColour (juce::ComboBox::outlineColourId, themeColour (24).withAlpha ((juce::uint8) 0));
    }
    updateBox();
    repaint();
}
