/*
 * Offers two ways out when a name is already taken. Both buttons end in choose, which reports 0
 * for overwriting or 1 for saving as new to the owner's handleSaveChoice and then dismisses the
 * call-out box; the window itself touches no file.
 */
#include "gui/presets/VxOverWritePresetWndw.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/toolkit/VxGuiBase.h"

VxOverWritePresetWndw::VxOverWritePresetWndw (VxGuiBase* ownerPanel, const juce::String& text,
                                              juce::Colour bg, juce::Colour textColour, juce::Colour buttonFace,
                                              juce::Colour buttonText, juce::Colour buttonOutline,
                                              juce::Colour buttonTextOn)
    : owner (ownerPanel), message (text), background (bg), messageText (textColour)
{
    for (auto* button : { &overwriteButton, &saveAsNewButton })
    {
        button->setColour (juce::TextButton::buttonColourId, buttonFace);
        button->setColour (juce::TextButton::buttonOnColourId, buttonText);
        button->setColour (juce::TextButton::textColourOffId, buttonText);
        button->setColour (juce::TextButton::textColourOnId, buttonTextOn);
        button->setColour (juce::ComboBox::outlineColourId, buttonOutline);
        addAndMakeVisible (button);
    }

    overwriteButton.onClick = [this] { choose (0); };
    saveAsNewButton.onClick = [this] { choose (1); };
}

VxOverWritePresetWndw::~VxOverWritePresetWndw() = default;

void VxOverWritePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (messageText);
    g.setFont (VxCLAF_Base::makeFont ("SemiBold", (float) getHeight() * 0.16f));
    // The text keeps to the upper half because resized puts the buttons in the lower one; change
    // both together.
    g.drawFittedText (message, getLocalBounds().removeFromTop (getHeight() / 2).reduced (4), juce::Justification::centred, 2);
}

void VxOverWritePresetWndw::resized()
{
    auto area = getLocalBounds().reduced (getWidth() / 20, getHeight() / 10);
    area.removeFromTop (area.getHeight() / 2);
    const int gap = getWidth() / 20;
    // At 200 by 100 the inset leaves 180 by 80, the lower half is 40 high, and a gap of 10 gives
    // each button 85. An odd pixel goes to the second button.
    overwriteButton.setBounds (area.removeFromLeft ((area.getWidth() - gap) / 2));
    area.removeFromLeft (gap);
    saveAsNewButton.setBounds (area);
}

void VxOverWritePresetWndw::choose (int choice)
{
    // Without an owner a click just closes the box.
    if (owner != nullptr)
        owner->handleSaveChoice (choice);

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
