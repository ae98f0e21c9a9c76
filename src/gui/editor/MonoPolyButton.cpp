/*
 * Shows a caption above a toggle that reads Mono or Poly. It starts unbound with a placeholder
 * caption; attachToParameter puts in the real text and ties the toggle to a parameter. An unknown
 * parameter id leaves it without a binding, which isAttached reports.
 */
#include "gui/editor/MonoPolyButton.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxButtonAttachment.h"

MonoPolyButton::MonoPolyButton()
{
    setupLabel();
    setupChoiceButton();
    applyColours();
}

void MonoPolyButton::setupLabel()
{
    addAndMakeVisible (caption);
    caption.setLookAndFeel (&labelLook.get());
    caption.setText ("----", juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false, false, false);
    VxStyleProperties::writeNumber (caption, "fontsize", 0.75);
    caption.getProperties().set ("fontface", "Medium");
}

void MonoPolyButton::setupChoiceButton()
{
    addAndMakeVisible (switchButton);
    switchButton.setLookAndFeel (&switchLook.get());
    // A JUCE button does not keep a state by default; with this each click flips it, so it can
    // stand for a two-valued parameter.
    switchButton.setClickingTogglesState (true);
    switchButton.setTooltip ("Sets the mono/poly states of the modulation source");
    VxStyleProperties::writeNumber (switchButton, "fontsize", 0.73);
    switchButton.getProperties().set ("choice1", "Mono");
    switchButton.getProperties().set ("choice2", "Poly");
}

MonoPolyButton::~MonoPolyButton()
{
    // The binding refers to switchButton, so it ends before the button is taken apart.
    attachment.reset();
    switchButton.setLookAndFeel (nullptr);
    caption.setLookAndFeel (nullptr);
}

void MonoPolyButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                        const juce::String& captionText)
{
    caption.setText (captionText, juce::dontSendNotification);
    // Dropped before the new one is built, as the assignment below would otherwise let two
    // bindings hold the button for a moment. It also means an unknown id does not keep the former
    // parameter bound.
    attachment.reset();
    if (state.getParameter (parameterId) != nullptr)
        attachment = std::make_unique<VxButtonAttachment> (state, parameterId, switchButton);
}

void MonoPolyButton::resized()
{
    auto inner = getLocalBounds().reduced (1);
    inner.setSize (juce::jmax (inner.getWidth(), 0), juce::jmax (inner.getHeight(), 0));
    caption.setBounds (inner.removeFromTop ((int) (0.45f * (float) inner.getHeight())));
    // This share is taken from what the caption left over. At height 63 the inner height is 61:
    // the caption gets 27, the switch 30 of the remaining 34, and 4 pixels stay between them.
    switchButton.setBounds (inner.removeFromBottom ((int) (0.9f * (float) inner.getHeight())));
}

void MonoPolyButton::applyColours()
{
    const auto role24 = themeColour (24), role29 = themeColour (29);
    caption.setColour (juce::Label::backgroundColourId, role29);
    // Theme 4 takes its caption colour from the palette; the others share a fixed grey.
    caption.setColour (juce::Label::textColourId, themeIndex == 4 ? role24.darker (0.5f) : juce::Colour (0xff707070));
    VxStyleProperties::writeColour (switchButton, "bgcolor", role29);
    switchButton.setColour (juce::TextButton::buttonColourId, role24.withAlpha ((juce::uint8) 0x80));
    switchButton.setColour (juce::TextButton::buttonOnColourId, role24);
    switchButton.setColour (juce::TextButton::textColourOffId, role24.darker (0.3f));
    // Role 24 is the button's colour when on, so the text switches to role 30 to stay distinct.
    switchButton.setColour (juce::TextButton::textColourOnId, themeColour (30));
}

void MonoPolyButton::applyColourTheme()
{
    applyColours();
    repaint();
}
