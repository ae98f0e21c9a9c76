/*
 * Builds the settings page and serves two kinds of controls: some are bound to host parameters by
 * attachments, others write into the processor's settings through changeSettings, which also saves
 * them. The editor and the main panel are looked up through the parent chain at each use, so those
 * paths do nothing while the page is outside them. Follow-up work, such as relabelling the
 * modulation sources or saving the author name, is left to short timers instead of running inside
 * the handler. The layout code rebuilds the outline path, and updateBackground turns that path
 * into the drawn background.
 */
#include "gui/editor/Torvin_SettingPanel.h"

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "params/ParameterIds.h"

namespace
{
// Truncates instead of rounding: part (0.15f, 99) is 14.85 and gives 14.
int part (float f, int v) { return (int) (f * (float) v); }

// Insets each side by d and stops at a size of 0, so a width of 10 with d = 6 gives 0 and not -2.
juce::Rectangle<int> shrunk (juce::Rectangle<int> r, int d)
{
    return { r.getX() + d, r.getY() + d, juce::jmax (r.getWidth() - 2 * d, 0), juce::jmax (r.getHeight() - 2 * d, 0) };
}
} // namespace

Torvin_SettingPanel::Torvin_SettingPanel (const juce::Value& defaultAuthor)
{
    addAndMakeVisible (backgroundLayer);
    backgroundLayer.toBack();
    backgroundLayer.setInterceptsMouseClicks (false, false);

    setupLabel (modSourceCaption, "Mod Source");
    setupLabel (monoModeCaption, "Mono Mode");
    setupLabel (modPanelCaption, "Mod Panel");
    setupLabel (tuneRangeCaption, "OSC Tune Mod Range");
    for (int i = 0; i < 3; ++i)
        setupLabel (oscCaptions[i], "OSC" + juce::String (i + 1));
    setupLabel (valueDisplayCaption, "Value Display");
    setupLabel (monoPolyCaption, "Mod Source Mono/Poly Setting");
    setupLabel (midiOutCaption, "MidiOut");
    setupLabel (authorCaption, "Default Preset Author Name");
    // setupLabel has already written the common size 0.8, so these smaller sizes must come after
    // it.
    VxStyleProperties::writeNumber (monoModeCaption, "fontsize", 0.68);
    VxStyleProperties::writeNumber (tuneRangeCaption, "fontsize", 0.63);
    for (auto& caption : oscCaptions)
        VxStyleProperties::writeNumber (caption, "fontsize", 0.6);
    VxStyleProperties::writeNumber (valueDisplayCaption, "fontsize", 0.67);
    VxStyleProperties::writeNumber (monoPolyCaption, "fontsize", 0.58);
    VxStyleProperties::writeNumber (midiOutCaption, "fontsize", 0.67);
    VxStyleProperties::writeNumber (authorCaption, "fontsize", 0.65);

    for (auto& b : tuneRangeButtons)
        addAndMakeVisible (b);
    for (auto& b : monoPolyButtons)
        addAndMakeVisible (b);

    setupChoiceButton (modSource1Switch, "C-Pressure", "Arp Mod Unit 1", "Selects Channel Pressure or Arp Mod Unit 1 to use for a mod source");
    setupChoiceButton (modSource2Switch, "ModWheel", "Arp Mod Unit 2", "Selects ModWheel or Arp Mod Unit 2 to use for a mod source");
    setupChoiceButton (monoModeSwitch, "1", "2", "Selects the mode of the mono voice mode");
    setupChoiceButton (modPanelSwitch, "Bottom Right", "Float Window", "Selects the appearance of mod panel");
    // These two switches report through buttonClicked, which refreshes the source labels; the
    // destructor removes the listener again.
    modSource1Switch.addListener (this);
    modSource2Switch.addListener (this);

    modPanelSwitch.onClick = [this]
    {
        // JUCE flips the toggle before it calls onClick, so this is the newly chosen state: on is
        // stored as 1, off as 0.
        const bool floating = modPanelSwitch.getToggleState();
        changeSettings ([floating] (PluginSettingState& s) { s.modPanelPosition = floating ? 1 : 0; });
        // Only the change to the floating window has to close a shown bottom panel; switching back
        // opens nothing here.
        if (floating)
            if (auto* main = findParentComponentOfClass<Torvin_MainPanel>())
                if (main->isBottomModPanelShown())
                    main->hideBottomModPanel();
    };

    for (auto* b : { &popupButton, &topBarButton, &midiOutButton })
        setupFlatButton (*b);

    popupButton.onClick = [this]
    {
        const bool on = popupButton.getToggleState();
        // True means that an editor was found and the setting changed, even if saving failed, so
        // the display still follows the new value. The editor reacts from its timer, after this
        // handler has returned.
        if (changeSettings ([on] (PluginSettingState& s) { s.popupValueDisplay = on; }))
            if (auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>())
                editor->startTimer (TorvinAudioProcessorEditor::valuePopupTimer, 100);
    };
    topBarButton.onClick = [this]
    {
        const bool on = topBarButton.getToggleState();
        if (changeSettings ([on] (PluginSettingState& s) { s.topBarValueDisplay = on; }))
            if (auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>())
                editor->startTimer (TorvinAudioProcessorEditor::valueDisplayTimer, 100);
    };

    setupAuthorEditor (defaultAuthor);
    applyColours();
}

void Torvin_SettingPanel::setupLabel (juce::Label& caption, const juce::String& text)
{
    addAndMakeVisible (caption);
    caption.setLookAndFeel (&labelLook.get());
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false, false, false);
    caption.getProperties().set ("fontface", "Medium");
    VxStyleProperties::writeNumber (caption, "fontsize", 0.8);
}

// Makes one toggle button act as a two-way switch: off stands for the first text and on for the
// second. The texts are stored as the properties "choice1" and "choice2", not as the button text.
void Torvin_SettingPanel::setupChoiceButton (juce::TextButton& button, const juce::String& offText, const juce::String& onText,
                                             const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&choiceLook.get());
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    button.getProperties().set ("choice1", offText);
    button.getProperties().set ("choice2", onText);
}

void Torvin_SettingPanel::setupFlatButton (juce::TextButton& button)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&flatLook.get());
    button.setClickingTogglesState (true);
    VxStyleProperties::writeNumber (button, "fontsize", 0.63);
}

void Torvin_SettingPanel::setupAuthorEditor (const juce::Value& defaultAuthor)
{
    addAndMakeVisible (authorEditor);
    authorEditor.setSelectAllWhenFocused (true);
    // Leaves Escape and Return to the parent components.
    authorEditor.setEscapeAndReturnKeysConsumed (false);
    authorEditor.setMultiLine (false);
    authorEditor.setJustification (juce::Justification::centred);
    authorEditor.setFont (getLookAndFeel().getAlertWindowMessageFont());
    authorEditor.setTooltip ("This name is used for default preset author name");
    // The editor now shares its text value with defaultAuthor, so typing changes that value
    // directly and no copying back is needed.
    authorEditor.getTextValue().referTo (defaultAuthor);
    // Each edit restarts the timer, so a run of typing ends in one save: with edits at 0, 100 and
    // 200 ms it comes at about 500 ms.
    authorEditor.onTextChange = [this] { startTimer (authorSaveTimer, authorSaveDelayMs); };
}

Torvin_SettingPanel::~Torvin_SettingPanel()
{
    // Stopped first, so that no save callback can arrive while the page is being taken apart.
    stopTimer (authorSaveTimer);
    modSource1Switch.removeListener (this);
    modSource2Switch.removeListener (this);
    // The two paths are members of this page, while a DrawableComposite deletes the children it
    // still holds when it is destroyed, so they are taken out of it here.
    backgroundLayer.removeAllChildren();
    attachments.clear();
    for (auto* caption : allCaptions())
        caption->setLookAndFeel (nullptr);
    for (auto* b : { &modSource1Switch, &modSource2Switch, &monoModeSwitch, &modPanelSwitch, &popupButton, &topBarButton,
                     &midiOutButton })
        b->setLookAndFeel (nullptr);
}

// The single list used for colouring, for searching and for detaching the look in the destructor.
// A new caption has to be added here as well, or it misses all three.
juce::Array<juce::Label*> Torvin_SettingPanel::allCaptions()
{
    return { &modSourceCaption, &monoModeCaption, &modPanelCaption, &tuneRangeCaption, &oscCaptions[0], &oscCaptions[1],
             &oscCaptions[2], &valueDisplayCaption, &monoPolyCaption, &midiOutCaption, &authorCaption };
}

// Returns the first caption whose text matches exactly, upper and lower case included, or nullptr
// when there is none.
juce::Label* Torvin_SettingPanel::findCaption (const juce::String& text)
{
    for (auto* caption : allCaptions())
        if (caption->getText() == text)
            return caption;
    return nullptr;
}

template <typename Change>
bool Torvin_SettingPanel::changeSettings (Change&& change)
{
    auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>();
    // Without an editor the change is not run at all, and the caller learns this from the result.
    if (editor == nullptr)
        return false;
    // Works on the processor's own settings by reference, so the change is in force before the
    // save is tried.
    change (static_cast<PluginSettingState&> (editor->getProcessor()));
    // A failed save does not undo the change; it stays in memory, the user gets a message and the
    // result is still true.
    if (! editor->getProcessor().saveSettings())
        editor->showSettingsNotSavedMessage();
    return true;
}

// Meant to run once per page: nothing is cleared first, so a second call would add another set of
// attachments to the same buttons.
void Torvin_SettingPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto [button, id] : { std::pair<juce::Button*, const char*> { &modSource1Switch, "settings_modsrc1" },
                               { &modSource2Switch, "settings_modsrc2" },
                               { &monoModeSwitch, "settings_monomode" },
                               { &midiOutButton, "midioutonoff" } })
        if (state.getParameter (id) != nullptr)
            attachments.add (new VxButtonAttachment (state, id, *button));

    // The array counts from 0 and the oscillator ids from 1, so button 0 belongs to oscillator 1.
    for (int i = 0; i < 3; ++i)
        tuneRangeButtons[i].attachToParameter (state, ParameterIds::oscillator (i + 1, "_tunerng"));

    // Requests the labels once without a click, so that they match the switches as just bound.
    refreshModSourceLabels();

    const char* captions[4] = { "Velocity", "KeyTrk", "Alternate", "Random" };
    // The parameter numbers start at 4: "Velocity" gets "settings_modsrcmpstate4" and "Random"
    // gets "settings_modsrcmpstate7".
    for (int i = 0; i < 4; ++i)
        monoPolyButtons[i].attachToParameter (state, "settings_modsrcmpstate" + juce::String (i + 4), captions[i]);
}

// Cuts the page into columns by slicing rectangles, so the order of the cuts matters: four columns
// come off the left, then the author and value display columns off the right, and MIDI out gets
// what remains between them. A page of 1010 by 200 gives m = 8, c = 15 and A = (15, 8, 980, 184);
// the inset f = 9 then leaves B at 962 by 166.
void Torvin_SettingPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    backgroundLayer.setBounds (getLocalBounds());

    const int m = juce::jlimit (1, 10, part (0.008f, W));
    const int c = part (0.015f, W);
    const juce::Rectangle<int> A (c, m, juce::jmax (W - 2 * c, 0), juce::jmax (H - 2 * m, 0));

    outlinePath.clear();
    // With no height the path stays empty, which updateBackground takes as nothing to draw.
    if (A.getHeight() > 0)
        outlinePath.addRoundedRectangle ((float) (c - 4), (float) A.getY(), (float) (A.getWidth() + 8), (float) A.getHeight(), 3.0f);
    updateBackground();

    const int f = juce::jmax (part (0.05f, A.getHeight()), 2);
    auto B = shrunk (A, f);
    const int bHeight = B.getHeight();

    // Column 1: the two source switches over the modulation-panel switch.
    auto col1 = B.removeFromLeft (part (0.15f, B.getWidth()));
    // Measured on the full height of B, so the lower part gets 40% and the source switches keep
    // the other 60%.
    auto bottomSlice = col1.removeFromBottom (part (0.4f, B.getHeight()));
    auto topSlice = col1;
    const int k = part (0.195f, topSlice.getHeight());
    modSourceCaption.setBounds (shrunk (topSlice.removeFromTop (k), 1));
    topSlice.removeFromTop (part (0.1f, topSlice.getHeight()));
    const int s = part (0.28f, topSlice.getHeight());
    modSource1Switch.setBounds (shrunk (topSlice.removeFromTop (s), 1));
    topSlice.removeFromTop (part (0.5f, s));
    modSource2Switch.setBounds (shrunk (topSlice.removeFromTop (s), 1));

    // T is also the caption height of the later columns, which keeps their captions in one line.
    // With B 166 high, the upper part is 100 and both k and T are 19.
    const int T = juce::jmin (k, bottomSlice.getHeight());
    modPanelCaption.setBounds (shrunk (bottomSlice.removeFromTop (T), 1));
    bottomSlice.removeFromTop (part (0.15f, bottomSlice.getHeight()));
    modPanelSwitch.setBounds (shrunk (bottomSlice.removeFromTop (part (0.55f, bottomSlice.getHeight())), 1));

    // R is fixed once the first column is gone, and later widths are based on it and not on the
    // shrinking B. From B = 962 the first column takes 144, so R = 818, the gap D = 26 and w3 =
    // 98.
    const int R = B.getWidth();
    const int D = part (0.032f, R);
    const int w3 = part (0.12f, R);

    // Column 2: the mono/poly grid.
    B.removeFromLeft (D);
    auto col2 = B.removeFromLeft (part (0.17f, R - D));
    monoPolyCaption.setBounds (col2.removeFromTop (T));
    col2.removeFromTop (part (0.02f, col2.getHeight()));
    col2.removeFromBottom (2);
    const int G = col2.getHeight();
    const int bw = part (0.485f, col2.getWidth()), bh = part (0.24f, G), g = part (0.08f, G);
    // Centres two rows and their gap in the height left. With G = 143 the rows are 34 and the gap
    // is 11, so (143 - 68 - 11) / 2 = 32 stays free above.
    const int rowTop = col2.getY() + (G - 2 * bh - g) / 2;
    const int rightX = col2.getRight() - bw;
    // Buttons 0 and 1 fill the left side from top to bottom, 2 and 3 the right side.
    monoPolyButtons[0].setBounds (col2.getX(), rowTop, bw, bh);
    monoPolyButtons[1].setBounds (col2.getX(), rowTop + bh + g, bw, bh);
    monoPolyButtons[2].setBounds (rightX, rowTop, bw, bh);
    monoPolyButtons[3].setBounds (rightX, rowTop + bh + g, bw, bh);

    // Column 3: mono mode.
    B.removeFromLeft (D);
    auto col3 = B.removeFromLeft (w3);
    monoModeCaption.setBounds (col3.removeFromTop (T));
    col3.removeFromTop (part (0.2f, col3.getHeight()));
    monoModeSwitch.setBounds (col3.removeFromTop (part (1.2f, T)));

    // Column 4: tune ranges.
    B.removeFromLeft (D);
    auto col4 = B.removeFromLeft (part (1.3f, w3));
    const int w4 = col4.getWidth();
    tuneRangeCaption.setBounds (col4.removeFromTop (T));
    col4.removeFromTop (part (0.1f, col4.getHeight()));
    const int cw = part (0.3f, w4), sp = part (0.035f, w4);
    // Centres three cells and two gaps. For w4 = 127, cw is 38 and sp is 4, so the row starts (127
    // - 114 - 8) / 2 = 2 pixels in.
    const int rowX = col4.getX() + (w4 - 3 * cw - 2 * sp) / 2;
    auto oscRow = col4.removeFromTop (T);
    col4.removeFromTop (part (0.1f, col4.getHeight()));
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<int> cell (rowX + i * (cw + sp), oscRow.getY(), cw, oscRow.getHeight());
        oscCaptions[i].setBounds (cell);
        // By now col4 begins below the caption row and its gap, so its top is where the buttons
        // start. Each is one pixel narrower than its cell on either side.
        tuneRangeButtons[i].setBounds (cell.getX() + 1, col4.getY(), juce::jmax (cw - 2, 0), 4 * cell.getHeight());
    }

    // Author column at the right end.
    auto authorCol = B.removeFromRight (part (0.19f, R));
    // Leaves about 9% of the column free on the right: a width of 155 gives 155 - 13 = 142.
    const int aw = authorCol.getWidth() - part (0.09f, authorCol.getWidth());
    authorCaption.setBounds (authorCol.getX(), authorCol.getY(), aw, juce::jmin (T, authorCol.getHeight()));
    authorCol.removeFromTop (T);
    authorCol.removeFromTop (part (0.2f, authorCol.getHeight()));
    authorEditor.setBounds (authorCol.getX(), authorCol.getY(), aw, part (1.2f, T));

    // Value display column.
    B.removeFromRight (D);
    auto valueCol = B.removeFromRight (w3);
    valueDisplayCaption.setBounds (valueCol.removeFromTop (T));
    valueCol.removeFromTop (part (0.2f, valueCol.getHeight()));
    const int hp = part (1.2f, T);
    const int inset = part (0.1f, w3);
    popupButton.setBounds (valueCol.removeFromTop (hp).reduced (inset, 0));
    valueCol.removeFromTop (part (0.2f, valueCol.getHeight()));
    topBarButton.setBounds (valueCol.removeFromTop (hp).reduced (inset, 0));

    // MIDI out: what is left between the tune ranges and the value display.
    auto midiCol = B.reduced (part (0.12f, B.getWidth()), 0);
    // In the example the left columns and gaps use 437 of the 818 pixels and the right ones 279.
    // Of the 102 left, 12 are trimmed on each side, so this column is 78 wide.
    midiOutCaption.setBounds (midiCol.removeFromTop (T));
    // Takes its size from popupButton, which therefore has to be placed before this point.
    const int mw = juce::jmax (popupButton.getWidth() - 4, 0), mh = popupButton.getHeight();
    // The button's centre lies 30% of the way down the space below the caption: with bHeight = 166
    // and T = 19 that is 44 pixels.
    const int centreY = midiOutCaption.getBottom() + part (0.3f, bHeight - T);
    midiOutButton.setBounds (midiCol.getX() + (midiCol.getWidth() - mw) / 2, centreY - mh / 2, mw, mh);

    updateBackground();
}

void Torvin_SettingPanel::updateBackground()
{
    // The layer is emptied before the path is tested, so an empty outline also removes a
    // background drawn earlier.
    backgroundLayer.removeAllChildren();
    if (outlinePath.isEmpty())
        return;

    backgroundFill.setFill (juce::FillType (themeColour (29)));
    backgroundFill.setPath (outlinePath);
    juce::Path stroke;
    // Turns the half-pixel line into a shape of its own, so that the outline can be drawn as a
    // plain fill on top of the background.
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, outlinePath);
    backgroundOutline.setFill (juce::FillType (themeColour (29).brighter (0.3f)));
    backgroundOutline.setPath (stroke);
    backgroundLayer.addAndMakeVisible (backgroundFill);
    backgroundLayer.addAndMakeVisible (backgroundOutline);
}

void Torvin_SettingPanel::applyColours()
{
    const auto role24 = themeColour (24), role29 = themeColour (29);

    const auto captionText = themeIndex == 4 ? role24.darker (0.5f) : juce::Colour (0xff707070);
    for (auto* caption : allCaptions())
    {
        caption->setColour (juce::Label::backgroundColourId, role29);
        caption->setColour (juce::Label::textColourId, captionText);
    }
    // The loop above has coloured these three as well, so their fixed grey must be set after it;
    // in theme 4 they differ from the other captions.
    for (auto& caption : oscCaptions)
        caption.setColour (juce::Label::textColourId, juce::Colour (0xff707070));

    for (auto* b : { &modSource1Switch, &modSource2Switch, &monoModeSwitch, &modPanelSwitch })
    {
        VxStyleProperties::writeColour (*b, "bgcolor", role29);
        b->setColour (juce::TextButton::buttonColourId, role24.withAlpha ((juce::uint8) 0x80));
        b->setColour (juce::TextButton::buttonOnColourId, role24);
        b->setColour (juce::TextButton::textColourOffId, role24.darker (0.3f));
        b->setColour (juce::TextButton::textColourOnId, role29);
    }

    authorEditor.setColour (juce::TextEditor::backgroundColourId, role29.darker (0.3f));
    if (themeIndex == 4)
    {
        authorEditor.setColour (juce::TextEditor::textColourId, role24);
        authorEditor.setColour (juce::TextEditor::highlightedTextColourId, role24);
        authorEditor.setColour (juce::TextEditor::outlineColourId, role24.darker (0.5f));
        authorEditor.setColour (juce::TextEditor::focusedOutlineColourId, role24);
    }
    else
    {
        authorEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffcccccc));
        authorEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffdddddd));
        authorEditor.setColour (juce::TextEditor::outlineColourId, role29.brighter (0.5f));
        authorEditor.setColour (juce::TextEditor::focusedOutlineColourId, role29.brighter (0.5f));
    }
    // A colour set on a JUCE text editor applies to text entered later, so text already there has
    // to be recoloured separately.
    authorEditor.applyColourToAllText (authorEditor.findColour (juce::TextEditor::textColourId));

    for (auto* b : { &popupButton, &topBarButton, &midiOutButton })
    {
        VxStyleProperties::writeColour (*b, "bgcolor", role29);
        VxStyleProperties::writeColour (*b, "outlinecolor", role29);
        VxStyleProperties::writeColour (*b, "focuscolor", role24);
        b->setColour (juce::TextButton::buttonColourId, role29.brighter (0.15f));
        b->setColour (juce::TextButton::buttonOnColourId, role24);
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff707070));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    }
}

void Torvin_SettingPanel::applyColourTheme()
{
    for (auto& b : tuneRangeButtons)
    {
        // The index is handed over before the call, so the button colours itself for the new theme
        // and not the previous one.
        b.themeIndex = themeIndex;
        b.applyColourTheme();
    }
    for (auto& b : monoPolyButtons)
    {
        b.themeIndex = themeIndex;
        b.applyColourTheme();
    }
    applyColours();
    updateBackground();
    repaint();
}

void Torvin_SettingPanel::setValuePopupEnabled (bool on)
{
    // Sent without a notification, so the click handler does not run and save a setting that is
    // only being displayed.
    popupButton.setToggleState (on, juce::dontSendNotification);
}

void Torvin_SettingPanel::setTopBarValueDisplay (bool on)
{
    topBarButton.setToggleState (on, juce::dontSendNotification);
}

void Torvin_SettingPanel::setModPanelPosition (int position)
{
    // The silent update skips the switch's onClick, so the closing of a shown bottom panel is
    // repeated below.
    modPanelSwitch.setToggleState (position == 1, juce::dontSendNotification);
    if (modPanelSwitch.getToggleState())
        if (auto* main = findParentComponentOfClass<Torvin_MainPanel>())
            if (main->isBottomModPanelShown())
                main->hideBottomModPanel();
}

void Torvin_SettingPanel::buttonClicked (juce::Button* button)
{
    if (button == &modSource1Switch || button == &modSource2Switch)
        refreshModSourceLabels();
}

void Torvin_SettingPanel::refreshModSourceLabels()
{
    // The relabelling runs from the source panel's timer 100 ms later, not inside this call.
    // Outside a main panel nothing happens.
    if (auto* main = findParentComponentOfClass<Torvin_MainPanel>())
        main->modSrcPanel.startTimer (Torvin_ModSrcPanel::relabelTimer, 100);
}

void Torvin_SettingPanel::timerCallback (int timerId)
{
    if (timerId != authorSaveTimer)
        return;
    // JUCE timers repeat until they are stopped; this makes the save happen once per pause in
    // typing.
    stopTimer (authorSaveTimer);
    // The change is empty because the edited name has already reached the shared Value; the call
    // is made for its save and its error message.
    changeSettings ([] (PluginSettingState&) {});
}
