#include "gui/presets/VxOverWritePresetWndw2.h"

#include "gui/editor/TorvinAudioProcessorEditor.h"

VxOverWritePresetWndw2::VxOverWritePresetWndw2 (TorvinAudioProcessorEditor* ownerEditor, const juce::String& fileName,
                                                juce::Colour bg, juce::Colour textColour, juce::Colour buttonFace,
                                                juce::Colour buttonText, juce::Colour buttonOutline,
                                                juce::Colour buttonTextOn)
    : message (fileName + " already exists."), owner (ownerEditor), background (bg), messageText (textColour)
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

void VxOverWritePresetWndw2::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (messageText);
    g.setFont (juce::Font ("SemiBold", (float) getHeight() * 0.16f, juce::Font::plain));
    g.drawFittedText (message, getLocalBounds().removeFromTop (getHeight() / 2).reduced (4), juce::Justification::centred, 2);
}

void VxOverWritePresetWndw2::resized()
{
    auto area = getLocalBounds().reduced (getWidth() / 20, getHeight() / 10);
    area.removeFromTop (area.getHeight() / 2);
    const int gap = getWidth() / 20;
    overwriteButton.setBounds (area.removeFromLeft ((area.getWidth() - gap) / 2));
    area.removeFromLeft (gap);
    saveAsNewButton.setBounds (area);
}

void VxOverWritePresetWndw2::choose (int choice)
{
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();

    if (owner == nullptr)
        return;

    if (choice == 0)
        owner->overwritePendingSavePath();
    else if (choice == 1)
        owner->savePreset (1);
}
