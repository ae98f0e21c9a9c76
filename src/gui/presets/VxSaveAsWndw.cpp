/*
 * Fills a small form from a preset's property tree and writes the edits back only when the user
 * chooses to save. The constructor reads the tree once into the controls; after that the controls
 * hold the edits, and storePresetInfo() copies them out. ValueTree is a shared handle, so that
 * write reaches the tree the caller passed in. Both buttons end in finish(), which stores if
 * asked, closes the surrounding call-out box and passes the choice to the editor.
 */
#include "gui/presets/VxSaveAsWndw.h"

#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/presets/VxPresetEditWndw.h"

namespace
{
// Colours go into component properties as ARGB hex text, alpha first; an opaque dark grey becomes
// "ff202020".
juce::String hex (juce::Colour c) { return juce::String::toHexString ((int) c.getARGB()); }
} // namespace

VxSaveAsWndw::VxSaveAsWndw (TorvinAudioProcessorEditor* ownerEditor, juce::ValueTree presetInfo,
                            const juce::String& defaultAuthor, juce::Colour bg, juce::Colour text, juce::Colour button,
                            juce::Colour buttonOn, juce::Colour buttonTextOff, juce::Colour buttonTextOn)
    : owner (ownerEditor), presetInfoTree (presetInfo), background (bg)
{
    for (auto* b : { &saveButton, &cancelButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&buttonLook.get());
        b->getProperties().set ("bgcolor", hex (bg));
        b->getProperties().set ("outlinecolor", hex (bg.brighter (0.5f)));
        b->getProperties().set ("corner", 4.0);
        b->setColour (juce::TextButton::buttonOnColourId, buttonOn);
        b->setColour (juce::TextButton::buttonColourId, button.darker (0.1f));
        b->setColour (juce::TextButton::textColourOffId, buttonTextOff);
        b->setColour (juce::TextButton::textColourOnId, buttonTextOn);
    }
    saveButton.onClick = [this] { finish (0); };
    cancelButton.onClick = [this] { finish (1); };

    for (auto* editor : { &nameEditor, &authorEditor })
    {
        addAndMakeVisible (editor);
        editor->setSelectAllWhenFocused (true);
        // Return and Escape are passed on to the parent components instead of stopping in the text
        // field.
        editor->setEscapeAndReturnKeysConsumed (false);
        editor->setColour (juce::TextEditor::textColourId, text);
        editor->setColour (juce::TextEditor::backgroundColourId, bg.darker (0.1f));
        editor->setColour (juce::TextEditor::outlineColourId, bg.brighter (0.5f));
        editor->setColour (juce::TextEditor::focusedOutlineColourId, bg.brighter (0.5f));
        editor->setColour (juce::TextEditor::highlightedTextColourId, text.brighter (0.3f));
        editor->setFont (getLookAndFeel().getAlertWindowMessageFont());
        editor->setInputRestrictions (50);
        editor->setMultiLine (false);
        editor->setJustification (juce::Justification::centredLeft);
    }

    const auto name = presetInfoTree["preset_name"].toString();
    // An empty name and the two placeholder names all start the box empty, so the user has to type
    // a real name before saving.
    nameEditor.setText (name.isEmpty() || name == "--------" || name == "Preset" ? juce::String() : name, true);
    nameEditor.onTextChange = [this] { saveButton.setEnabled (nameEditor.getText().isNotEmpty()); };
    // The change handler is attached after the text is set and reacts only to later edits, so the
    // button's first state has to be set here.
    saveButton.setEnabled (nameEditor.getText().isNotEmpty());

    const auto author = presetInfoTree["preset_author"].toString();
    authorEditor.setText (author.isNotEmpty() ? author : defaultAuthor, false);

    for (auto* label : { &nameLabel, &authorLabel, &categoryLabel, &ratingLabel })
    {
        addAndMakeVisible (label);
        label->setLookAndFeel (&labelLook.get());
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false);
        label->setColour (juce::Label::backgroundColourId, bg);
        label->setColour (juce::Label::textColourId, text.darker (0.38f));
        label->getProperties().set ("fontsize", 0.71);
        label->getProperties().set ("fontface", "Medium");
    }

    for (auto* box : { &categoryBox, &ratingBox })
    {
        addAndMakeVisible (box);
        box->getProperties().set ("bgcolor", hex (bg));
        box->getProperties().set ("fontsize", 0.55);
        box->getProperties().set ("fontface", "Medium");
        box->getProperties().set ("arrowsize", 0.1);
        box->setColour (juce::ComboBox::backgroundColourId, bg.darker (0.1f));
        box->setColour (juce::ComboBox::textColourId, text);
        box->setColour (juce::ComboBox::arrowColourId, text);
        box->setColour (juce::ComboBox::outlineColourId, bg.brighter (0.5f));
    }
    // The two boxes share their colours but not their look: the rating list is drawn by the star
    // menu.
    categoryBox.setLookAndFeel (&menuLook.get());
    ratingBox.setLookAndFeel (&starLook.get());

    // Item ids start at 1 because JUCE keeps 0 for "nothing selected"; the code below works with
    // zero-based indexes instead.
    categoryBox.addItemList (VxPresetEditWndw::categoryItems(), 1);
    const int category = presetInfoTree.hasProperty ("preset_cate") ? presetInfoTree["preset_cate"].toString().getIntValue() : 0;
    // The tree stores the category as 100000 plus the list index, so 100003 selects index 3. A
    // missing property gives 0 - 100000, which the clamp turns into the first item.
    categoryBox.setSelectedItemIndex (juce::jlimit (0, 16, category - 100000), juce::dontSendNotification);

    ratingBox.addItemList ({ "5", "4", "3", "2", "1", "0" }, 1);
    // The rating is stored as 400001 plus the list index, and the list counts down: 400001 is
    // index 0, shown as "5", and 400003 is index 2, shown as "3". Without the property index 2 is
    // used.
    int rating = presetInfoTree.hasProperty ("preset_rating")
                     ? presetInfoTree["preset_rating"].toString().getIntValue() - 400001
                     : 2;
    // Text that is not a number reads as 0 and lands far below zero, so it also falls back to
    // index 2. Values past the end stop at index 5, the "0" entry.
    if (rating < 0)
        rating = 2;
    ratingBox.setSelectedItemIndex (juce::jmin (rating, 5), juce::dontSendNotification);
}

VxSaveAsWndw::~VxSaveAsWndw()
{
    // The look pointers are declared after the controls and are therefore destroyed first.
    // Clearing the looks here keeps a control from still pointing at one when its last user lets
    // it go. A control given a look in the constructor belongs in this list.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &saveButton, &cancelButton, &nameLabel,
                                                                       &authorLabel, &categoryLabel, &ratingLabel,
                                                                       &categoryBox, &ratingBox })
        c->setLookAndFeel (nullptr);
}

void VxSaveAsWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void VxSaveAsWndw::resized()
{
    const int W = getWidth(), H = getHeight();
    auto area = getLocalBounds().reduced ((int) (0.1f * (float) W), (int) (0.05f * (float) H));
    area.removeFromBottom (juce::jmin (2, area.getHeight()));
    // Row and gap heights are truncated shares of the inset area. A 300 x 400 form leaves 240 x
    // 358, so R is 63 and G is 12; four rows and three gaps take 288 and leave 70 for the buttons.
    const int R = (int) (0.178f * (float) area.getHeight());
    const int G = (int) (0.2f * (float) R);

    juce::Label* labels[] = { &nameLabel, &authorLabel, &categoryLabel, &ratingLabel };
    juce::Component* controls[] = { &nameEditor, &authorEditor, &categoryBox, &ratingBox };
    for (int row = 0; row < 4; ++row)
    {
        // Each step takes at most what is left, so in a very short form the later rows shrink to
        // nothing.
        if (row > 0)
            area.removeFromTop (juce::jmin (G, area.getHeight()));
        auto rowArea = area.removeFromTop (juce::jmin (R, area.getHeight()));
        const int labelHeight = (int) ((row == 0 ? 0.435f : 0.43f) * (float) rowArea.getHeight());
        auto labelArea = rowArea.removeFromTop (labelHeight);
        // The label is 2 px shorter than the strip cut off for it, which leaves a small gap above
        // the control. In a 63 px first row the strip is 27, the label 25 and the control 36.
        labels[row]->setBounds (labelArea.withHeight (juce::jmax (0, labelHeight - 2)));
        controls[row]->setBounds (rowArea);
    }

    // The button height derives from the name box, so the rows must be laid out first. A 36 px box
    // gives a 30 px strip at the bottom; at 240 px wide each button gets 104, with 32 between
    // them.
    const int stripHeight = juce::jmin (area.getHeight(), (int) (0.86f * (float) nameEditor.getHeight()));
    const auto strip = area.removeFromBottom (stripHeight);
    const int buttonWidth = (int) (0.435f * (float) strip.getWidth());
    saveButton.setBounds (strip.getX(), strip.getY(), buttonWidth, strip.getHeight());
    cancelButton.setBounds (strip.getRight() - buttonWidth, strip.getY(), buttonWidth, strip.getHeight());
}

juce::File VxSaveAsWndw::folderForNewPreset (const juce::File& start, const juce::String& presetRoot)
{
    // The absolute-path test comes before the File is built, because JUCE's File constructor
    // expects an absolute path. Only an exact match with the root changes the proposal; a
    // subfolder of it is returned as it is.
    if (presetRoot.isEmpty() || ! juce::File::isAbsolutePath (presetRoot) || start != juce::File (presetRoot))
        return start;

    auto user = start.getChildFile ("User");
    if (! user.isDirectory())
        user.createDirectory();
    return user;
}

void VxSaveAsWndw::storePresetInfo()
{
    // An invalid tree has nowhere to keep properties, so the form then closes without storing.
    if (! presetInfoTree.isValid())
        return;
    presetInfoTree.setProperty ("preset_name", VxPresetEditWndw::strippedName (nameEditor.getText()), nullptr);
    presetInfoTree.setProperty ("preset_author", authorEditor.getText(), nullptr);
    // These offsets mirror the ones the constructor subtracts and must change together with them:
    // category index 3 is stored as 100003, rating index 2 as 400003. The null undo manager keeps
    // the writes out of any undo history.
    presetInfoTree.setProperty ("preset_cate", categoryBox.getSelectedItemIndex() + 100000, nullptr);
    presetInfoTree.setProperty ("preset_rating", ratingBox.getSelectedItemIndex() + 400001, nullptr);
}

void VxSaveAsWndw::finish (int choice)
{
    if (choice == 0)
        storePresetInfo();

    // dismiss() only posts a message, so this form still exists when owner is read below. Outside
    // a call-out box there is nothing to close.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();

    // The safe pointer turns null if the editor has been deleted meanwhile. Cancel is reported
    // too, so the editor has to look at the choice.
    if (owner != nullptr)
        owner->launchSaveAsFileChooser (choice);
}
