/*
 * Edits four values of the current preset in a form that works on the shared PresetInfo tree. The
 * constructor fills the fields from the tree and turns stored numbers into list positions;
 * applyEdits checks the name, turns positions back into numbers and writes them, and
 * closeWithButton dismisses the box and passes the button's command id to the browser. Values must
 * be in the tree before that last call, because rewritePresetInfo reads them from there.
 */
#include "gui/presets/VxPresetEditWndw.h"

#include "core/PresetFileHandler.h"
#include "gui/presets/VxPresetManager2.h"

namespace
{
// An opaque colour gives eight digits, alpha first, such as ff303030.
juce::String hex (juce::Colour c) { return juce::String::toHexString ((int) c.getARGB()); }
} // namespace

const juce::StringArray& VxPresetEditWndw::categoryItems()
{
    // The position is what gets stored, as 100000 plus the index, so Guitars is 100005. Reordering
    // or inserting entries would change the meaning of existing files, and positions 1 to 16 line
    // up with the browser's categoryRows.
    static const juce::StringArray items { "None",        "Arp",     "Bass",   "Brass",  "Drums", "Guitars",
                                           "Leads",       "Mallets", "Keys/Organs", "Pads", "Rhythmic", "SFX",
                                           "Soundscapes", "Strings", "Synths", "Vocals", "Wind" };
    return items;
}

juce::String VxPresetEditWndw::strippedName (const juce::String& typed)
{
    // A/B: 1 becomes AB 1; blanks and dots stay.
    return typed.removeCharacters ("\\/:*?|<>\"");
}

VxPresetEditWndw::VxPresetEditWndw (VxPresetManager2* owner, juce::ValueTree info, juce::Colour c1, juce::Colour c2,
                                    juce::Colour c3, juce::Colour c4, juce::Colour c5, juce::Colour c6)
    : presetInfo (info), browser (owner), colour1 (c1)
{
    // Ids follow the order of the list: Update gets 0 and Cancel 1. rewritePresetInfo acts on 0
    // alone, so the order matters. No command manager is attached; the id is just carried by the
    // button.
    int commandId = 0;
    for (auto* button : { &updateButton, &cancelButton })
    {
        addAndMakeVisible (button);
        button->setLookAndFeel (&buttonLook.get());
        button->getProperties().set ("bgcolor", hex (c1));
        button->getProperties().set ("outlinecolor", hex (c1.brighter (0.5f)));
        button->getProperties().set ("corner", 4.0);
        button->setColour (juce::TextButton::buttonColourId, c3.darker (0.1f));
        button->setColour (juce::TextButton::buttonOnColourId, c4);
        button->setColour (juce::TextButton::textColourOffId, c5);
        button->setColour (juce::TextButton::textColourOnId, c6);
        button->setEnabled (true);
        button->setCommandToTrigger (nullptr, commandId++, false);
    }
    updateButton.onClick = [this] { applyEdits(); };
    cancelButton.onClick = [this] { closeWithButton (cancelButton); };

    for (auto* editor : { &nameEditor, &authorEditor })
    {
        addAndMakeVisible (editor);
        editor->setSelectAllWhenFocused (true);
        // Escape and Return travel on to the parent components.
        editor->setEscapeAndReturnKeysConsumed (false);
        editor->setColour (juce::TextEditor::backgroundColourId, c1.darker (0.1f));
        editor->setColour (juce::TextEditor::outlineColourId, c1.brighter (0.5f));
        editor->setColour (juce::TextEditor::focusedOutlineColourId, c1.brighter (0.5f));
        editor->setColour (juce::TextEditor::textColourId, c2);
        editor->setColour (juce::TextEditor::highlightedTextColourId, c2.brighter (0.3f));
        editor->setInputRestrictions (50);
        editor->setMultiLine (false);
        editor->setJustification (juce::Justification::centredLeft);
    }

    const auto name = presetInfo["preset_name"].toString();
    // Placeholder names open as an empty field. The false suppresses the change callback, which is
    // why the button's state is also set by hand below.
    nameEditor.setText (name.isEmpty() || name == "--------" || name == "Preset" ? juce::String() : name, false);
    nameEditor.onTextChange = [this] { updateButton.setEnabled (nameEditor.getText().isNotEmpty()); };
    updateButton.setEnabled (nameEditor.getText().isNotEmpty());
    authorEditor.setText (presetInfo["preset_author"].toString(), false);

    for (auto* label : { &nameLabel, &authorLabel, &categoryLabel, &ratingLabel })
    {
        addAndMakeVisible (label);
        label->setLookAndFeel (&labelLook.get());
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false);
        label->setColour (juce::Label::backgroundColourId, c1);
        label->setColour (juce::Label::textColourId, c2.darker (0.38f));
        label->getProperties().set ("fontsize", 0.71);
        label->getProperties().set ("fontface", "Medium");
    }

    for (auto* box : { &categoryBox, &ratingBox })
    {
        addAndMakeVisible (box);
        box->setLookAndFeel (box == &categoryBox ? (juce::LookAndFeel*) &menuLook.get() : &starLook.get());
        box->getProperties().set ("bgcolor", hex (c1));
        box->getProperties().set ("fontsize", 0.55);
        box->getProperties().set ("fontface", "Medium");
        box->getProperties().set ("arrowsize", 0.1);
        box->setColour (juce::ComboBox::backgroundColourId, c1.darker (0.1f));
        box->setColour (juce::ComboBox::outlineColourId, c1.brighter (0.5f));
        box->setColour (juce::ComboBox::textColourId, c2);
        box->setColour (juce::ComboBox::arrowColourId, c2);
    }

    categoryBox.addItemList (categoryItems(), 1);
    // A missing property counts as 0, and 0 - 100000 is clamped to None; 100005 selects Guitars.
    const int category = presetInfo.hasProperty ("preset_cate") ? presetInfo["preset_cate"].toString().getIntValue() : 0;
    categoryBox.setSelectedItemIndex (juce::jlimit (0, 16, category - 100000), juce::dontSendNotification);

    ratingBox.addItemList ({ "5", "4", "3", "2", "1", "0" }, 1);
    // 400001 is the first item, 5, and 400006 the last, 0. A missing property or anything lower
    // shows 3, anything higher 0.
    int rating = presetInfo.hasProperty ("preset_rating") ? presetInfo["preset_rating"].toString().getIntValue() - 400001 : 2;
    if (rating < 0)
        rating = 2;
    ratingBox.setSelectedItemIndex (juce::jmin (rating, 5), juce::dontSendNotification);
}

VxPresetEditWndw::~VxPresetEditWndw()
{
    // The shared looks are declared after the widgets and are therefore released before them, so
    // no widget may still point at one.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &updateButton, &cancelButton, &nameLabel,
                                                                       &authorLabel, &categoryLabel, &ratingLabel,
                                                                       &categoryBox, &ratingBox })
        c->setLookAndFeel (nullptr);
}

void VxPresetEditWndw::paint (juce::Graphics& g)
{
    g.fillAll (colour1);
}

void VxPresetEditWndw::resized()
{
    updateLayout();
}

void VxPresetEditWndw::updateLayout()
{
    const int W = getWidth(), H = getHeight();
    const int c = (int) (0.1f * (float) W);
    const int d = (int) (0.035f * (float) H);
    auto area = juce::Rectangle<int> (c, d, juce::jmax (0, W - 2 * c), juce::jmax (0, H - 2 * d));
    area.setHeight (area.getHeight() - juce::jmin (area.getHeight(), 2));
    const int a = area.getHeight();
    const int B = juce::jmin (a, (int) (0.175f * (float) a));
    const int G = (int) (0.2f * (float) B);

    juce::Label* labels[] = { &nameLabel, &authorLabel, &categoryLabel, &ratingLabel };
    juce::Component* fields[] = { &nameEditor, &authorEditor, &categoryBox, &ratingBox };
    int y = d;
    // left is the height not yet handed out; each row takes at most what remains, so a very low
    // form squeezes the later rows instead of running past its bottom. At a height of 400 the area
    // is 370, rows are 64, gaps 12, and 78 stays for the buttons.
    int left = a;
    for (int row = 0; row < 4; ++row)
    {
        if (row > 0)
        {
            const int gap = juce::jmin (left, G);
            y += gap;
            left -= gap;
        }
        const int rowHeight = row == 0 ? B : juce::jmin (left, B);
        left -= rowHeight;
        const int A = row == 0 ? juce::jmin (B, (int) (0.435f * (float) B))
                               : juce::jmin (rowHeight, (int) (0.43f * (float) rowHeight));
        labels[row]->setBounds (c, y, area.getWidth(), juce::jmax (0, A - 2));
        fields[row]->setBounds (c, y + A, area.getWidth(), rowHeight - A);
        y += rowHeight;
    }

    const float fontHeight = juce::jlimit (0.1f, 10000.0f, 0.68f * (float) nameEditor.getHeight());
    const auto font = VxCLAF_Base::makeFont ("Medium", fontHeight);
    for (auto* editor : { &nameEditor, &authorEditor })
    {
        // setFont covers text typed from now on, applyFontToAllText what is already there.
        editor->setFont (font);
        editor->applyFontToAllText (font);
    }

    const int R = left;
    const int buttonHeight = juce::jmin (R, (int) (0.9f * (float) nameEditor.getHeight()));
    const int buttonWidth = juce::jmax (0, (int) (0.435f * (float) area.getWidth()));
    // Puts the buttons on the bottom edge of the space the rows left over.
    const int buttonY = y + R - buttonHeight;
    cancelButton.setBounds (c, buttonY, buttonWidth, buttonHeight);
    updateButton.setBounds (area.getRight() - buttonWidth, buttonY, buttonWidth, buttonHeight);
}

void VxPresetEditWndw::applyEdits()
{
    const auto typed = nameEditor.getText();
    if (typed.isEmpty())
        return;

    // The rules of Save As, on the name as typed: "../x" is a path, not "..x".
    if (const auto refusal = PresetFileHandler::refuseTypedName (typed))
    {
        // The box goes first, then the message; the tree stays untouched.
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
        if (browser != nullptr)
            browser->showNameRefusal (*refusal);
        return;
    }

    // The new name gets its own property, since rewritePresetInfo compares it with preset_name to
    // tell a rename from a plain edit.
    presetInfo.setProperty ("preset_name_new", strippedName (typed), nullptr);
    presetInfo.setProperty ("preset_author", authorEditor.getText(), nullptr);
    presetInfo.setProperty ("preset_cate", categoryBox.getSelectedItemIndex() + 100000, nullptr);
    presetInfo.setProperty ("preset_rating", ratingBox.getSelectedItemIndex() + 400001, nullptr);
    closeWithButton (updateButton);
}

void VxPresetEditWndw::closeWithButton (juce::Button& button)
{
    // dismiss is asynchronous, so the form is still alive for the browser call; the browser may
    // open another box from there, for instance when the new name is taken.
    const int commandId = button.getCommandID();
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();

    if (browser != nullptr)
        browser->rewritePresetInfo (commandId);
}
