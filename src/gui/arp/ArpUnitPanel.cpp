/*
 * Builds the control panel of one arpeggiator unit and keeps its widgets consistent with each
 * other. The constructor styles and wires the controls, then attachParameters() binds them to the
 * plugin parameters and brings the visible state in line with the loaded values. From there the
 * callbacks take over: the step size box drives the column layout, the on/off row drives which
 * steps look enabled, and the selectors decide which of several stacked widgets shows. Restoring
 * and resetting go through the controls with synchronous notification, so listeners run before the
 * next control is set. The velocity bars own the step columns, and resized() hands a copy to the
 * other step widgets.
 */
#include "gui/arp/ArpUnitPanel.h"

#include "gui/arp/ArpColours.h"
#include "gui/arp/ArpValueTexts.h"
#include "gui/arp/VxMidiFX_ArpSeq.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

namespace
{
const char* const labelTexts[] = { "Mode", "Speed", "Step Size", "Octaves", "Pitch Shift", "Vel In", "Gate", "Shuffle",
                                   "In Range" };
enum LabelIndex { modeLabel, speedLabel, stepLabel, octLabel, pitchLabel, velLabel, gateLabel, shuffleLabel, rangeLabel };

// Reads a property as a number by way of its text, so it works whether the tree holds a number or
// a string. A missing property gives empty text and thus 0, and infinities and NaN also become 0,
// which keeps the integer casts of the callers well defined for them.
double treeNumber (const juce::ValueTree& tree, const juce::Identifier& id)
{
    const double v = tree.getProperty (id).toString().getDoubleValue();
    return std::isfinite (v) ? v : 0.0;
}
} // namespace

ArpUnitPanel::ArpUnitPanel (MidiFxArpData* data, juce::ValueTree arpTree, juce::UndoManager* undoManager, int unit)
    : unitIndex (unit), pitchSlider (unit), grid (data, arpTree, undoManager, unit), heldNotes (unit, data),
      slideRow (unit), onOffRow (unit), velSlider (unit, true), gateSlider (unit, false), octSlider (unit, false),
      probSlider (unit, false), modSlider (unit, false), pageSelector (unit), octRange (unit), layerSelector (unit), modeSelector (unit),
      leds (data, unit)
{
    for (juce::Component* c : std::initializer_list<juce::Component*> { &pitchSlider, &grid, &heldNotes, &slideRow,
                                                                        &onOffRow, &velSlider, &gateSlider, &octSlider,
                                                                        &probSlider, &modSlider, &pageSelector, &octRange,
                                                                        &layerSelector, &modeSelector, &leds })
        addAndMakeVisible (c);
    slideRow.setStepButtonText ("Slide");
    onOffRow.setStepButtonText ("OnOff");
    // Turning a step on or off has to reach the other step widgets, which show that step as
    // enabled or disabled.
    onOffRow.onStepsChanged = [this] { updateStepEnables(); };

    for (int i = 0; i < 9; ++i)
    {
        auto& l = labels[i];
        addAndMakeVisible (l);
        l.setLookAndFeel (&labelLook.get());
        l.setText (labelTexts[i], juce::dontSendNotification);
        l.setJustificationType (juce::Justification::centredLeft);
        l.setColour (juce::Label::textColourId, juce::Colour (0xffcfcfcf));
        l.setInterceptsMouseClicks (false, false);
    }
    // This label stays hidden because the mode selector takes its place in row 0. It is still laid
    // out, since resized() measures the label column by its edges.
    labels[modeLabel].setVisible (false);

    styleComboBox (syncSelector);
    // Has to come after styleComboBox(), which writes 0.63 to the same property.
    VxStyleProperties::writeNumber (syncSelector, "fontsize", 0.3);
    syncSelector.addItem ("Free", 1);
    syncSelector.addItem ("BPM", 2);
    syncSelector.addItem ("Host", 3);
    syncSelector.setTooltip ("Selects the sync mode");
    syncSelector.onChange = [this] { showSyncControls(); };

    for (auto& c : combos)
        styleComboBox (c);
    const char* const patterns[] = { "Up", "Down", "UpDown1", "DownUp1", "UpDown2", "DownUp2", "Converge", "Diverge",
                                     "Random", "Random2", "Random Once", "Play Order", "Chord" };
    for (int i = 0; i < 13; ++i)
        combos[patternCombo].addItem (patterns[i], i + 1);
    combos[patternCombo].setTooltip ("Selects the pattern mode of the Arpeggiator");

    const char* const speeds[] = { "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
    const char* const groups[] = { "Note", "Triplet", "Dotted" };
    const char* const suffixes[] = { "", "T", "D" };
    // Item ids run through the three submenus without a gap: ten speeds per group, starting at 1
    // because JUCE reserves id 0 for no selection. The triplet 1/16 has g = 1 and i = 7, which
    // gives id 18 and the text "1/16T".
    for (int g = 0; g < 3; ++g)
    {
        juce::PopupMenu sub;
        for (int i = 0; i < 10; ++i)
            sub.addItem (g * 10 + i + 1, juce::String (speeds[i]) + suffixes[g]);
        combos[speedCombo].getRootMenu()->addSubMenu (groups[g], sub);
    }
    combos[speedCombo].setTooltip ("Selects the bpm based speed");

    const int offset = ArpValueTexts::hostOctaveOffset();
    for (auto which : { lowNoteCombo, highNoteCombo })
    {
        auto& c = combos[which];
        // The id is the note number plus one, so note 0 has id 1 and note 127 has id 128. The item
        // index therefore equals the note number, which restoreFromTree() relies on.
        for (int n = 0; n < 128; ++n)
            c.addItem (ArpValueTexts::noteName (n, offset), n + 1);
        c.setTooltip ("Sets the note input range of the Arpeggiator, out of range note inputs will be ignored");
        VxStyleProperties::writeNumber (c, "arrowsize", 0.1);
    }

    // The maximum is 31 because the box holds the step count minus one; see stepCount().
    styleNumberBox (numberBoxes[stepSizeBox], "Step Size", "Sets the step size", 31.0);
    styleNumberBox (numberBoxes[transposeBox], "Transpose", "Shifts the pitch of the Arpeggiator outputs", 24.0);
    styleNumberBox (numberBoxes[velInBox], "Velocity Input",
                    "Defines the response of the velocity cells to the velocity of incoming notes. Depending on  Env1 "
                    "velocity response setting.",
                    1.0);
    styleNumberBox (numberBoxes[gateBox], "Global GateTime", "Controls the global gate time of the Arpeggiator", 1.0);
    styleNumberBox (numberBoxes[shuffleBox], "Shuffle", "Adjusts the shuffle amout level", 1.0);
    styleNumberBox (numberBoxes[rateBox], {}, {}, 1.0);
    VxStyleProperties::writeFlag (numberBoxes[transposeBox], "bipolar", true);
    VxStyleProperties::writeFlag (numberBoxes[shuffleBox], "bipolar", true);

    addAndMakeVisible (holdButton);
    holdButton.setButtonText ("Hold");
    holdButton.setLookAndFeel (&flatLook.get());
    holdButton.setClickingTogglesState (true);
    holdButton.setTooltip ("With on, pressed note keys will be hold in the Arpeggiator");
    VxStyleProperties::writeNumber (holdButton, "fontsize", 0.78);
    VxStyleProperties::writeFlag (holdButton, "istextdisp", true);

    for (auto* b : { &presetPrev, &presetNext, &shiftLeft, &shiftRight })
        styleArrowButton (*b);
    presetPrev.onClick = [this] { stepArpPreset (false); };
    presetNext.onClick = [this] { stepArpPreset (true); };
    for (auto* b : { &shiftLeft, &shiftRight })
    {
        // Replaces the preset tooltip that styleArrowButton() gave to all four arrows.
        b->setTooltip ("Shift the step parameter values left/right");
        // Holding a shift arrow repeats the click every 300 ms, and each repeat moves the steps
        // once more.
        b->setRepeatSpeed (300, 300);
    }
    shiftLeft.onClick = [this] { shiftAllSteps (0); };
    shiftRight.onClick = [this] { shiftAllSteps (1); };

    modeSelector.onChoiceChanged = [this] { showSelectedMode(); };
    pageSelector.onChoiceChanged = [this] { showSelectedPage(); };
    // The owning VxMidiFX_ArpSeq is looked up when the callback runs, since this panel has no
    // parent yet during construction. Without such a parent the callback does nothing.
    layerSelector.onLayerChanged = [this]
    {
        if (auto* arp = findParentComponentOfClass<VxMidiFX_ArpSeq>())
            arp->startTimer (0, 100);
    };
    // The toggled unit may be the one of another panel, so it is that panel whose controls are
    // refreshed, not necessarily this one.
    layerSelector.onUnitToggled = [this] (int toggled)
    {
        if (auto* arp = findParentComponentOfClass<VxMidiFX_ArpSeq>())
            arp->unitPanel (toggled).enablementChanged();
    };

    // Comes last because it replaces the theme 0 colours that the styling helpers have set.
    applyColourTheme();
}

// The attachments go first, so that they let go of the controls while these still exist. After
// that each control drops its look and feel, because JUCE requires that none is in use when it is
// destroyed.
ArpUnitPanel::~ArpUnitPanel()
{
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
    for (auto& c : combos)
        c.setLookAndFeel (nullptr);
    syncSelector.setLookAndFeel (nullptr);
    for (auto& b : numberBoxes)
        b.setLookAndFeel (nullptr);
    holdButton.setLookAndFeel (nullptr);
    for (auto* b : { &presetPrev, &presetNext, &shiftLeft, &shiftRight })
        b->setLookAndFeel (nullptr);
}

// Gives a combo box the common look of the panel. The palette colours are those of theme 0 and
// serve only until applyColourTheme() runs, while the text, arrow and fully transparent outline
// colours are not touched again there.
void ArpUnitPanel::styleComboBox (VxComboBox& combo)
{
    addAndMakeVisible (combo);
    combo.setLookAndFeel (&menuLook.get());
    VxStyleProperties::writeColour (combo, "bgcolor", palette->getColour (33, 0));
    VxStyleProperties::writeNumber (combo, "fontsize", 0.63);
    VxStyleProperties::writeText (combo, "fontface", "Medium");
    VxStyleProperties::writeNumber (combo, "arrowsize", 0.35);
    combo.setColour (juce::ComboBox::backgroundColourId, palette->getColour (42, 0));
    combo.setColour (juce::ComboBox::textColourId, juce::Colour (0xffc5c5c5));
    combo.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffaaaaaa));
    combo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00c5c5c5));
}

// Turns a knob into a flat number box: it keeps the rotary drag behaviour, up and down or
// sideways, while the style flags tell the look to draw a bar. The maximum is written as a style
// property and does not set the range of the slider.
void ArpUnitPanel::styleNumberBox (FxKnob& box, const juce::String& name, const juce::String& tooltip, double maximum)
{
    addAndMakeVisible (box);
    box.setName (name);
    box.setTooltip (tooltip);
    box.setLookAndFeel (&numbBoxLook.get());
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    VxStyleProperties::writeFlag (box, "barflag", true);
    VxStyleProperties::writeNumber (box, "fontsize", 0.72);
    VxStyleProperties::writeNumber (box, "maxval", maximum);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The fourth argument lets the user switch between normal and velocity dragging by holding
    // ctrl, alt or command.
    box.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
}

void ArpUnitPanel::styleArrowButton (juce::TextButton& button)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&arrowLook.get());
    button.setTooltip ("cycle through all presets");
}

//==============================================================================
void ArpUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Old attachments are removed first, so a second call does not leave two of them on one
    // control. Below, the boxes, combos and hold button are attached just if the parameter exists,
    // but they are given their parameter id either way.
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboAttachments.clear();
    const auto p = prefix();

    layerSelector.attachParameters (state);
    pitchSlider.attachParameters (state, p + "_pitch", "Pitch", 12.0f);
    for (int i = 0; i < Mode1MSlider::numSteps; ++i)
        pitchSlider.sliders[i].setName (juce::String (i + 1));
    slideRow.attachParameters (state, p + "_stepslide", false);
    onOffRow.attachParameters (state, p + "_steponoff", true);
    velSlider.attachParameters (state, p + "_stepvel", "Vel", 0.9f);
    gateSlider.attachParameters (state, p + "_stepgate", "Gate", 1.0f);
    octSlider.attachParameters (state, p + "_stepoct", "Oct", 2.0f);
    probSlider.attachParameters (state, p + "_stepprob", "Prob", 1.0f);
    modSlider.attachParameters (state, p + "_stepmod", "Mod", 0.0f);
    pageSelector.attachParameter (state, p + "_tab");
    octRange.attachParameter (state, p + "_oct");
    modeSelector.attachParameter (state, p + "_arpmode");

    // Ids and boxes are matched by index, so this list has to keep the order of the NumberBox
    // values. The defaults in resetToDefaults() depend on the same order.
    const char* const boxIds[] = { "_size", "_ptchshift", "_velin", "_gate", "_shuffle", "_rate" };
    for (int i = 0; i < numNumberBoxes; ++i)
    {
        const auto id = p + boxIds[i];
        if (state.getParameter (id) != nullptr)
            sliderAttachments.add (new VxSliderAttachment (state, id, numberBoxes[i]));
        numberBoxes[i].setParameterId (id);
    }
    numberBoxes[stepSizeBox].textFromValueFunction = ArpValueTexts::stepCountToText;
    numberBoxes[transposeBox].textFromValueFunction = ArpValueTexts::semitoneToText;
    numberBoxes[velInBox].textFromValueFunction = ArpValueTexts::percentToText;
    numberBoxes[gateBox].textFromValueFunction = ArpValueTexts::percentToText;
    numberBoxes[shuffleBox].textFromValueFunction = ArpValueTexts::signedPercentToText;
    numberBoxes[rateBox].textFromValueFunction = ArpValueTexts::arpRateToText;
    // Assigning a text function does not change the text already shown, so each box is told to
    // rebuild it.
    for (auto& b : numberBoxes)
        b.updateText();

    // Matched to the combos by index, as with the number boxes above: pattern, speed, lowest note
    // and highest note.
    const char* const comboIds[] = { "_mode", "_spd", "_inlow", "_inhigh" };
    for (int i = 0; i < numCombos; ++i)
    {
        const auto id = p + comboIds[i];
        if (state.getParameter (id) != nullptr)
            comboAttachments.add (new VxComboBoxAttachment (state, id, combos[i]));
        combos[i].setParameterId (id);
    }
    if (state.getParameter (p + "_hold") != nullptr)
        buttonAttachments.add (new VxButtonAttachment (state, p + "_hold", holdButton));
    holdButton.setParameterId (p + "_hold");
    if (state.getParameter (p + "_host") != nullptr)
        comboAttachments.add (new VxComboBoxAttachment (state, p + "_host", syncSelector));

    // The attachment has already loaded the step size at this point, so a newly set callback would
    // not hear of it. The direct call applies the current count once.
    numberBoxes[stepSizeBox].onValueChange = [this] { applyStepCount(); };
    applyStepCount();

    // The selectors and the on/off row may have taken their values without any callback, so the
    // dependent visibility and enablement are worked out here. The step count has to be applied
    // before this, as the enables cover that many steps.
    showSelectedPage();
    updateStepEnables();
    showSelectedMode();
    showSyncControls();
}

// The box holds the count minus one: its value 15 means 16 steps and its maximum 31 means 32. The
// limits keep the result within the number of bars even if the box holds something outside its
// normal range.
int ArpUnitPanel::stepCount() const
{
    return juce::jlimit (0, 32, (int) (numberBoxes[stepSizeBox].getValue() + 1.0));
}

// Tells each step widget the new count and then lays out the panel again. The bounds of the panel
// have not changed, so JUCE would not call resized() by itself, and the widgets would keep the
// columns of the old count.
void ArpUnitPanel::applyStepCount()
{
    const int n = stepCount();
    velSlider.setNumVisibleSteps (n);
    pitchSlider.setNumVisibleSteps (n);
    grid.setNumSteps (n);
    for (auto* s : { &gateSlider, &octSlider, &probSlider, &modSlider })
        s->setNumVisibleSteps (n);
    onOffRow.setNumVisibleSteps (n);
    slideRow.setNumVisibleSteps (n);
    resized();
}

// Passes the states of the on/off row to the other step widgets, so that a column looks enabled or
// disabled as a whole. The row itself is left out, which keeps a step that is off clickable and
// lets it be turned on again.
void ArpUnitPanel::updateStepEnables()
{
    const int n = stepCount();
    const auto enabled = onOffRow.getStepStates (n);
    velSlider.setStepsEnabled (enabled);
    pitchSlider.setStepsEnabled (enabled);
    grid.setCellsEnabled (enabled);
    for (auto* s : { &gateSlider, &octSlider, &probSlider, &modSlider })
        s->setStepsEnabled (enabled);
    slideRow.setStepsEnabled (enabled);
}

// The page value is clamped to 0 to 4, so exactly one of the five stacked bar widgets is visible
// whatever the hidden slider holds.
void ArpUnitPanel::showSelectedPage()
{
    const int page = juce::jlimit (0, 4, (int) pageSelector.hiddenSlider.getValue());
    for (int i = 0; i < 5; ++i)
        multiSliders[i]->setVisible (i == page);
}

// Values up to 0 select mode 1 and values from 1 upwards select mode 2. The pitch bars and the
// note grid share the same bounds, so they are swapped here and never shown together; the pattern
// list goes with the bars and the held notes go with the grid.
void ArpUnitPanel::showSelectedMode()
{
    const int m = (int) modeSelector.hiddenSlider.getValue();
    const bool mode1 = m < 0 || juce::jmin (m, 1) == 0;
    combos[patternCombo].setVisible (mode1);
    pitchSlider.setVisible (mode1);
    heldNotes.setVisible (! mode1);
    grid.setVisible (! mode1);
}

// The rate box and the speed list both sit in row 1, so one of them has to be hidden. The rate box
// shows for "Free" (index 0) and also when nothing is selected (index -1); "BPM" and "Host" show
// the speed list.
void ArpUnitPanel::showSyncControls()
{
    const int index = syncSelector.getSelectedItemIndex();
    numberBoxes[rateBox].setVisible (index <= 0);
    combos[speedCombo].setVisible (index > 0);
}

// Shifts each lane, including those on hidden pages, by the same direction and count, so the
// values belonging to one step stay together in one column. The left arrow passes 0 and the right
// arrow 1.
void ArpUnitPanel::shiftAllSteps (int direction)
{
    const int n = juce::jmax (0, stepCount());
    pitchSlider.shiftSteps (direction, n);
    grid.shiftSteps (direction, n);
    for (auto* s : multiSliders)
        s->shiftSteps (direction, n);
    onOffRow.shiftSteps (direction, n);
    slideRow.shiftSteps (direction, n);
}

void ArpUnitPanel::stepArpPreset (bool next)
{
    if (auto* arp = findParentComponentOfClass<VxMidiFX_ArpSeq>())
    {
        // Name and folder are copied before the call, so the arguments stay the same even if
        // stepping to another preset changes these members.
        const auto name = arp->currentPresetFile;
        const auto folder = arp->presetFolder;
        arp->stepUnitPreset (next, name, folder);
    }
}

// Two conditions are applied here. The layer selector follows the panel alone, because it holds
// the on/off button of the unit and has to stay usable to turn the unit back on. The controls
// below need the unit to be on as well. It also has to be called directly when that button is
// toggled, as JUCE only calls it when the enabled state of the component changes.
void ArpUnitPanel::enablementChanged()
{
    const bool enabled = isEnabled();
    const bool unitOn = enabled && layerSelector.onOff[juce::jlimit (0, 1, unitIndex)].getToggleState();
    layerSelector.setEnabled (enabled);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &leds, &holdButton, &syncSelector, &modeSelector,
                                                                        &octRange, &pageSelector, &onOffRow, &slideRow,
                                                                        &pitchSlider, &grid })
        c->setEnabled (unitOn);
    for (auto* s : multiSliders)
        s->setEnabled (unitOn);
    for (auto& c : combos)
        c.setEnabled (unitOn);
    for (auto& b : numberBoxes)
        b.setEnabled (unitOn);
}

//==============================================================================
void ArpUnitPanel::restoreFromTree (const juce::ValueTree& tree, int sourceUnit)
{
    // Loads the controls from a saved state. With sourceUnit 1 or 2 the values of that unit are
    // copied into this panel, whichever unit it shows; any other value restores the panel's own
    // unit. Unit numbers in the ids start at 1, so the panel with unitIndex 0 reads the ids of
    // unit 1, or those of unit 2 when called with 2.
    const juce::ScopedLock sl (restoreLock);
    int source = sourceUnit;
    if (source == 1 || source == 2)
        layerSelector.restoreOnOffForCopy (tree, source == 1);
    else
    {
        layerSelector.restoreFromTree (tree);
        source = unitIndex + 1;
    }
    const auto P = ParameterIds::arpUnit (source, "");

    pitchSlider.restoreFromTree (tree, source);
    grid.restoreFromUnitState (tree, source);
    onOffRow.restoreFromTree (tree, P + "_steponoff");
    slideRow.restoreFromTree (tree, P + "_stepslide");
    velSlider.restoreFromTree (tree, P + "_stepvel", 0.0f);
    gateSlider.restoreFromTree (tree, P + "_stepgate", 0.0f);
    octSlider.restoreFromTree (tree, P + "_stepoct", 2.0f);
    probSlider.restoreFromTree (tree, P + "_stepprob", 0.0f);
    modSlider.restoreFromTree (tree, P + "_stepmod", 0.0f);

    // An absent property leaves its control as it is, here and for the controls below.
    if (tree.hasProperty (P + "_arpmode"))
        modeSelector.selectIndex (juce::jlimit (0, 1, (int) (float) treeNumber (tree, P + "_arpmode")));

    auto setBox = [&] (NumberBox box, const char* suffix, double offset)
    {
        const juce::Identifier id (P + suffix);
        if (tree.hasProperty (id))
            numberBoxes[box].setValue (treeNumber (tree, id) + offset, juce::sendNotificationSync);
    };
    // The tree stores the real step count, while the box holds one less: a stored 16 sets the box
    // to 15, and stepCount() gives 16 again. The synchronous notification makes onValueChange lay
    // out the columns at once.
    setBox (stepSizeBox, "_size", -1.0);
    setBox (transposeBox, "_ptchshift", 0.0);
    setBox (velInBox, "_velin", 0.0);
    setBox (gateBox, "_gate", 0.0);
    setBox (shuffleBox, "_shuffle", 0.0);
    setBox (rateBox, "_rate", 0.0);

    auto setCombo = [&] (VxComboBox& combo, const char* suffix)
    {
        const juce::Identifier id (P + suffix);
        if (tree.hasProperty (id))
            combo.setSelectedItemIndex (juce::jlimit (0, juce::jmax (0, combo.getNumItems() - 1),
                                                      tree.getProperty (id).toString().getIntValue()),
                                        juce::sendNotificationSync);
    };
    // Combos are stored as a zero-based item index, not as an item id. The index is clamped to the
    // list, so for the highest note a stored 127 selects note 127, and so does a stored 200.
    setCombo (combos[patternCombo], "_mode");
    setCombo (combos[speedCombo], "_spd");
    setCombo (combos[lowNoteCombo], "_inlow");
    setCombo (combos[highNoteCombo], "_inhigh");

    if (tree.hasProperty (P + "_hold"))
        holdButton.setToggleState (treeNumber (tree, P + "_hold") > 0.5, juce::sendNotificationSync);
    setCombo (syncSelector, "_host");
    // The octave range is stored as 1 to 4 but the buttons count from 0, so a stored 3 selects
    // button 2.
    if (tree.hasProperty (P + "_oct"))
        octRange.selectIndex (juce::jlimit (0, 3, (int) ((float) treeNumber (tree, P + "_oct") - 1.0f)));
}

// Puts the controls back to their starting values through the same notifications as a user edit,
// so attached parameters follow. The number and order of calls do not depend on what was set
// before.
void ArpUnitPanel::resetToDefaults()
{
    holdButton.setToggleState (false, juce::sendNotificationSync);
    // This is an item index, which counts from 0, so 1 means "BPM".
    syncSelector.setSelectedItemIndex (1, juce::sendNotificationSync);
    layerSelector.selectIndex (0);
    modeSelector.selectIndex (0);
    octRange.selectIndex (0);
    pageSelector.selectIndex (0);
    for (auto& s : pitchSlider.sliders)
        s.setValue (12.0, juce::sendNotificationSync);
    grid.clearNotes();
    for (auto* s : { &velSlider, &gateSlider, &probSlider, &octSlider, &modSlider })
        s->resetToDefault();
    // These are item ids, which count from 1: the pattern "Up", the speed "1/16", and a note range
    // from 0 to 127, which lets each note in.
    combos[patternCombo].setSelectedId (1, juce::sendNotificationSync);
    combos[speedCombo].setSelectedId (8, juce::sendNotificationSync);
    combos[lowNoteCombo].setSelectedId (1, juce::sendNotificationSync);
    combos[highNoteCombo].setSelectedId (128, juce::sendNotificationSync);
    // Same order as the parameter ids in attachParameters(). The first value, 15, stands for 16
    // steps.
    const double defaults[] = { 15.0, 0.0, 0.0, 1.0, 0.0, 0.5 };
    for (int i = 0; i < numNumberBoxes; ++i)
        numberBoxes[i].setValue (defaults[i], juce::sendNotificationSync);
    onOffRow.resetToDefault();
    slideRow.resetToDefault();
}

//==============================================================================
void ArpUnitPanel::resized()
{
    // Splits the panel into the step area on the right and the control column on the left. Sizes
    // are fractions cut to whole pixels, and each part is limited to the space still left, so a
    // tiny panel gives empty rectangles and no negative sizes. The numbers below follow a panel of
    // 1022 by 520: the margins are mX = 6 and mY = 10, the inner area is 1010 by 500.
    const int W = getWidth(), H = getHeight();
    const int mY = (int) ((float) H * 0.02f), mX = (int) ((float) H * 0.013f);
    const int innerW = juce::jmax (0, W - 2 * mX), innerH = juce::jmax (0, H - 2 * mY);

    // Step area on the right.
    const int L = juce::jmin (innerW, (int) ((float) innerW * 0.23f));
    // In the example L is 232, so R starts at x = 238 and is 778 wide.
    const juce::Rectangle<int> R (mX + L, mY, innerW - L, innerH);
    outlinePath.clear();
    outlinePath.addRectangle (R.toFloat());

    const int sx = R.getX() + 2, sy = mY + 2, sw = juce::jmax (0, R.getWidth() - 4), sh = juce::jmax (0, innerH - 4);
    // The bottom block gets 41% of the height and the top block the rest: of sh = 496, b is 203
    // and t is 293.
    const int b = juce::jmin (sh, (int) ((float) sh * 0.41f));
    const int t = sh - b;

    // Bottom block: on/off row, slide row, then the step bars.
    const int rowsTop = sy + t + juce::jmin (b, 2);
    const int b1 = b - juce::jmin (b, 2);
    // Both rows take the same height while there is room. With b1 = 201, rh is 27: the on/off row
    // starts at 307 and the slide row at 336, with a gap of 2 between them.
    const int rh = juce::jmin (b1, (int) ((float) b1 * 0.137f));
    int left = b1 - rh;
    const int slideGap = juce::jmin (left, 2);
    left -= slideGap;
    const int slideH = juce::jmin (rh, left);
    left -= slideH;
    const juce::Rectangle<int> onOffBounds (sx, rowsTop, sw, rh);
    const juce::Rectangle<int> slideBounds (sx, rowsTop + rh + slideGap, sw, slideH);
    // Keeps a gap of 2 pixels under the slide row, and a third if more height is left. In the
    // example the bars start at 363 + 3 = 366 and are 142 high.
    const int barsTop = slideBounds.getBottom() + juce::jmin (left, 2) + (left > 2 ? 1 : 0);
    const juce::Rectangle<int> barsBounds (sx, barsTop, sw, juce::jmax (0, sy + sh - barsTop));

    velSlider.setBounds (barsBounds);
    velSlider.resized(); // also when only the step count changed
    // The velocity bars must be laid out before this line, since it takes over the columns they
    // have just computed. The other widgets get these columns before their own resized() runs, so
    // bars, rows and grid line up step by step.
    const auto rects = velSlider.stepRects;
    for (ArpMSlider* s : { (ArpMSlider*) &pitchSlider, &gateSlider, &octSlider, &probSlider, &modSlider })
        s->setStepRects (rects);
    grid.setColumnRects (rects);
    onOffRow.setStepRects (rects);
    slideRow.setStepRects (rects);
    // The middle of the first column. With a step count of 0 there may be no columns at all, hence
    // the check.
    if (! rects.isEmpty())
        grid.forwardX = rects[0].getX() + rects[0].getWidth() / 2;

    for (auto* s : { &gateSlider, &octSlider, &probSlider, &modSlider })
    {
        s->setBounds (barsBounds);
        s->resized();
    }
    onOffRow.setBounds (onOffBounds);
    onOffRow.resized();
    slideRow.setBounds (slideBounds);
    slideRow.resized();

    // Top block: the step light over the pitch bars or the note grid.
    const int g = juce::jmin (t, 1), t1 = t - g;
    // The step light takes 8% of the top block: 23 of 292 pixels in the example, of which 21 are
    // used. The remaining 269 go to the pitch bars and the note grid, which lie on top of each
    // other.
    const int e = juce::jmin (t1, (int) ((float) t1 * 0.08f));
    leds.setBounds (sx, sy + g + 1, sw, juce::jmax (0, e - 2));
    if (! rects.isEmpty())
        leds.setStepRects (rects);
    const juce::Rectangle<int> topBounds (sx, sy + g + e, sw, t1 - e);
    pitchSlider.setBounds (topBounds);
    pitchSlider.resized();
    grid.setBounds (topBounds);
    grid.resized();

    // Page selector and shift arrows left of the bars.
    const int inset = (int) ((float) L * 0.03f) < 4 ? 3 : (int) ((float) L * 0.03f);
    // The page selector stands just left of the step area. The inset is 3% of the left column but
    // at least 3 pixels; with L = 232 it is 6, so the selector runs from 200 to 234.
    const int pageRight = sx - inset, pageLeft = sx - (int) ((float) L * 0.17f) - 1;
    const int pw = juce::jmax (0, pageRight - pageLeft);
    pageSelector.setBounds (pageLeft, barsBounds.getY(), pw, barsBounds.getHeight());
    const int a = juce::jmin (pw, (int) ((float) pw * 0.45f));
    const int arrowH = (int) ((float) barsBounds.getHeight() * 0.31f);
    const int arrowY = (int) ((float) H * 0.62f);
    shiftLeft.setBounds (pageLeft, arrowY, a, arrowH);
    // The right arrow is placed from the right edge, so rounding ends up in the gap between the
    // two: with pw = 34 each arrow is 15 wide and 4 pixels stay free.
    const int a2w = juce::jmin (pw - a, a);
    shiftRight.setBounds (pageLeft + pw - a2w, arrowY, a2w, arrowH);

    // Tabs of the step area's background reaching into the left column.
    outlinePath.addRectangle ((float) pageLeft - 2.0f, (float) barsBounds.getY() - 2.0f,
                              (float) (R.getX() + 10 - (pageLeft - 2)), (float) (R.getBottom() - (barsBounds.getY() - 2)));
    outlinePath.addRectangle ((float) pageLeft - 2.0f, (float) R.getY(), (float) (R.getX() + 10 - (pageLeft - 2)),
                              (float) (topBounds.getBottom() + 2 - R.getY()));
    // The tabs overlap the step area by 10 pixels, so the filled shapes join without a seam.
    // Rounding comes last to reach the corners of all three rectangles.
    outlinePath = outlinePath.createPathWithRoundedCorners (2.0f);

    const int hw = (int) ((float) pw * 0.15f);
    heldNotes.setBounds (pageLeft + hw, topBounds.getY(), juce::jmax (0, pw - hw), topBounds.getHeight());

    // Control column.
    const int cr = juce::roundToInt (outlinePath.getBounds().getX())
                   - juce::jmax (2, (int) ((float) juce::jmax (0, L - 2) * 0.035f));
    // The control column ends a little left of the tabs, so its right edge comes from the finished
    // outline and can only be computed after it. In the example the outline starts at 198, cr is
    // 190 and cw is 183.
    const int x0 = juce::jmin (cr, mX + 1);
    const int cw = cr - x0;

    const int E = juce::jmax (0, innerH - 2);
    // The top eighth holds the preset arrows and the layer selector; the box with the nine rows
    // fills the rest.
    const int hh = juce::jmin (E, (int) ((float) E * 0.125f));
    const int K = hh - juce::jmin (hh, 1);
    const int p = juce::jmin (cw, (int) ((float) cw * 0.18f));
    const int I = juce::jmax (0, p - 2);
    const int a2 = juce::jmin (I, (int) ((float) I * 0.49f));
    presetPrev.setBounds (x0 + 1, juce::jmax (2, mY), a2, juce::jmax (0, K - 2));
    const int nextW = juce::jmin (I - a2, a2);
    presetNext.setBounds (x0 + 1 + I - nextW, juce::jmax (2, mY), nextW, juce::jmax (0, K - 2));
    layerSelector.setBounds (x0 + p + juce::jmin (cw - p, 1) + 2, 2, juce::jmax (0, cw - p - juce::jmin (cw - p, 1) - 4),
                             juce::jmax (0, K));

    const juce::Rectangle<int> box (x0, mY + 1 + hh, cw, E - hh);
    boxPath.clear();
    boxPath.addRoundedRectangle (box.toFloat(), 2.0f);

    const int M = juce::jmax (0, cw - 4);
    const int lw = juce::jmin (M, (int) ((float) M * 0.33f));
    const int d = juce::jmin (lw, (int) ((float) lw * 0.1f));
    const int E2 = juce::jmax (0, box.getHeight() - 4);
    // Nine equal rows, with the pixels lost to the division split above and below. A height of 436
    // would give rows of 48 and leave 4 pixels, so y0 moves down by 2.
    const int rowH = E2 / 9;
    const int y0 = box.getY() + 2 + (E2 - 9 * rowH) / 2;
    for (int i = 0; i < 9; ++i)
        labels[i].setBounds (x0 + 2 + d, y0 + i * rowH, lw - d, rowH);
    labels[modeLabel].setVisible (false);
    // Right edge of the label column, 68 in the example. It has to be read here, because the
    // hidden mode label is moved further down.
    const int labelRight = labels[modeLabel].getRight();

    const int modeX = juce::jmin (labelRight, juce::roundToInt (boxPath.getBounds().getX()) + 1);
    modeSelector.setBounds (modeX, y0, labelRight - modeX, rowH);

    const int rest = M - lw;
    const int P = juce::jmin (rest, (int) ((float) rest * 0.75f));
    // The controls take the right three quarters of what the labels leave, so cx is 98 and cw2 is
    // 88 in the example. The quarter in between makes room for the hold button and the sync
    // selector.
    const int cx = x0 + lw + 2 + rest - P;
    const int cw2 = P - juce::jmin (P, 2);
    auto rowY = [&] (int r) { return y0 + r * rowH; };
    combos[patternCombo].setBounds (cx, rowY (0), cw2, rowH);
    combos[speedCombo].setBounds (cx, rowY (1), cw2, rowH);
    // Each number is the row of the label that belongs to the box. The rate box shares row 1 with
    // the speed list, of which showSyncControls() shows one.
    const std::pair<NumberBox, int> boxRows[] = { { rateBox, 1 },     { stepSizeBox, 2 }, { transposeBox, 4 },
                                                  { velInBox, 5 },    { gateBox, 6 },     { shuffleBox, 7 } };
    for (const auto& [which, r] : boxRows)
        numberBoxes[which].setBounds (cx + 1, rowY (r), juce::jmax (0, cw2 - 2), rowH);
    octRange.setBounds (cx, rowY (3), cw2, rowH);
    // Each note list takes 48% of the width, and the upper one is set flush right. With cw2 = 88
    // both are 42 wide and 4 pixels stay between them.
    const int w8 = juce::jmin (cw2, (int) ((float) cw2 * 0.48f));
    combos[lowNoteCombo].setBounds (cx, rowY (8), w8, rowH);
    const int highW = juce::jmin (cw2 - w8, w8);
    combos[highNoteCombo].setBounds (cx + cw2 - highW, rowY (8), highW, rowH);

    const int stepX = numberBoxes[stepSizeBox].getX();
    // The free space between the labels and the number boxes. With labels ending at 68 and boxes
    // starting at 99, gap is 29 and the hold button becomes 27 wide; if the two ever meet, the
    // width is 0.
    const int gap = juce::jmax (0, (stepX - 1) - (labelRight + 1));
    holdButton.setBounds (juce::jmin (stepX - 1, labelRight + 1), combos[patternCombo].getY() + 1, juce::jmax (0, gap - 2),
                          juce::jmax (0, rowH - 2));

    const int w0 = labels[modeLabel].getWidth();
    // From here the hidden label serves only as a measure: moved to x = 0 and cut by a tenth, its
    // right edge tells where the sync selector starts. A width of 54 becomes 49, so the selector
    // starts at 51.
    labels[modeLabel].setBounds (0, 0, w0 - (int) ((float) w0 * 0.1f), labels[modeLabel].getHeight());
    const int syncRight = stepX - 1;
    const int syncX = juce::jmin (syncRight, labels[modeLabel].getRight() + 2);
    syncSelector.setBounds (syncX, combos[speedCombo].getY() + 1, juce::jmax (0, (syncRight - syncX) - 2),
                            juce::jmax (0, rowH - 2));
}

void ArpUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (32));
    // Both paths are built in resized(). Before the first layout they are empty and only the
    // background is filled.
    if (! outlinePath.isEmpty())
    {
        g.setColour (themeColour (42));
        g.fillPath (outlinePath);
    }
    if (! boxPath.isEmpty())
    {
        g.setColour (themeColour (33));
        g.fillPath (boxPath);
    }
}

void ArpUnitPanel::applyColourTheme()
{
    const auto u = ArpColours::unitColour (*palette, unitIndex, themeIndex);
    for (VxGuiBase* c : std::initializer_list<VxGuiBase*> { &pitchSlider, &grid, &slideRow, &onOffRow, &velSlider,
                                                           &gateSlider, &octSlider, &probSlider, &modSlider,
                                                           &pageSelector, &octRange, &layerSelector, &modeSelector })
    {
        // The index has to be set before the call, as each child picks its colours by its own
        // themeIndex. The held notes and the step lights are handled separately because they take
        // their theme or colours through other methods.
        c->themeIndex = themeIndex;
        c->applyColourTheme();
    }
    heldNotes.setColourTheme (themeIndex);
    // Darkens a colour by scaling red, green and blue and leaves alpha alone. Fractions are cut
    // off, so 200 * 0.909091 gives 181. The factor must not exceed 1, or a channel could run past
    // 255 and wrap around.
    auto scaled = [] (juce::Colour c, float f)
    {
        return juce::Colour ((juce::uint8) (int) (c.getRed() * f), (juce::uint8) (int) (c.getGreen() * f),
                             (juce::uint8) (int) (c.getBlue() * f), c.getAlpha());
    };
    leds.setColours (scaled (u, 0.909091f), themeColour (42));
    // Theme 11 uses a fixed light grey and theme 2 a brightened palette colour; the other themes
    // take the palette colour unchanged.
    const auto labelText = themeIndex == 11  ? juce::Colour (0xffbbbbbb)
                           : themeIndex == 2 ? ArpColours::brighter (themeColour (53), 0.7f)
                                             : themeColour (53);
    for (auto& l : labels)
    {
        l.setColour (juce::Label::backgroundColourId, themeColour (33));
        l.setColour (juce::Label::textColourId, labelText);
    }
    for (auto* c : { &combos[0], &combos[1], &combos[2], &combos[3], &syncSelector })
    {
        VxStyleProperties::writeColour (*c, "bgcolor", themeColour (33));
        c->setColour (juce::ComboBox::backgroundColourId, themeColour (42));
    }
    for (auto& b : numberBoxes)
    {
        b.setColour (juce::Slider::backgroundColourId, themeColour (33));
        b.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
        b.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (42));
        // An alpha of 0x1a is 26 of 255, so the unit colour is laid over the box at about a tenth
        // of its strength.
        b.setColour (juce::Slider::thumbColourId, u.withAlpha ((juce::uint8) 0x1a));
        b.setColour (juce::Slider::trackColourId, themeColour (42));
        b.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff000000));
        b.setColour (juce::Slider::textBoxHighlightColourId, u);
    }
    VxStyleProperties::writeColour (holdButton, "bgcolor", themeColour (33));
    holdButton.setColour (juce::TextButton::buttonOnColourId, u);
    holdButton.setColour (juce::TextButton::buttonColourId, themeColour (42));
    holdButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
    // The text of the active button takes the colour its background has when off, so it stands out
    // against the unit colour.
    holdButton.setColour (juce::TextButton::textColourOnId, themeColour (42));
    const auto r32 = themeColour (32);
    for (auto* b : { &presetPrev, &presetNext, &shiftLeft, &shiftRight })
    {
        b->setColour (juce::TextButton::buttonOnColourId, ArpColours::brighter (r32, 0.7f));
        b->setColour (juce::TextButton::buttonColourId, themeColour (33));
        b->setColour (juce::TextButton::textColourOffId, ArpColours::brighter (r32, 1.0f));
        b->setColour (juce::TextButton::textColourOnId, scaled (r32, 0.5f));
    }
    repaint();
}
