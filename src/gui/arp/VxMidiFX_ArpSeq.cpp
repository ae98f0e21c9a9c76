/*
 * Hosts the two arpeggiator unit panels in a tab component without a visible tab bar and moves
 * their settings to and from value trees. The shown tab is taken from unit 1's layer selector by a
 * one-shot timer, started when parameters are attached or the state is refreshed. Saving, presets
 * and unit copying go through unitStateTree(), which brings the model up to date before copying
 * its tree. Loading gives child 0 to the first unit and child 1 to the second.
 */
#include "gui/arp/VxMidiFX_ArpSeq.h"

#include "engine/midifx/models/MidiFxArpData.h"

VxMidiFX_ArpSeq::VxMidiFX_ArpSeq (MidiFxArpData* data, juce::ValueTree arpTree, juce::UndoManager* undoManager)
    : unit1 (data, arpTree, undoManager, 0), unit2 (data, arpTree, undoManager, 1), arpData (data)
{
    useMidiFxColours();
    presetExtension = ".midifxarp";
    presetFolder.clear();
    titleLabel.setText ("Arpeggiator", juce::dontSendNotification);
    widthFactor = (double) 4.852f;
    isAudioRack = false;
    unitId = arpUnit;

    addAndMakeVisible (tabs);
    // A depth of 0 hides the tab buttons, which leaves the choice of layer to the selector.
    tabs.setTabBarDepth (0);
    // The final false keeps ownership here: the pages are members, and the tabs must not delete
    // them.
    tabs.addTab ("Layer1", themeColour (32), &unit1, false);
    tabs.addTab ("Layer2", themeColour (32), &unit2, false);
    tabs.setOutline (0);
}

VxMidiFX_ArpSeq::~VxMidiFX_ArpSeq()
{
    stopTimer (0);
    // The unit panels are declared after the tabs and so are destroyed before them. Clearing the
    // pages first keeps the tabs from referring to dead panels.
    tabs.clearTabs();
}

void VxMidiFX_ArpSeq::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachPowerButton (state, "fx_arp_onoff");
    unit1.attachParameters (state);
    unit2.attachParameters (state);
    setUnitEnabled (powerButton.getToggleState());
    startTimer (0, 100);
    unitId = arpUnit;
}

void VxMidiFX_ArpSeq::timerCallback (int timerId)
{
    if (timerId != 0)
        return;
    stopTimer (0);
    // Clamped, so that a selector value outside 0..1 still picks an existing tab.
    const int index = juce::jlimit (0, 1, (int) unit1.layerSelector.hiddenSlider.getValue());
    tabs.setCurrentTabIndex (index);
    tabs.resized();
}

void VxMidiFX_ArpSeq::resized()
{
    layoutHeader();
    if (tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);
    if (minimiseButton.getToggleState())
    {
        tabs.setVisible (false);
        return;
    }
    tabs.setVisible (true);
    tabs.setBounds ((int) bodyArea.getX() + 1, (int) bodyArea.getY() + 1, juce::jmax (0, (int) bodyArea.getWidth() - 4),
                    juce::jmax (0, (int) bodyArea.getHeight() - 2));
}

void VxMidiFX_ArpSeq::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (32));
    paintBackground (g);
    paintDragHighlight (g);
}

void VxMidiFX_ArpSeq::applyColourTheme()
{
    for (auto* u : { &unit1, &unit2 })
    {
        u->themeIndex = themeIndex;
        u->applyColourTheme();
    }
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        tabs.setTabBackgroundColour (i, themeColour (32));
    applyHeaderColours();
    repaint();
}

void VxMidiFX_ArpSeq::setUnitEnabled (bool on)
{
    unit1.setEnabled (on);
    unit2.setEnabled (on);
}

void VxMidiFX_ArpSeq::refreshUnitEnablement()
{
    unit1.enablementChanged();
    unit2.enablementChanged();
}

void VxMidiFX_ArpSeq::refreshFromState()
{
    unit1.grid.refreshFromTree();
    unit2.grid.refreshFromTree();
    refreshUnitEnablement();
    startTimer (0, 100);
    unit1.showSelectedMode();
    unit2.showSelectedMode();
}

void VxMidiFX_ArpSeq::initialiseUnit()
{
    minimiseButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    unit1.resetToDefaults();
    unit2.resetToDefaults();
}

juce::ValueTree VxMidiFX_ArpSeq::unitStateTree()
{
    // Without a model the result is an invalid tree, which saveUnitState() and copyArpUnit() take
    // as nothing to do.
    if (arpData == nullptr)
        return {};
    // A grid edit of the last moments is still on its way to the model.
    unit1.grid.flushPendingWrites();
    unit2.grid.flushPendingWrites();
    arpData->writeToState();
    // A copy lets saveUnitState() add the header properties without changing the model's own tree.
    return arpData->moduleState.isValid() ? arpData->moduleState.createCopy() : juce::ValueTree();
}

void VxMidiFX_ArpSeq::saveUnitState (juce::ValueTree& parent)
{
    auto copy = unitStateTree();
    if (! copy.isValid())
        return;
    copy.setProperty (powerStateKey, powerButton.getToggleState(), nullptr);
    copy.setProperty (minimisedKey, minimiseButton.getToggleState(), nullptr);
    parent.appendChild (copy, nullptr);
}

std::unique_ptr<juce::XmlElement> VxMidiFX_ArpSeq::getUnitState (const juce::String& presetName)
{
    // A temporary parent lets presets reuse saveUnitState(). If nothing was added to it, the
    // result is an empty element of the model's type, without a preset name.
    juce::ValueTree holder ("holder");
    saveUnitState (holder);
    if (holder.getNumChildren() == 0)
        return std::make_unique<juce::XmlElement> (MidiFxArpData::stateType);
    auto xml = holder.getChild (0).createXml();
    xml->setAttribute ("presetname", presetName);
    return xml;
}

void VxMidiFX_ArpSeq::loadUnitState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;
    restoreHeaderState (state);
    if (state.getNumChildren() > 0)
        unit1.restoreFromTree (state.getChild (0), -1);
    if (state.getNumChildren() > 1)
        unit2.restoreFromTree (state.getChild (1), -1);
}

void VxMidiFX_ArpSeq::copyArpUnit (bool firstToSecond)
{
    const auto copy = unitStateTree();
    if (! copy.isValid())
        return;
    // The source's number counted from 1 goes along with its child tree, 1 with child 0 and 2 with
    // child 1, whereas loadUnitState() passes -1.
    if (firstToSecond && copy.getNumChildren() > 0)
        unit2.restoreFromTree (copy.getChild (0), 1);
    else if (! firstToSecond && copy.getNumChildren() > 1)
        unit1.restoreFromTree (copy.getChild (1), 2);
}
