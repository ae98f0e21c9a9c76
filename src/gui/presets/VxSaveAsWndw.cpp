#include "gui/presets/VxSaveAsWndw.h"

#include "gui/editor/TorvinAudioProcessorEditor.h"

VxSaveAsWndw::VxSaveAsWndw (TorvinAudioProcessorEditor* ownerEditor, juce::ValueTree presetInfo,
                            const juce::String& defaultAuthor, juce::Colour bg, juce::Colour caption,
                            juce::Colour fieldBackground, juce::Colour fieldText, juce::Colour buttonText,
                            juce::Colour buttonFace)
    : owner (ownerEditor), presetInfoTree (presetInfo), background (bg), captionText (caption)
{
    nameEditor.setText (presetInfoTree.getProperty ("preset_name").toString(), false);
    const auto author = presetInfoTree.getProperty ("preset_author").toString();
    authorEditor.setText (author.isNotEmpty() ? author : defaultAuthor, false);

    for (auto* editor : { &nameEditor, &authorEditor })
    {
        editor->setColour (juce::TextEditor::backgroundColourId, fieldBackground);
        editor->setColour (juce::TextEditor::textColourId, fieldText);
        editor->setSelectAllWhenFocused (true);
        addAndMakeVisible (editor);
    }

    for (auto* button : { &saveButton, &cancelButton })
    {
        button->setColour (juce::TextButton::buttonColourId, buttonFace);
        button->setColour (juce::TextButton::textColourOffId, buttonText);
        addAndMakeVisible (button);
    }

    saveButton.onClick = [this] { finish (0); };
    cancelButton.onClick = [this] { finish (1); };
}

void VxSaveAsWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (captionText);
    g.setFont (juce::Font ("Medium", (float) getHeight() * 0.06f, juce::Font::plain));
    const int rowH = getHeight() / 8;
    g.drawText ("Preset Name", 8, rowH / 2, getWidth() - 16, rowH, juce::Justification::centredLeft);
    g.drawText ("Author", 8, rowH * 3, getWidth() - 16, rowH, juce::Justification::centredLeft);
}

void VxSaveAsWndw::resized()
{
    const int rowH = getHeight() / 8;
    nameEditor.setBounds (8, rowH * 3 / 2, getWidth() - 16, rowH);
    authorEditor.setBounds (8, rowH * 4, getWidth() - 16, rowH);
    auto buttons = juce::Rectangle<int> (8, rowH * 6, getWidth() - 16, rowH);
    saveButton.setBounds (buttons.removeFromLeft (buttons.getWidth() / 2).reduced (4, 0));
    cancelButton.setBounds (buttons.reduced (4, 0));
}

void VxSaveAsWndw::finish (int choice)
{
    if (choice == 0)
    {
        presetInfoTree.setProperty ("preset_name", nameEditor.getText().trim(), nullptr);
        presetInfoTree.setProperty ("preset_author", authorEditor.getText().trim(), nullptr);
    }

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();

    if (owner != nullptr)
        owner->launchSaveAsFileChooser (choice);
}
