/*
 * Shows one oscillator panel at a time, chosen by modeBox, in a tabbed component whose tab bar is
 * hidden. A selection runs showSelectedOscType, which makes the panel if needed, turns to its tab
 * and starts a short timer that later tells the owner. A new panel goes through adopt, which
 * catches up on the parameters, theme and popup setting stored here; panels that already exist get
 * such changes directly. The Vec OSC panel is the exception: the owner supplies it through a
 * callback and its slot.
 */
#include "gui/osc/Torvin_OscillatorMainPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

namespace
{
int tr (float v) { return (int) v; }
int nn (int v) { return juce::jmax (0, v); }
} // namespace

Torvin_OscillatorMainPanel::Torvin_OscillatorMainPanel (SynthGlobalData* global, OscData* data, juce::ValueTree ui,
                                                        juce::ValueTree waveSettings)
    : background (juce::Colour (0xff000000)),
      oscData (data),
      waveSettingsTree (waveSettings),
      globalData (global),
      uiState (ui)
{
    background.colour = themeColour (1);

    addAndMakeVisible (tabs);
    tabs.setOutline (0);
    // A depth of 0 hides the tab bar, leaving modeBox as the way to change pages.
    tabs.setTabBarDepth (0);
    const char* names[] = { "2Osc", "3Osc", "ModOsc", "PdOsc", "VecOsc", "PluckOsc" };
    // The pages are the slots, still empty at this point, and not the panels, so a panel can be
    // made later without touching the tabs. The final false leaves ownership of the slots with
    // this class.
    for (int i = 0; i < numModes; ++i)
        tabs.addTab (names[i], themeColour (1), typePanel (i), false);

    addAndMakeVisible (modeBox);
    VxStyleProperties::writeColour (modeBox, "bgcolor", themeColour (3));
    VxStyleProperties::writeNumber (modeBox, "fontsize", 0.63);
    VxStyleProperties::writeText (modeBox, "fontface", "Medium");
    VxStyleProperties::writeNumber (modeBox, "arrowsize", 0.25);
    modeBox.setColour (juce::ComboBox::backgroundColourId, themeColour (4).darker (0.35f));
    modeBox.setColour (juce::ComboBox::textColourId, themeColour (4).brighter (2.0f));
    modeBox.setColour (juce::ComboBox::arrowColourId, themeColour (4).brighter (0.9f));
    modeBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    modeBox.setLookAndFeel (&comboLook.get());
    const char* items[] = { "2OSC + SUB", "3OSC ", "Mod OSC", "PD OSC", "Vec OSC", "Pluck OSC", "---", "---" };
    for (int i = 0; i < 8; ++i)
        modeBox.addItem (items[i], i + 1);
    // setItemEnabled takes an id, not an index: ids 7 and 8 are the two "---" entries, so the
    // indices that can be picked run from 0 to 5.
    modeBox.setItemEnabled (7, false);
    modeBox.setItemEnabled (8, false);
    modeBox.onChange = [this] { showSelectedOscType(); };

    addAndMakeVisible (menuButton);
    menuButton.setButtonText ("Menu");
    menuButton.setLookAndFeel (&menuLook.get());
    menuButton.setTooltip ("Menu: ");
    menuButton.setColour (juce::TextButton::buttonOnColourId, themeColour (4));
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (4));
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (4).brighter (0.6f));
    menuButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    menuButton.getProperties().set ("svgname", "menu");
    VxStyleProperties::writeNumber (menuButton, "scale", 0.8);
    menuButton.onClick = [this] { showInitialiseMenu (&menuButton); };

    addAndMakeVisible (background);
    background.toBack();
}

// Stops the timer and clears the callbacks before any member goes away. The slots are declared
// after tabs and so are destroyed before it; clearing the tabs here keeps it from referring to
// dead pages.
Torvin_OscillatorMainPanel::~Torvin_OscillatorMainPanel()
{
    stopTimer (layoutTimer);
    modeAttachment.reset();
    modeBox.onChange = nullptr;
    menuButton.onClick = nullptr;
    menuButton.setLookAndFeel (nullptr);
    modeBox.setLookAndFeel (nullptr);
    tabs.clearTabs();
}

// Returns the slot, which exists even when its panel does not. An index outside 0 to 5, including
// -1 for no selection, gives null.
juce::Component* Torvin_OscillatorMainPanel::typePanel (int mode)
{
    return juce::isPositiveAndBelow (mode, numModes) ? &modeSlots[mode] : nullptr;
}

// Brings a new panel up to the state that existing ones have already received. If attachParameters
// has not run yet, parameterState is null and binding is left to that method. The slot gets a
// plain pointer, while owner keeps the panel alive. The popup setting skips the pluck panel, just
// as setValuePopupEnabled does.
template <typename Panel>
Panel& Torvin_OscillatorMainPanel::adopt (std::unique_ptr<Panel>& owner, std::unique_ptr<Panel> made, int mode)
{
    owner = std::move (made);
    if (parameterState != nullptr)
        owner->attachParameters (*parameterState);
    owner->themeIndex = themeIndex;
    owner->applyColourTheme();
    if (mode != pluckMode)
        owner->setValuePopupEnabled (valuePopups);
    modeSlots[mode].setContent (owner.get());
    return *owner;
}

// This and the four accessors below return the existing panel or make it, so the reference is
// always valid. The number given to adopt is the slot index and has to agree with the order in
// modeBox and with findModePanel.
Torvin_2VcoPanel& Torvin_OscillatorMainPanel::twoOscPanel()
{
    return twoOsc != nullptr ? *twoOsc : adopt (twoOsc, std::make_unique<Torvin_2VcoPanel>(), 0);
}

Torvin_OscPanel& Torvin_OscillatorMainPanel::threeOscPanel()
{
    return threeOsc != nullptr ? *threeOsc : adopt (threeOsc, std::make_unique<Torvin_OscPanel>(), 1);
}

Torvin_ModOscPanel& Torvin_OscillatorMainPanel::modOscPanel()
{
    return modOsc != nullptr ? *modOsc : adopt (modOsc, std::make_unique<Torvin_ModOscPanel> (oscData), 2);
}

Torvin_PdOscPanel& Torvin_OscillatorMainPanel::pdOscPanel()
{
    return pdOsc != nullptr ? *pdOsc : adopt (pdOsc, std::make_unique<Torvin_PdOscPanel> (globalData, oscData, uiState), 3);
}

Torvin_PlkOscPanel& Torvin_OscillatorMainPanel::pluckPanel()
{
    return pluckOsc != nullptr ? *pluckOsc : adopt (pluckOsc, std::make_unique<Torvin_PlkOscPanel>(), pluckMode);
}

// Never makes a panel, so loops over all modes can use it without creating the unused ones. Null
// means not made yet, Vec OSC or an unknown mode.
VxGuiBase* Torvin_OscillatorMainPanel::findModePanel (int mode) const
{
    switch (mode)
    {
        case 0: return twoOsc.get();
        case 1: return threeOsc.get();
        case 2: return modOsc.get();
        case 3: return pdOsc.get();
        case pluckMode: return pluckOsc.get();
        default: return nullptr;
    }
}

void Torvin_OscillatorMainPanel::makeModePanel (int mode)
{
    switch (mode)
    {
        case 0: twoOscPanel(); break;
        case 1: threeOscPanel(); break;
        case 2: modOscPanel(); break;
        case 3: pdOscPanel(); break;
        // The owner is asked while the slot is empty, so once it has been filled, showing the mode
        // again does not request a second panel.
        case vecOscMode: if (vecOscSlot.getContent() == nullptr && onVecOscModeShown) onVecOscModeShown(); break;
        case pluckMode: pluckPanel(); break;
        default: break;
    }
}

// Stores the address of state for panels made later, so state has to outlive the time in which
// panels can still be made.
void Torvin_OscillatorMainPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Panels made later are bound as they are made.
    parameterState = &state;
    if (twoOsc != nullptr) twoOsc->attachParameters (state);
    if (threeOsc != nullptr) threeOsc->attachParameters (state);
    if (modOsc != nullptr) modOsc->attachParameters (state);
    if (pdOsc != nullptr) pdOsc->attachParameters (state);
    if (pluckOsc != nullptr) pluckOsc->attachParameters (state);

    modeAttachment.reset();
    if (state.getParameter ("oscmode") != nullptr)
        modeAttachment = std::make_unique<VxComboBoxAttachment> (state, "oscmode", modeBox);
    modeBox.setParameterId ("oscmode");
    // Makes the panel of the current mode. parameterState was set above, so adopt can bind the
    // panel at once.
    showSelectedOscType();
    // Tells the owner right away; the timer started by showSelectedOscType will tell it again
    // about 50 ms later.
    if (onOscillatorTypeChanged)
        onOscillatorTypeChanged();
}

// Without a selection i is -1: no panel is made and no tab is current. Otherwise the index is
// capped at the last mode.
void Torvin_OscillatorMainPanel::showSelectedOscType()
{
    const int i = modeBox.getSelectedItemIndex();
    makeModePanel (juce::jmin (numModes - 1, i));
    tabs.setCurrentTabIndex (juce::jmin (numModes - 1, i));
    // Disables the slots of modes 0 to 4 except the selected one, and with a slot the panel inside
    // it. The pluck slot is not touched and stays enabled.
    for (int m = 0; m < vecOscMode + 1; ++m)
        if (auto* p = typePanel (m))
            p->setEnabled (m == i);
    // Starting a timer that is already running restarts its countdown, so changes at 0 and 30 ms
    // lead to one call at about 80 ms.
    startTimer (layoutTimer, 50);
}

void Torvin_OscillatorMainPanel::timerCallback (int timerId)
{
    if (timerId != layoutTimer)
        return;
    // JUCE timers repeat until stopped, so this makes it fire once per start.
    stopTimer (layoutTimer);
    if (onOscillatorTypeChanged)
        onOscillatorTypeChanged();
}

// Resets the controls of the selected mode and leaves the others as they are. Pluck OSC has no
// case here, so nothing is reset in that mode.
void Torvin_OscillatorMainPanel::initialiseParameters()
{
    switch (modeBox.getSelectedItemIndex())
    {
        case 0:
            twoOscPanel().resetToDefaults();
            break;
        case 1:
            threeOscPanel().resetToDefaults();
            break;
        case 2:
        {
            auto& mod = modOscPanel();
            mod.units[0].resetToDefaults();
            mod.units[1].resetToDefaults();
            mod.sub.resetToDefaults (2);
            mod.control1.initialise (0.0f);
            mod.control2.initialise (0.0f);
            // The box takes index 0 at once but reports it later, whereas the sync button below
            // reports immediately. Its callback therefore already sees the new mode.
            mod.modeBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
            if (mod.syncMode.getToggleState())
                mod.syncMode.setToggleState (false, juce::sendNotificationSync);
            break;
        }
        case 3:
            pdOscPanel().resetToDefaults();
            break;
        case 4:
            if (resetVecOscControls)
                resetVecOscControls();
            // Runs whether or not a reset function for the Vec OSC controls has been supplied.
            if (oscData != nullptr)
                oscData->resetUserWavetables();
            break;
        default:
            break;
    }
}

// Places the title band and the tabs below it. The selector sits further left and is narrower in
// Vec OSC mode, so the layout has to run again after a switch to or from that mode. With W = 410
// it starts at 254 and is 73 wide there, and at 311 and 90 wide otherwise.
void Torvin_OscillatorMainPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int T = nn (titleHeight);
    const int a = tr (0.18f * (float) T);
    background.titleHeight = titleHeight;
    background.setBounds (0, 0, W, H);
    const bool vec = modeBox.getSelectedItemIndex() == vecOscMode;
    const int bh = nn (T - 2 * a - 1);
    modeBox.setBounds (tr ((vec ? 0.62f : 0.76f) * (float) W), a, tr ((vec ? 0.18f : 0.22f) * (float) W), bh);
    if (tabs.getTabbedButtonBar().getHeight() != 0 || tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);
    const int inner = nn (H - 4);
    // Limiting top to inner keeps the height of the tabs from going negative. With H = 300 and T =
    // 30, inner is 296 and top is 31, so the tabs start at 33 and are 265 high.
    const int top = juce::jmin (inner, T + 1);
    tabs.setBounds (1, top + 2, nn (W - 2), inner - top);
    const int wb = tr (1.2f * (float) bh);
    menuButton.setBounds (tr (0.38f * (float) wb), a, wb, bh);
}

void Torvin_OscillatorMainPanel::applyColourTheme()
{
    // The colour and theme index have to be in place before rebuildDrawables runs.
    background.colour = themeColour (2);
    background.themeIndex = themeIndex;
    background.rebuildDrawables();
    background.repaint();
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        tabs.setTabBackgroundColour (i, themeColour (2));
    // Modes without a panel yet are skipped; adopt applies the current theme when they are made.
    for (int m = 0; m < numModes; ++m)
        if (auto* p = findModePanel (m))
        {
            p->themeIndex = themeIndex;
            p->applyColourTheme();
        }
    // The owner supplies this content, so its type is checked at run time. The cast gives null for
    // an empty slot as well as for a component not derived from VxGuiBase.
    if (auto* vec = dynamic_cast<VxGuiBase*> (vecOscSlot.getContent()))
    {
        vec->themeIndex = themeIndex;
        vec->applyColourTheme();
    }
    VxStyleProperties::writeColour (modeBox, "bgcolor", themeColour (4));
    modeBox.setColour (juce::ComboBox::backgroundColourId, themeColour (4).darker (0.35f));
    modeBox.setColour (juce::ComboBox::arrowColourId, themeColour (4).brighter (0.9f));
    modeBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    modeBox.setColour (juce::ComboBox::textColourId, themeIndex == 2 ? themeColour (2).brighter (0.5f) : themeColour (4).brighter (2.0f));
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (4));
    menuButton.setColour (juce::TextButton::buttonOnColourId, themeColour (4));
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (5));
    menuButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    repaint();
}

// Remembers the setting for adopt to hand to panels made later. The loop stops before the pluck
// mode, and findModePanel returns null for Vec OSC, whose panel is reached through its slot.
void Torvin_OscillatorMainPanel::setValuePopupEnabled (bool on)
{
    valuePopups = on;
    for (int m = 0; m < pluckMode; ++m)
        if (auto* p = findModePanel (m))
            p->setValuePopupEnabled (on);
    if (auto* vec = dynamic_cast<VxGuiBase*> (vecOscSlot.getContent()))
        vec->setValuePopupEnabled (on);
}
