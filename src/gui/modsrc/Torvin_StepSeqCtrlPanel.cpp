/*
 * Builds and runs the control strip of one step-sequencer/envelope unit. The constructor dresses
 * the controls and hooks up their callbacks; attachParameters then binds them to the unit's
 * parameters and works out again what is shown. Visibility and enabling depend on mode, power,
 * Retrig and Sustain together, and are settled by setMode, updateRetrigDependents and
 * setControlsEnabled. Edits of steps and envelope are passed to the enclosing unit page, which is
 * looked up at each use. The preset menu turns files into item ids, and handlePresetMenuResult
 * leads from an id to loading, saving or the folder commands.
 */
#include "gui/modsrc/Torvin_StepSeqCtrlPanel.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/modsrc/ModulatorValueTexts.h"
#include "gui/modsrc/MpeShapePresetFile.h"
#include "gui/modsrc/Torvin_FloatModSrcWndw.h"
#include "gui/modsrc/Torvin_StepSeqUnitPanel.h"
#include "gui/presets/VxMeessageWndw.h"
#include "gui/toolkit/ColourSteps.h"
#include "platform/FolderOpener.h"
#include "platform/FolderWalk.h"
#include "params/ParameterIds.h"

#include <cmath>
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// A larger a gives a smaller factor: 0.15 scales by about 0.87 and 1.9 by about 0.34, while 0
// leaves the factor at 1.
juce::Colour darker (juce::Colour c, float a) { return ColourSteps::scaled (c, 1.0f / (1.0f + a)); }
// Takes the same falling factor as darker, so 0.2 passes about 0.83 and 3.5 about 0.22.
juce::Colour brighter (juce::Colour c, float a) { return ColourSteps::towardsWhite (c, 1.0f / (1.0f + a)); }
// Drops the fraction towards zero, so 50.4 becomes 50. The layout relies on this to get whole
// pixels that never exceed the share asked for.
int t (float v) { return (int) v; }

// A rectangle with a part taken off, never below 0.
juce::Rectangle<int> box (int x, int y, int w, int h) { return { x, y, juce::jmax (0, w), juce::jmax (0, h) }; }

// Turns the knob's value into a tempo rate or a frequency. The Hz curves are exponential, so the
// low end of the knob gets the finer resolution, and envelope mode has a curve of its own.
juce::String speedText (double v, int sync, bool envelope)
{
    // sync is the index in the sync menu, not the item id: 1 to 3 are Note, Trip and Dot. Free (0)
    // and no selection (-1) both fall through to Hz.
    if (sync >= 1 && sync <= 3)
        return ModulatorValueTexts::rate (v, sync);
    // Both curves are cut to steps of 0.01 Hz. With v = 0, 0.5 and 1 the envelope gives 0.01, 0.74
    // and 9.01, and the step sequencer 0.00, 0.88 and 10.00. The + 1.0 keeps the envelope from
    // ever showing zero.
    const double f = envelope ? std::floor ((std::pow (128.0, v) - 1.0) / 127.0 * 900.0 + 1.0) * 0.01
                              : std::floor ((std::pow (108.0, v) - 1.0) / 107.0 * 999.6 + 0.5) * 0.01;
    return ModulatorValueTexts::number (f).paddedRight (' ', 5) + "Hz";
}

// Shape files directly in `folder`, sorted by path ignoring case.
juce::Array<juce::File> shapeFilesIn (const juce::File& folder, const juce::String& extension, bool includeHidden)
{
    return FolderWalk::filesIn (folder, "*" + extension, includeHidden);
}
} // namespace

// Needs no parameter state and no parent: the callbacks set here look for the page when they run,
// and the parameters come later through attachParameters.
Torvin_StepSeqCtrlPanel::Torvin_StepSeqCtrlPanel (int unit) : unitIndex (juce::jlimit (0, 2, unit))
{
    const auto Y = palette->getFixedColour (1068), K = palette->getFixedColour (1070);
    const auto R29 = palette->getColour (29, 0);

    styleToggle (power, "OnOff");
    // styleToggle has just given this button the common look and colours, so the overrides for the
    // power button have to come after that call.
    power.setLookAndFeel (&powerLook.get());
    power.getProperties().set ("svgname", "power");
    power.getProperties().set ("scale", 0.85);
    power.setColour (juce::TextButton::buttonOnColourId, brighter (Y, 0.2f));
    power.setColour (juce::TextButton::buttonColourId, darker (Y, 1.9f));
    power.setColour (juce::TextButton::textColourOffId, darker (R29, 0.4f));
    power.setColour (juce::TextButton::textColourOnId, brighter (R29, 3.5f));
    power.setTooltip ("Toggles the oscillator unit on/off");

    addAndMakeVisible (modeSelector);
    addAndMakeVisible (dirSelector);

    triggerMenu.addItem ("Poly", 1);
    triggerMenu.addItem ("Mono", 2);
    // Item ids start at 1 because a combo box uses id 0 for "nothing selected". Free to Dot get
    // ids 1 to 4 and so the indices 0 to 3 that speedText tests.
    int id = 1;
    for (const auto* text : { "Free", "Note", "Trip", "Dot" })
        syncMenu.addItem (text, id++);
    styleMenu (triggerMenu);
    styleMenu (syncMenu);
    triggerMenu.setTooltip ("Sets the trigger mode, Poly: Each voice uses own LFO, Mono: All voice share one LFO");
    syncMenu.setTooltip ("Selects the sync mode");

    styleToggle (bipolar, "Bipolar");
    styleToggle (oneShot, "One Shot");
    styleToggle (retrig, "Retrig");
    bipolar.setTooltip ("With on, LFO outputs range becomes -1~+1");
    oneShot.setTooltip ("With on. the LFO stops after cingle cycle");
    retrig.setTooltip ("With on, note input re-trigs the waveform");

    addAndMakeVisible (rndButton);
    rndButton.setButtonText ("R");
    rndButton.setLookAndFeel (&rcLook.get());
    rndButton.setTooltip ("Left click = Randomize the step values, Right click = initialize the step values");
    for (auto* b : std::initializer_list<juce::Button*> { &rndButton })
    {
        b->setColour (juce::TextButton::buttonOnColourId, Y);
        b->setColour (juce::TextButton::buttonColourId, K);
        b->setColour (juce::TextButton::textColourOffId, darker (Y, 0.15f));
        b->setColour (juce::TextButton::textColourOnId, K);
    }

    // Added as a hidden child, unlike the other controls; resized gives it bounds but keeps it
    // hidden.
    addChildComponent (rndRange);
    rndRange.setName ("RndRange");
    rndRange.setTooltip ("Sets the randomize range");
    rndRange.setLookAndFeel (&numbLook.get());
    rndRange.getProperties().set ("barflag", 1);
    rndRange.getProperties().set ("fontsize", 0.55);
    rndRange.setRange (0.0, 1.0, 0.01);
    rndRange.setValue (1.0, juce::dontSendNotification);
    // Shown as a whole percentage without a sign: 0.37 reads "37".
    rndRange.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)); };

    styleStepButton (left, "Shifts the step values left");
    styleStepButton (right, "Shifts the step values right");
    styleStepButton (up, "Increments the step values");
    styleStepButton (down, "Decrements the step values");

    addAndMakeVisible (helpLabel);
    helpLabel.setLookAndFeel (&helpLook.get());
    helpLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00bbbbbb));
    helpLabel.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));
    helpLabel.setJustificationType (juce::Justification::centredLeft);

    styleToggle (sustain, "Sustain");
    sustain.setTooltip ("Enables sustain point");

    addAndMakeVisible (menuButton);
    menuButton.setLookAndFeel (&svgLook.get());
    menuButton.getProperties().set ("svgname", "menu");
    menuButton.getProperties().set ("scale", 0.8);
    menuButton.setColour (juce::TextButton::buttonOnColourId, Y);
    menuButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    menuButton.setColour (juce::TextButton::textColourOffId, darker (Y, 0.15f));
    menuButton.setColour (juce::TextButton::textColourOnId, K);

    styleKnob (speed, "Speed", "Controls the rate of the StepSEQ/MPEnv");
    styleKnob (shuffle, "Shuffle", "Sets the shuffle amout level of the StepSEQ");
    styleKnob (delay, "Delay", "Sets the delay time of the retrigger");
    styleKnob (fade, "Fade In", "Sets the fade-in time of the retrigger");
    styleKnob (smooth, "Smooth", "Controls the smoothness of the StepSEQ/MPEnv outputs");
    shuffle.getProperties().set ("centerFlag", 1);

    power.onClick = [this]
    {
        if (auto* page = findUnitPage())
            page->updateModeVisibility();
    };
    // The attachment handles the parameter; this callback only brings the page's display in line
    // with the new toggle state.
    bipolar.onClick = [this]
    {
        if (auto* page = findUnitPage())
            page->setBipolarDisplay (bipolar.getToggleState());
    };
    retrig.onClick = [this] { updateRetrigDependents(); };
    // Sustain and One Shot exclude each other on screen: One Shot is hidden while Sustain is on.
    // This also runs when updateRetrigDependents switches Sustain off, which is how One Shot comes
    // back then.
    sustain.onClick = [this]
    {
        if (auto* page = findUnitPage())
            page->updateSustainMarker();
        oneShot.setVisible (! sustain.getToggleState());
    };
    // The speed text depends on the sync choice, so the knob is redrawn although its own value has
    // not moved.
    syncMenu.onChange = [this] { speed.repaint(); };
    left.onClick = [this] { stepEdit (0); };
    right.onClick = [this] { stepEdit (1); };
    up.onClick = [this] { stepEdit (2); };
    down.onClick = [this] { stepEdit (3); };
    rndButton.onClick = [this] { randomise(); };
    menuButton.onClick = [this] { showPresetMenu(); };
    // The strip is rearranged first, then the page is told. Without a page only the strip changes.
    modeSelector.onModeChange = [this] (int m)
    {
        setMode (m);
        if (auto* page = findUnitPage())
            page->setMode (m);
    };

    // Gives a defined starting state before any parameter is attached. The panel has no size yet,
    // so the layout this triggers works on empty rectangles, which box keeps from going negative.
    setMode (0);
}

// The chooser and the attachments go first, so no dialog or parameter is still tied to the
// controls while they are taken apart.
Torvin_StepSeqCtrlPanel::~Torvin_StepSeqCtrlPanel()
{
    chooser.reset();
    sliderAttachments.clear();
    buttonAttachments.clear();
    menuAttachments.clear();
    // The looks are members declared after the controls and are therefore destroyed before them,
    // so each control has to let go of its look here. A control that gets a look in the
    // constructor must be added to this list; modeSelector and dirSelector are given none.
    for (auto* c : std::initializer_list<juce::Component*> { &power, &triggerMenu, &syncMenu, &bipolar, &oneShot, &retrig,
                                                             &rndButton, &rndRange, &left, &right, &up, &down, &helpLabel,
                                                             &sustain, &menuButton, &speed, &shuffle, &delay, &fade, &smooth })
        c->setLookAndFeel (nullptr);
}

// Walks up the parents on every call, so the result is right after the panel has been moved. It is
// null while the panel sits outside a unit page, and callers have to check for that.
Torvin_StepSeqUnitPanel* Torvin_StepSeqCtrlPanel::findUnitPage() const
{
    return findParentComponentOfClass<Torvin_StepSeqUnitPanel>();
}

// Common dress for the switches. Clicking flips the state by itself, so the onClick callbacks read
// the new state and never set it.
void Torvin_StepSeqCtrlPanel::styleToggle (MappableButton& b, const juce::String& text)
{
    const auto Y = palette->getFixedColour (1068);
    addAndMakeVisible (b);
    b.setButtonText (text);
    b.setLookAndFeel (&buttonLook.get());
    b.setClickingTogglesState (true);
    b.getProperties().set ("bgcolor", "0");
    // The cast selects the 0 to 255 overload of withAlpha: 0x66 is 102, or 40 percent opaque. The
    // colour travels as a hex string because it is stored as a property.
    b.getProperties().set ("outlinecolor", juce::String::toHexString ((int) Y.withAlpha ((juce::uint8) 0x66).getARGB()));
    b.getProperties().set ("corner", 2.0);
    b.setColour (juce::TextButton::buttonOnColourId, Y);
    b.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    b.setColour (juce::TextButton::textColourOffId, darker (Y, 0.15f));
    b.setColour (juce::TextButton::textColourOnId, palette->getFixedColour (1070));
}

// Common dress for the five knobs. The name is set here, while the value texts follow in
// attachParameters because the speed text depends on mode and sync.
void Torvin_StepSeqCtrlPanel::styleKnob (FxKnob& k, const juce::String& name, const juce::String& tooltip)
{
    const auto Y = palette->getFixedColour (1068);
    addAndMakeVisible (k);
    k.setName (name);
    k.setTooltip (tooltip);
    k.setLookAndFeel (&knobLook.get());
    k.getProperties().set ("valDispFlag", 1);
    k.getProperties().set ("fontsize", 0.75);
    k.getProperties().set ("fontsize2", 0.65);
    k.getProperties().set ("textyfactor", 0.91);
    k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    k.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The angles run from 234 to 486 degrees, a sweep of 252 degrees with the gap at the bottom.
    // The final true stops the drag at the ends instead of wrapping round.
    k.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    // With false as fourth argument, holding one of the modifier keys does not swap between
    // velocity and normal dragging.
    k.setVelocityModeParameters (1.0, 1, knobVelocityOffset, false, juce::ModifierKeys::ctrlAltCommandModifiers);
    k.setColour (juce::Slider::rotarySliderOutlineColourId, Y);
    k.setColour (juce::Slider::backgroundColourId, palette->getFixedColour (1070));
    k.setColour (juce::Slider::trackColourId, Y);
    k.setColour (juce::Slider::textBoxTextColourId, Y);
}

void Torvin_StepSeqCtrlPanel::styleMenu (VxComboBox& menu)
{
    const auto Y = palette->getFixedColour (1068);
    addAndMakeVisible (menu);
    menu.setLookAndFeel (&menuLook.get());
    menu.setEditableText (false);
    menu.setJustificationType (juce::Justification::centred);
    menu.getProperties().set ("arrowsize", 0.3);
    menu.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    menu.setColour (juce::ComboBox::textColourId, Y);
    // Alpha on the 0 to 255 scale: 204 is 80 percent for the arrow, and 153 below is 60 percent
    // for the outline.
    menu.setColour (juce::ComboBox::arrowColourId, Y.withAlpha ((juce::uint8) 204));
    menu.setColour (juce::ComboBox::outlineColourId, Y.withAlpha ((juce::uint8) 153));
}

void Torvin_StepSeqCtrlPanel::styleStepButton (juce::Button& b, const juce::String& tooltip)
{
    const auto Y = palette->getFixedColour (1068), K = palette->getFixedColour (1070);
    addAndMakeVisible (b);
    b.setLookAndFeel (&arrowLook.get());
    b.setTooltip (tooltip);
    // Holding the button repeats the click every 300 ms after a first wait of 300 ms, and each
    // repeat runs stepEdit once more.
    b.setRepeatSpeed (300, 300);
    b.setColour (juce::TextButton::buttonOnColourId, Y);
    b.setColour (juce::TextButton::buttonColourId, K);
    b.setColour (juce::TextButton::textColourOffId, darker (Y, 0.15f));
    b.setColour (juce::TextButton::textColourOnId, K);
}

// Binds the controls to the parameters of this unit. It may be called again with another state,
// since the old attachments are dropped first.
void Torvin_StepSeqCtrlPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // The old attachments must be gone before new ones are made, or a control would be driven by
    // two parameters at once.
    sliderAttachments.clear();
    buttonAttachments.clear();
    menuAttachments.clear();
    // Units count from 0 here but from 1 in the parameter ids, so unitIndex 0 asks for sequencer
    // 1. Each control adds its own suffix to this prefix.
    const auto prefix = ParameterIds::stepSequencer (unitIndex + 1, "");

    dirSelector.attachParameter (state, prefix + "_dir");
    modeSelector.attachParameter (state, prefix + "_mode");

    auto bindButton = [&] (MappableButton& b, const char* suffix)
    {
        const auto id = prefix + suffix;
        // A state without this parameter leaves the button unbound but still usable, instead of
        // attaching to nothing.
        if (state.getParameter (id) == nullptr)
            return;
        buttonAttachments.push_back (std::make_unique<VxButtonAttachment> (state, id, b));
        b.setParameterId (id);
    };
    bindButton (power, "_onoff");
    bindButton (bipolar, "_bipolar");
    bindButton (oneShot, "_oneshot");
    bindButton (sustain, "_sustainonoff");
    bindButton (retrig, "_retrig");

    for (auto [menu, suffix] : { std::pair<VxComboBox*, const char*> { &syncMenu, "_sync" }, { &triggerMenu, "_trig" } })
    {
        const auto id = prefix + suffix;
        if (state.getParameter (id) == nullptr)
            continue;
        menuAttachments.push_back (std::make_unique<VxComboBoxAttachment> (state, id, *menu));
        menu->setParameterId (id);
    }

    const std::pair<FxKnob*, const char*> knobs[] = { { &speed, "_rate" }, { &shuffle, "_shuffle" }, { &delay, "_delay" },
                                                      { &fade, "_fade" }, { &smooth, "_smth" } };
    for (auto [knob, suffix] : knobs)
    {
        const auto id = prefix + suffix;
        // Knobs get their id before the check, so they carry it even when the state has no such
        // parameter; buttons and menus get theirs only when bound.
        knob->setParameterId (id);
        if (state.getParameter (id) != nullptr)
            sliderAttachments.push_back (std::make_unique<VxSliderAttachment> (state, id, *knob));
    }
    // Set after the attachments, so these functions replace any text function an attachment has
    // put on the knob. The speed text reads the sync menu and the mode anew each time it is built.
    speed.textFromValueFunction = [this] (double v)
    { return speedText (v, syncMenu.getSelectedItemIndex(), getCurrentMode() == 1); };
    shuffle.textFromValueFunction = [] (double v) { return ModulatorValueTexts::offset (v); };
    delay.textFromValueFunction = [] (double v) { return ModulatorValueTexts::time (v); };
    fade.textFromValueFunction = [] (double v) { return ModulatorValueTexts::time (v); };
    smooth.textFromValueFunction = [] (double v) { return ModulatorValueTexts::percent (v); };

    // The controls now hold the parameters' values, so everything derived from them is worked out
    // again. updateRetrigDependents comes last because it may switch Sustain off, and Sustain's
    // callback then corrects the marker and One Shot once more.
    setMode (getCurrentMode());
    if (auto* page = findUnitPage())
        page->updateSustainMarker();
    oneShot.setVisible (! sustain.getToggleState());
    updateRetrigDependents();
}

// Shows the controls for mode 0 (steps) or mode 1 (envelope); another number hides both sets. It
// does not move modeSelector, which must already hold the same mode, because the layout at the end
// asks the selector and not this argument.
void Torvin_StepSeqCtrlPanel::setMode (int mode)
{
    dirSelector.setVisible (mode == 0);
    // Shuffle stays visible in every mode and is only disabled outside step mode or with the power
    // off.
    shuffle.setEnabled (mode == 0 && power.getToggleState());
    for (auto* b : std::initializer_list<juce::Component*> { &left, &right, &up, &down })
        b->setVisible (mode == 0);
    helpLabel.setVisible (mode == 1);
    // Sustain needs Retrig as well as envelope mode; updateRetrigDependents applies the same rule
    // when Retrig changes.
    sustain.setVisible (mode == 1 && retrig.getToggleState());
    menuButton.setVisible (mode == 1);
    speed.repaint();
    // The randomise button has a different place in envelope mode, so a mode change needs a new
    // layout even at the same size.
    resized();
}

// Delay, Fade In and One Shot work only with Retrig and power both on. Sustain depends on Retrig
// too, but is switched off and hidden rather than disabled.
void Torvin_StepSeqCtrlPanel::updateRetrigDependents()
{
    const bool on = retrig.getToggleState();
    for (auto* c : std::initializer_list<juce::Component*> { &delay, &fade, &oneShot })
        c->setEnabled (on && power.getToggleState());
    // The synchronous notification runs Sustain's onClick before this call returns. Example: with
    // Retrig and Sustain on, clicking Retrig off clears Sustain, updates the page's marker and
    // shows One Shot again, now disabled.
    if (! on && sustain.getToggleState())
        sustain.setToggleState (false, juce::sendNotificationSync);
    sustain.setVisible (getCurrentMode() == 1 && on);
}

// Enables or disables the whole strip except the power button, which has to stay clickable so that
// the unit can be switched on again.
void Torvin_StepSeqCtrlPanel::setControlsEnabled (bool on)
{
    for (auto* c : std::initializer_list<juce::Component*> { &modeSelector, &dirSelector, &triggerMenu, &syncMenu, &bipolar,
                                                             &oneShot, &retrig, &rndButton, &rndRange, &left, &right, &up,
                                                             &down, &sustain, &menuButton, &speed, &shuffle, &delay, &fade,
                                                             &smooth })
        c->setEnabled (on);
    // Enabling everything above was too generous, so the Retrig rule takes back what it forbids.
    // It is skipped when disabling, because with Retrig and power on it would enable Delay, Fade
    // In and One Shot again.
    if (on)
        updateRetrigDependents();
    setMode (getCurrentMode());
}

// The op codes are 0 left, 1 right, 2 up and 3 down, as wired in the constructor. The page does
// the edit; without one the click has no effect.
void Torvin_StepSeqCtrlPanel::stepEdit (int op)
{
    if (auto* page = findUnitPage())
        page->transformActiveSteps (op);
}

// Sends the click to the steps in mode 0 and to the envelope in mode 1; any other mode ignores it.
// The right-click flag goes along so that one button serves both actions named in its tooltip.
void Torvin_StepSeqCtrlPanel::randomise()
{
    auto* page = findUnitPage();
    if (page == nullptr)
        return;
    const int m = getCurrentMode();
    if (m == 0)
        page->randomiseSteps (rndButton.rightClicked);
    else if (m == 1)
        page->refreshEnvelope (rndButton.rightClicked);
}

// Splits the strip into four columns, each share taken from what the earlier ones left. At 602 x
// 102 the inner area is 600 x 100: 180 for mode and direction, 20 percent of the remaining 420
// (84) for the switches, 15 percent of the remaining 336 (50) for the buttons on the right, and
// 286 for the knobs. The order of the cuts therefore matters.
void Torvin_StepSeqCtrlPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const auto F = box (1, 1, W - 2, H - 2);

    auto rest = F;
    const auto Left = rest.removeFromLeft (t (0.3f * (float) F.getWidth()));
    const auto Switches = rest.removeFromLeft (t (0.2f * (float) rest.getWidth()));
    const auto Right = rest.removeFromRight (t (0.15f * (float) rest.getWidth()));
    const auto Knobs = rest;

    // A tenth comes off the top and the bottom; the rest is split 40 to 60. With a height of 100
    // that leaves 80: 32 for the power and mode row and 48 below it.
    const int cut = t (0.1f * (float) F.getHeight());
    auto leftInner = Left.withTrimmedTop (juce::jmin (cut, Left.getHeight()));
    leftInner = leftInner.withTrimmedBottom (juce::jmin (cut, leftInner.getHeight()));
    auto upper = leftInner;
    const auto lower = upper.removeFromBottom (t (0.6f * (float) leftInner.getHeight()));

    power.setBounds (box (Left.getX() + 1, upper.getY() + 1, upper.getHeight() - 2, upper.getHeight() - 2));

    auto P = upper.withTrimmedLeft (upper.getWidth() - juce::jmin (upper.getWidth(), t (0.87f * (float) Left.getWidth())));
    auto modeStrip = P;
    // The strip for Sustain is reserved even while the button is hidden, so the mode selector
    // keeps its width when Retrig changes.
    const auto sustainStrip = modeStrip.removeFromRight (t (0.27f * (float) P.getWidth()));
    const int my = t (0.1f * (float) upper.getHeight());
    modeSelector.setBounds (modeStrip.withTrimmedLeft (t (0.013f * (float) modeStrip.getWidth())).reduced (0, my));
    const int sy = t (0.15f * (float) upper.getHeight());
    sustain.setBounds (box (sustainStrip.getX() + 2, sustainStrip.getY() + sy, sustainStrip.getWidth() - 4,
                            sustainStrip.getHeight() - 2 * sy));

    const int ly = t (0.1f * (float) lower.getHeight());
    const auto lowerInner = lower.reduced (0, ly);
    // The help label and the direction selector share this area; setMode shows at most one of
    // them.
    helpLabel.setBounds (box (lowerInner.getX(), lowerInner.getY(), lowerInner.getWidth(), t (0.965f * (float) H) - lowerInner.getY()));
    dirSelector.setBounds (lowerInner.withTrimmedTop (t (0.17f * (float) lowerInner.getHeight())));

    auto sw = Switches.reduced (2, 0);
    sw = sw.withTrimmedLeft (t (0.1f * (float) sw.getWidth()));
    const int Wb = sw.getWidth();
    // Four rows with gaps of 2, centred in the height. For H = 102 a row is 23 high, 4 * 23 + 6
    // fills all 98 pixels, and the rows start at 2, 27, 52 and 77.
    const int h = t (0.24f * (float) (H - 4));
    const int y0 = 2 + t (0.5f * (float) (H - 4 - 4 * h - 6));
    const int bw = t (0.45f * (float) Wb);
    triggerMenu.setBounds (box (sw.getX(), y0, Wb - bw, h));
    bipolar.setBounds (box (sw.getX() + Wb - bw + 2, y0, bw - 2, h));
    syncMenu.setBounds (box (sw.getX(), y0 + (h + 2), Wb, h));
    retrig.setBounds (box (sw.getX(), y0 + 2 * (h + 2), Wb, h));
    oneShot.setBounds (box (sw.getX(), y0 + 3 * (h + 2), Wb, h));

    // Five equal knobs, with the leftover shared between gaps and margins. In a width of 286 a
    // knob takes 45, leaving 61; each gap gets 8, and the row starts 14 in so that it sits
    // centred. Gaps that come out below 3 are set to 2.
    const int k = t (0.16f * (float) Knobs.getWidth());
    int g = t (0.145f * (float) (Knobs.getWidth() - 5 * k));
    if (g < 3)
        g = 2;
    const int kx = Knobs.getX() + t (0.5f * (float) (Knobs.getWidth() - 5 * k - 4 * g));
    FxKnob* row[] = { &speed, &shuffle, &delay, &fade, &smooth };
    for (int i = 0; i < 5; ++i)
        row[i]->setBounds (box (kx + i * (k + g), 1, k, F.getHeight()));

    const int mx = t (0.235f * (float) Right.getWidth());
    // Placed before the randomise button, which takes its position and size from this one in
    // envelope mode.
    menuButton.setBounds (box (Right.getX() + mx, t (0.02f * (float) H), Right.getWidth() - 2 * mx,
                               F.getHeight() - 2 * t (0.285f * (float) F.getHeight())));

    const int x0 = Right.getX() + t (0.1f * (float) Right.getWidth());
    const int Wr = juce::jmax (0, W - 2 - x0);
    const int r = t (0.3f * (float) leftInner.getHeight());
    // In envelope mode the button goes below the preset menu button at the same size. In step mode
    // it moves to the top of the column and leaves the space underneath for the arrow buttons.
    if (getCurrentMode() == 1)
        rndButton.setBounds (menuButton.getX(), menuButton.getBottom() + t (0.05f * (float) menuButton.getHeight()),
                             menuButton.getWidth(), menuButton.getHeight());
    else
        rndButton.setBounds (box (x0, leftInner.getY(), Wr - t (0.55f * (float) Wr), r));
    // Uses the randomise button's final right edge, so it has to follow the branch above.
    rndRange.setBounds (box (rndButton.getRight() + 2, leftInner.getY(), Wr - rndButton.getWidth() - 2, r));
    rndRange.setVisible (false);

    // The arrow block starts below the randomise row, a fifth of the free height further down.
    // With leftInner 80 high and r = 24, inner is 54 and the block begins 35 below leftInner's
    // top. The test keeps a tiny panel from adding a negative offset.
    const int inner = leftInner.getHeight() - r - 2;
    const int top = leftInner.getY() + r + 1 + (inner >= 1 ? t (0.2f * (float) inner) : 0);
    const int bottom = t (0.95f * (float) H);
    auto block = box (x0 + 1, top, Wr - 2, bottom - top);
    const int bandH = t (0.29f * (float) block.getHeight());
    up.setBounds (block.removeFromTop (bandH));
    down.setBounds (block.removeFromBottom (bandH));
    // Left and right share the band between up and down. Each takes 49 percent, so a width of 42
    // gives 20 and 20 with a gap of 2.
    const int half = t (0.49f * (float) block.getWidth());
    left.setBounds (block.withWidth (half));
    right.setBounds (block.withTrimmedLeft (juce::jmax (0, block.getWidth() - half)));
}

// ---- shape presets ----------------------------------------------------------

std::unique_ptr<juce::XmlElement> Torvin_StepSeqCtrlPanel::createShapePresetXml (const juce::String& name)
{
    // The tree is fetched fresh from the page's editor each time. Without a page the last copy is
    // used, which is an invalid tree if none was ever taken.
    if (auto* page = findUnitPage())
        treeCopy = page->envelopeEditor.copyUnitTree();
    return MpeShapePresetFile::createXml (treeCopy, name);
}

// Opens the menu without blocking. The editor serves as parent and as measure for the item sizes,
// so nothing opens without services or while the editor has no size.
void Torvin_StepSeqCtrlPanel::showPresetMenu()
{
    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    if (editor.getWidth() <= 0 || editor.getHeight() <= 0)
        return;

    auto menu = createPresetMenu();
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (&menuButton)
                       .withParentComponent (&editor)
                       .withMinimumWidth (t (0.06f * (float) editor.getWidth()))
                       .withStandardItemHeight (t (0.033f * (float) editor.getHeight()))
                       .withMaximumNumColumns (16);
    // The menu takes over the mouse, so the button is put back to its normal state by hand rather
    // than left looking pressed.
    menuButton.setState (juce::Button::buttonNormal);
    // The answer arrives later, when this panel may already be deleted; the safe pointer is then
    // null. An id of 0 means that the menu was dismissed.
    juce::Component::SafePointer<Torvin_StepSeqCtrlPanel> safe (this);
    menu.showMenuAsync (options, [safe] (int id)
    {
        if (safe != nullptr && id > 0)
            safe->handlePresetMenuResult (id);
    });
}

juce::PopupMenu Torvin_StepSeqCtrlPanel::createPresetMenu()
{
    // The folder held by the editor services wins over the local copy each time the menu is built,
    // so a change made elsewhere is picked up.
    if (auto* services = findEditorServices())
        shapeFolder = services->getShapePresetFolder();

    juce::PopupMenu menu;
    if (shapeFolder.isNotEmpty())
    {
        juce::PopupMenu presets;
        buildShapePresetMenu (presets, shapeFolder);
        menu.addSubMenu ("Preset", presets, true);
    }
    menu.addSeparator();
    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (openFolderId, "Open Preset Folder");
    menu.addItem (setFolderId, "Set Preset Folder");
    menu.addSeparator();
    return menu;
}

// Fills the menu and, in step with it, shapeFiles, so that an item id can be turned back into a
// path. A folder that is not usable gives an empty menu and an empty list.
void Torvin_StepSeqCtrlPanel::buildShapePresetMenu (juce::PopupMenu& menu, const juce::String& folderPath)
{
    shapeFiles.clear();
    // The path is tested as text first, because juce::File expects an absolute path.
    if (folderPath.isEmpty() || ! juce::File::isAbsolutePath (folderPath) || ! juce::File (folderPath).isDirectory())
        return;
    const juce::File folder (folderPath);

    auto addItems = [this] (juce::PopupMenu& target, const juce::Array<juce::File>& files)
    {
        for (const auto& f : files)
        {
            // Taken before the path is added, so id - firstShapeId is the file's index. Two files
            // in a subfolder followed by one in the main folder get 1004, 1005 and 1006. Adding
            // the item and the path must stay paired.
            const int id = firstShapeId + shapeFiles.size();
            target.addItem (id, f.getFileNameWithoutExtension(), true,
                            f.getFullPathName().equalsIgnoreCase (currentShapeFile));
            shapeFiles.add (f.getFullPathName());
        }
    };

    auto folders = FolderWalk (folder).allSubfolders();
    // Sorted by full path, ignoring case, so the order of the submenus does not depend on how the
    // file system lists them.
    std::sort (folders.begin(), folders.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
    for (const auto& sub : folders)
    {
        juce::PopupMenu subMenu;
        // Hidden files are listed for subfolders but not for the main folder below.
        addItems (subMenu, shapeFilesIn (sub, shapeExtension, true));
        menu.addSubMenu (sub.getFileName(), subMenu, true);
    }
    addItems (menu, shapeFilesIn (folder, shapeExtension, false));
}

// Carries out the chosen item. Ids from firstShapeId on are looked up in the list made by the last
// buildShapePresetMenu call.
void Torvin_StepSeqCtrlPanel::handlePresetMenuResult (int id)
{
    switch (id)
    {
        // Save overwrites directly only if the current preset is among the listed files; otherwise
        // it turns into Save as, so a preset outside the folder is not written over by this item.
        case saveId: saveShapePreset (shapeFiles.contains (currentShapeFile) ? saveId : saveAsId); return;
        case saveAsId: saveShapePreset (saveAsId); return;
        case openFolderId:
            if (FolderOpener::isOpenableFolder (shapeFolder))
            {
                // Static, so one opener serves all panels and outlives both this call and the
                // panel.
                static FolderOpener opener;
                opener.open (shapeFolder);
            }
            else
                showFolderNotFoundMessage();
            return;
        case setFolderId:
            chooser = std::make_unique<juce::FileChooser> ("Select Preset Folder");
            chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                  [safe = juce::Component::SafePointer<Torvin_StepSeqCtrlPanel> (this)] (const juce::FileChooser& fc)
                                  {
                                      if (safe != nullptr)
                                          safe->shapeFolderChosen (fc.getResults());
                                  });
            return;
        default:
            // The upper bound rejects an id that has no entry in the list.
            if (id >= firstShapeId && id - firstShapeId < shapeFiles.size())
                loadShapePreset (id - firstShapeId);
            return;
    }
}

// With saveId and a known current file it writes straight over that file without asking. All other
// cases go on to the dialog, which starts in the preset folder and therefore needs that folder to
// exist.
void Torvin_StepSeqCtrlPanel::saveShapePreset (int id)
{
    if (id == saveId && currentShapeFile.isNotEmpty() && juce::File::isAbsolutePath (currentShapeFile))
    {
        const juce::File file (currentShapeFile);
        if (! file.getParentDirectory().hasWriteAccess())
        {
            if (auto* services = findEditorServices())
                services->showFolderPermissionMessage();
            return;
        }
        writeShapeFile (file);
        return;
    }

    if (shapeFolder.isEmpty() || ! juce::File::isAbsolutePath (shapeFolder) || ! juce::File (shapeFolder).isDirectory())
    {
        showFolderNotFoundMessage();
        return;
    }

    // No overwrite warning from the dialog: the question is asked about the
    // name with its extension, once that is settled.
    chooser = std::make_unique<juce::FileChooser> ("save preset as...", juce::File (shapeFolder), "*" + shapeExtension, true);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<Torvin_StepSeqCtrlPanel> (this)] (const juce::FileChooser& fc)
                          {
                              // A cancelled dialog gives no results, and the save ends here with
                              // nothing written.
                              if (safe != nullptr && ! fc.getResults().isEmpty())
                                  safe->saveShapePresetAs (fc.getResults().getFirst());
                          });
}

// Continues after the dialog. An empty file or a directory is dropped silently, while a folder
// without write access is reported to the user.
void Torvin_StepSeqCtrlPanel::saveShapePresetAs (const juce::File& chosen)
{
    if (chosen == juce::File() || chosen.isDirectory())
        return;
    const auto folder = chosen.getParentDirectory();
    if (! folder.hasWriteAccess())
    {
        if (auto* services = findEditorServices())
            services->showFolderPermissionMessage();
        return;
    }

    // The final name has to be fixed before the test for an existing file, or the question could
    // be asked about one file and another be overwritten. An empty result means there is no usable
    // target.
    const auto target = MpeShapePresetFile::fileInFolder (folder, MpeShapePresetFile::withExtension (chosen).getFileName());
    if (target == juce::File() || target.isDirectory())
        return;

    if (target.existsAsFile())
    {
        // The target must be stored before the question is shown, because handleSaveChoice gets
        // only the number of the answer.
        pendingOverwrite = target;
        showOverwriteDialog (&menuButton);
        return;
    }
    writeShapeFile (target);
}

// Answer to the overwrite question: 0 writes the stored target, 1 goes back to the save dialog,
// and anything else drops the save.
void Torvin_StepSeqCtrlPanel::handleSaveChoice (int choice)
{
    // Taken out and cleared before acting, so a second answer finds nothing to write and a new
    // dialog starts without an old target.
    const auto pending = pendingOverwrite;
    pendingOverwrite = juce::File();
    if (pending == juce::File())
        return;
    if (choice == 0)
        writeShapeFile (pending);
    else if (choice == 1)
        saveShapePreset (saveAsId);
}

// The preset is named after the file without its extension. Returns false when there is no XML to
// write or the write fails; only the failed write shows a message.
bool Torvin_StepSeqCtrlPanel::writeShapeFile (const juce::File& target)
{
    auto xml = createShapePresetXml (target.getFileNameWithoutExtension());
    if (xml == nullptr)
        return false;
    const auto result = MpeShapePresetFile::write (target, *xml);
    if (result.failed())
    {
        if (auto* services = findEditorServices())
            services->showPresetMessage ("Save failed", result.getErrorMessage());
        return false;
    }
    return true;
}

// The index refers to shapeFiles as the last menu build left it. The file is read completely
// before anything changes, so a failed read leaves both the envelope and the current preset as
// they were.
void Torvin_StepSeqCtrlPanel::loadShapePreset (int index)
{
    if (! juce::isPositiveAndBelow (index, shapeFiles.size()))
        return;
    const juce::File file (shapeFiles[index]);
    juce::String failure;
    auto shape = MpeShapePresetFile::read (file, &failure);
    if (shape == nullptr)
    {
        if (auto* services = findEditorServices())
            services->showPresetMessage ("Shape file could not be read", failure);
        return;
    }

    // From here on this file is ticked in the menu and is the target of Save.
    currentShapeFile = file.getFullPathName();
    if (auto* page = findUnitPage())
        page->envelopeEditor.loadFromState (*shape);
}

void Torvin_StepSeqCtrlPanel::shapeFolderChosen (const juce::Array<juce::File>& results)
{
    // A dismissed chooser keeps the folder.
    if (results.isEmpty() || results.getFirst() == juce::File())
        return;
    shapeFolder = results.getFirst().getFullPathName();
    // Handed to the editor services as well, because createPresetMenu reads the folder back from
    // there and would otherwise replace the new choice.
    if (auto* services = findEditorServices())
        services->setShapePresetFolder (shapeFolder);
}

// Shows a small box pointing at the menu button. Its size follows the editor, so without services
// there is no message.
void Torvin_StepSeqCtrlPanel::showFolderNotFoundMessage()
{
    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    auto message = std::make_unique<VxMeessageWndw> ("Preset folder not found", juce::Colour (palette->getEntry (1074)),
                                                     juce::Colour (palette->getEntry (1075)));
    message->setSize (t (0.12f * (float) editor.getWidth()), t (0.06f * (float) editor.getHeight()));

    // In the floating window the box opens there; docked, over the editor.
    juce::Component* host = findParentComponentOfClass<Torvin_FloatModSrcWndw>();
    if (host == nullptr)
        host = &editor;
    // The button's bounds are relative to this panel and have to be converted to the host's
    // coordinates, or the box would point to the wrong place. The box then takes ownership of the
    // message.
    const auto area = host->getLocalArea (this, menuButton.getBounds());
    auto& callout = juce::CallOutBox::launchAsynchronously (std::move (message), area, host);
    callout.setColour (VxCLAF_Base::callOutFillColourId, juce::Colour (palette->getEntry (1074)));
    callout.setColour (VxCLAF_Base::callOutOutlineColourId, darker (juce::Colour (palette->getEntry (1075)), 0.2f));
}
