/*
 * Offers a fixed set of choices in two drop-down lists and ties them to plug-in parameters. The
 * lists are filled at construction, before attachParameters binds them, so the attachments meet
 * boxes that already hold their items. From then on the attachments link boxes and parameters, and
 * the only logic left here is the mode list's change callback. Box layout and caption colours are
 * delegated to the base class.
 */
#include "gui/editor/Torvin_VoicePanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

Torvin_VoicePanel::Torvin_VoicePanel()
{
    boxFillColour = themeColour (24).withAlpha ((juce::uint8) 0x80).getARGB();

    setupLabel (modeCaption, "Mode");
    setupLabel (voiceCaption, "Voice");
    setupComboBox (modeBox, "Sets the voice mode");
    setupComboBox (voiceBox, "Sets the max number(16) of voices");

    modeBox.addItem ("Poly", 1);
    modeBox.addItem ("Mono", 2);
    modeBox.addItem ("Legato", 3);
    // Ids run one behind the text, because the choice starts at two voices: id 1 reads "2" and id
    // 15 reads "16".
    for (int id = 1; id <= 15; ++id)
        voiceBox.addItem (juce::String (id + 1), id);

    // Index 0 is "Poly", so this depends on the order of the items above. With nothing selected
    // the index is -1, which hides the voice list too.
    modeBox.onChange = [this] { voiceBox.setVisible (modeBox.getSelectedItemIndex() == 0); };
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
    // The callback goes first, so no selection change during teardown can run it. The attachments
    // follow while their boxes still exist.
    modeBox.onChange = nullptr;
    attachments.clear();
    for (auto* c : { static_cast<juce::Component*> (&modeCaption), static_cast<juce::Component*> (&voiceCaption),
                     static_cast<juce::Component*> (&modeBox), static_cast<juce::Component*> (&voiceBox) })
        c->setLookAndFeel (nullptr);
}

void Torvin_VoicePanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Emptied first, so a second call does not leave two attachments on one box.
    attachments.clear();
    for (auto [box, id] : { std::pair<VxComboBox*, const char*> { &modeBox, "synth_voicemode" }, { &voiceBox, "synth_voicenumb" } })
    {
        // A parameter missing from the state leaves its box unbound, but the box still receives
        // the id.
        if (state.getParameter (id) != nullptr)
            attachments.add (new VxComboBoxAttachment (state, id, *box));
        box->setParameterId (id);
    }
}

void Torvin_VoicePanel::resized()
{
    layOutBox (modeCaption, voiceCaption, modeBox, voiceBox);
}

void Torvin_VoicePanel::applyColourTheme()
{
    applyBoxTheme (modeCaption, voiceCaption);
    for (auto* box : { &modeBox, &voiceBox })
    {
        box->setColour (juce::ComboBox::textColourId, juce::Colour (0xffd6d6d6));
        // Replaces the fill set at construction with full transparency; the "bgcolor" property
        // keeps its earlier value.
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colour (0));
        box->setColour (juce::ComboBox::outlineColourId, themeColour (24).withAlpha ((juce::uint8) 0));
    }
    updateBox();
    repaint();
}
