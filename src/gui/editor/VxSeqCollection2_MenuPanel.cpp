/*
 * Builds a one-row tool strip and forwards its clicks to whichever editor or main panel encloses
 * it, looked up at click time. Without such a parent a click has no effect beyond the button's own
 * state. Geometry is worked out in two steps: updateLayout computes rectangles from the size and
 * the value-display flag, then resized hands them to the components. The preset button doubles as
 * a name display, fed first from the state tree and later by changes of a Value.
 */
#include "gui/editor/VxSeqCollection2_MenuPanel.h"

#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxOverWritePresetWndw.h"

namespace
{
constexpr auto leftRight = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

// Each channel c becomes 255 - (255 - c) / 1.1; alpha kept.
juce::Colour brightenedByTenth (juce::Colour c)
{
    // Moves a channel towards white by a share of its distance from 255, then truncates: 0 becomes
    // 23, 100 becomes 114 and 255 stays.
    auto channel = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / 1.1f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

VxSeqCollection2_MenuPanel::VxSeqCollection2_MenuPanel (juce::ValueTree tree) : stateTree (tree)
{
    const auto role0 = themeColour (0);

    struct ButtonSetup
    {
        juce::TextButton* button;
        const char* text;
        const char* id;
        const char* tooltip;
        int edges;
    };
    // One row per button, from left to right. The edges flatten the sides where neighbours meet,
    // so only the outer ends of the row stay free.
    const ButtonSetup buttons[] = {
        { &versionLabel, "ver 1.4.6", "", "", juce::Button::ConnectedOnRight },
        { &menuButton, "Menu", "menu", "Menu", leftRight },
        { &presetButton, "Preset", "preset", "Preset", leftRight },
        { &previousButton, "<", "preset_left", "Previous preset", leftRight },
        { &nextButton, ">", "preset_right", "Next preset", leftRight },
        { &saveButton, "Save", "save", "Overwrites the existing preset", leftRight },
        { &saveAsButton, "Save As", "saveas", "Saves as a new preset", leftRight },
        { &undoButton, "Undo", "undo", "Undo", leftRight },
        { &redoButton, "Redo", "redo", "Redo", leftRight },
        { &browserButton, "Browser", "", "Opens the preset browser", juce::Button::ConnectedOnLeft },
    };

    productLabel.setText ("TORVIN", juce::dontSendNotification);
    productLabel.setJustificationType (juce::Justification::centredLeft);
    makerLabel.setText ("Vastrel", juce::dontSendNotification);
    makerLabel.setJustificationType (juce::Justification::centredRight);

    for (auto* label : { &productLabel, &makerLabel })
    {
        label->setLookAndFeel (&labelLook.get());
        label->setEditable (false, false, false);
        label->setColour (juce::Label::backgroundColourId, role0);
        label->setColour (juce::Label::textColourId, juce::Colour (0xffa0a0a0));
    }

    addAndMakeVisible (productLabel);
    for (const auto& b : buttons)
    {
        b.button->setButtonText (b.text);
        b.button->setComponentID (b.id);
        b.button->setTooltip (b.tooltip);
        b.button->setConnectedEdges (b.edges);
        b.button->setLookAndFeel (&buttonLook.get());
        b.button->setColour (juce::TextButton::buttonColourId, brightenedByTenth (role0));
        b.button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
        b.button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffaaaaaa));
        b.button->setColour (juce::TextButton::textColourOnId, role0);
        // The version text is a button only to match the look of the row. It gets no listener, and
        // mouse clicks are switched off for it below.
        if (b.button != &versionLabel)
            b.button->addListener (this);
        addAndMakeVisible (*b.button);
    }
    addAndMakeVisible (makerLabel);

    versionLabel.setInterceptsMouseClicks (false, false);
    undoButton.setEnabled (false);
    redoButton.setEnabled (false);
    // The button flips its own toggle state before buttonClicked runs, and keeps it until the next
    // click.
    browserButton.setClickingTogglesState (true);

    // Styled here but not added as a child; setValueDisplayShown does that.
    valueDisplay.setLookAndFeel (&valueDisplayLook.get());
    VxStyleProperties::writeNumber (valueDisplay, "fontsize", 0.9);
    VxStyleProperties::writeColour (valueDisplay, "bgcolor", role0);
    valueDisplay.setText ("-----", juce::dontSendNotification);
    valueDisplay.setJustificationType (juce::Justification::centred);
    valueDisplay.setEditable (false, false, false);
    valueDisplay.setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    valueDisplay.setColour (juce::Label::textColourId, juce::Colour (0xffa0a0a0));

    // Without a stored name the button keeps the text "Preset".
    if (stateTree.hasProperty (presetNameId))
        presetButton.setButtonText (stateTree.getProperty (presetNameId).toString());

    presetNameValue.addListener (this);
}

VxSeqCollection2_MenuPanel::~VxSeqCollection2_MenuPanel()
{
    presetNameValue.removeListener (this);
    // Components must let go of a look-and-feel before it is deleted. The value display is handled
    // separately below because it is a child only while shown.
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
    valueDisplay.setLookAndFeel (nullptr);
}

// Worked example used below: a panel of 1020 x 42 has margin m = 5, top t = 6 and height h = 34.
// Both end labels get 64, which leaves a = 882 between them. The clamps to zero keep widths from
// going negative in a tiny panel.
void VxSeqCollection2_MenuPanel::updateLayout()
{
    const int W = getWidth(), H = getHeight();
    auto part = [] (float f, int v) { return (int) (f * (float) v); };

    const int m = juce::jmax (part (0.005f, W), 2);
    const int t = juce::jmin (H - 2, part (0.15f, H));
    const int h = juce::jmax ((H - 2) - t, 0);

    int a = juce::jmax (W - 2 * m, 0);
    const int w1 = juce::jmin (a, part (0.063f, W));
    a -= w1;
    productBounds = { m, t, w1, h };
    const int w2 = juce::jmin (a, part (0.063f, W));
    a -= w2;
    makerBounds = { m + w1 + a, t, w2, h };

    int x = m + w1;
    int b = 0;
    valueDisplayBounds = {};
    if (valueDisplayShown)
    {
        const int g = juce::jmax (part (0.01f, a), 2);
        x += g;
        b = juce::jmax (a - 2 * g, 0);
        // The display takes its share from the right end of the row: with a = 882, g is 8, b 866
        // and v 160. After the gap g2 = 11 and 2 pixels on each side, it lies at x = 796, 145
        // wide, and 706 remain for the buttons.
        const int v = juce::jmin (b, part (0.185f, b));
        const int g2 = juce::jmin (v, juce::jmax (part (0.07f, v), 2));
        valueDisplayBounds = { x + (b - v) + g2 + 2, t, juce::jmax (v - g2 - 4, 0), h };
        b -= v;
    }
    else
    {
        // Without the display the side gaps are wider: a = 882 gives g = 61 and b = 760.
        const int g = juce::jmax (part (0.07f, a), 2);
        x += g;
        b = juce::jmax (a - 2 * g, 0);
    }

    const int c = part (0.03f, b);
    x += c;
    b = juce::jmax (b - 2 * c, 0);

    slotBounds.clearQuick();
    int rest = b;
    // Hands out the row from left to right and never more than is left, so slots cannot overlap.
    // Once the row is used up, later slots get width 0.
    auto take = [&] (int wanted)
    {
        const int w = juce::jlimit (0, rest, wanted);
        slotBounds.add ({ x, t, w, h });
        x += w;
        rest -= w;
        return w;
    };

    // The first slot is a tenth of the row and the unit for the others. For b = 716 it is 71, the
    // menu slot 31 and the preset slot 227. The order of these calls must match slotButtons in
    // resized.
    const int w0 = take (part (0.1f, b));
    take (part (0.45f, w0));
    take (part (3.2f, w0));
    const int previous = take (part (0.28f, w0));
    // Reuses the width actually granted, so both arrows match unless space runs out.
    take (previous);
    take (part (0.63f, w0));
    take (part (0.83f, w0));
    take (part (0.63f, w0));
    take (part (0.63f, w0));
    // The last slot takes the remainder, including what truncation left over, so the row ends
    // exactly at its right edge: 159 of 716 in the example.
    take (rest);
}

void VxSeqCollection2_MenuPanel::resized()
{
    updateLayout();

    juce::TextButton* slotButtons[numSlots] = { &versionLabel, &menuButton, &presetButton, &previousButton, &nextButton,
                                                &saveButton, &saveAsButton, &undoButton, &redoButton, &browserButton };
    for (int i = 0; i < numSlots; ++i)
    {
        // Each slot but the last is inset by one pixel per side, which leaves gaps between the
        // buttons: a slot 19 wide holds a button of 17. Slots under 3 pixels give width 0 instead
        // of a negative one.
        const auto r = slotBounds[i];
        if (i == browserSlot)
            slotButtons[i]->setBounds (r);
        else
            slotButtons[i]->setBounds (r.getX() + 1, r.getY(), r.getWidth() >= 3 ? r.getWidth() - 2 : 0, r.getHeight());
    }

    productLabel.setBounds (productBounds);
    makerLabel.setBounds (makerBounds);
    valueDisplay.setBounds (valueDisplayBounds);
}

void VxSeqCollection2_MenuPanel::applyColourTheme()
{
    valueDisplay.setColour (juce::Label::textColourId, themeColour (24));
    repaint();
}

// Choice 0 sends the save command and 1 the save-as command; other values are ignored, as is any
// choice made while no editor encloses the panel.
void VxSeqCollection2_MenuPanel::handleSaveChoice (int choice)
{
    if (choice != 0 && choice != 1)
        return;
    if (auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>())
        editor->handleMenuCommand (choice == 0 ? VxMainMenuHandler::savePresetCommand : VxMainMenuHandler::saveAsCommand);
}

void VxSeqCollection2_MenuPanel::valueChanged (juce::Value& value)
{
    // An empty name is skipped, so the button keeps its last text instead of going blank.
    const auto text = value.toString();
    if (text.isNotEmpty())
        presetButton.setButtonText (text);
}

void VxSeqCollection2_MenuPanel::buttonClicked (juce::Button* button)
{
    if (button == &browserButton)
    {
        if (auto* main = findParentComponentOfClass<Torvin_MainPanel>())
            main->updatePresetBrowserVisibility();
        return;
    }

    // Saving asks first: this click opens the question and sends no command itself.
    if (button == &saveButton)
    {
        confirmOverwrite();
        // Resets the pressed or hover look at once, since the next mouse events may go to the box
        // just opened.
        saveButton.setState (juce::Button::buttonNormal);
        return;
    }

    // The remaining buttons all need the editor, so one check covers them.
    auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    if (button == &menuButton)
        editor->showMainMenu (menuButton);
    else if (button == &presetButton)
    {
        editor->showPresetFolderMenu (presetButton);
        presetButton.setState (juce::Button::buttonNormal);
    }
    else if (button == &previousButton)
        editor->stepPreset (0);
    else if (button == &nextButton)
        editor->stepPreset (1);
    else if (button == &saveAsButton)
    {
        editor->handleMenuCommand (VxMainMenuHandler::saveAsCommand);
        saveAsButton.setState (juce::Button::buttonNormal);
    }
    else if (button == &undoButton)
        editor->performUndoRedo (0);
    else if (button == &redoButton)
        editor->performUndoRedo (1);
}

void VxSeqCollection2_MenuPanel::confirmOverwrite()
{
    auto question = std::make_unique<VxOverWritePresetWndw> (
        this, "Overwrite existing file?", juce::Colour (0xff303030), juce::Colour (0xffdddddd), juce::Colour (0xff303030),
        juce::Colour (0xffdddddd), juce::Colour (0xffdddddd), juce::Colour (0xff303030));

    auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    const int w = editor->getWidth();
    // Both sides derive from the editor's width, so the question keeps its proportions: a width of
    // 1005 gives 190 x 100.
    question->setSize ((int) (0.19f * (float) w), (int) (0.1f * (float) w));
    // The box becomes a child of the editor, so the save button's area has to be in the editor's
    // coordinates. The box takes ownership of the question and deletes itself when dismissed.
    const auto area = editor->getLocalArea (&saveButton, saveButton.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (question), area, editor);
    TorvinAudioProcessorEditor::setCallOutColours (box);
}

void VxSeqCollection2_MenuPanel::setValueDisplayShown (bool shown)
{
    // Set before resized is called, because updateLayout reads it to divide the row.
    valueDisplayShown = shown;
    valueDisplay.setEnabled (shown);
    if (shown)
        addAndMakeVisible (valueDisplay);
    else
        removeChildComponent (&valueDisplay);
    // Called directly because the panel's own size has not changed, so nothing else would trigger
    // a new layout.
    resized();
}

// Both buttons start disabled, so undo and redo stay unavailable until this is called. The flags
// keep the same two values as the buttons.
void VxSeqCollection2_MenuPanel::setUndoRedoEnabled (bool undo, bool redo)
{
    canUndo = undo;
    canRedo = redo;
    undoButton.setEnabled (undo);
    redoButton.setEnabled (redo);
}
