/*
 * Test doubles for a rack of unit panels. The unit holds one number beside the header's power and
 * minimise buttons, saves them as a child of a given tree and loads them back from such a tree.
 * The two hosts answer most requests by counting or recording them, so a test reads those members
 * to see what was asked; no unit is really removed, moved or stored here.
 */
#pragma once

#include "core/InputFileReader.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"
#include "gui/toolkit/VxRackContentHost.h"
#include "gui/toolkit/VxRackMainHost.h"

namespace torvin_test
{
// A unit panel whose content is one child component and whose state is one
// property "amount" next to the header keys.
struct TestUnit : public VxMidiFxPanelBase
{
    TestUnit()
    {
        deletable = true;
        addAndMakeVisible (content);
    }

    void resized() override
    {
        layoutHeader();
        content.setBounds (bodyArea.toNearestInt());
    }

    void initialiseUnit() override
    {
        ++initialiseCalls;
        // Notifying runs the buttons' listeners, but only where the state really changes: a button
        // already in its default state sends nothing.
        minimiseButton.setToggleState (false, juce::sendNotification);
        powerButton.setToggleState (true, juce::sendNotification);
        amount = 0.0;
    }

    void setUnitEnabled (bool on) override
    {
        content.setEnabled (on);
        content.setAlpha (on ? 1.0f : 0.35f);
    }

    void saveUnitState (juce::ValueTree& parent) override
    {
        juce::ValueTree tree (stateType);
        tree.setProperty ("amount", amount, nullptr);
        tree.setProperty (powerStateKey, powerButton.getToggleState() ? 1 : 0, nullptr);
        tree.setProperty (minimisedKey, minimiseButton.getToggleState() ? 1 : 0, nullptr);
        // Appends without looking for an earlier tree, so saving twice into one parent leaves two
        // children.
        parent.appendChild (tree, nullptr);
    }

    void loadUnitState (const juce::ValueTree& state) override
    {
        restoreHeaderState (state);
        // A state without the property keeps the present amount.
        amount = state.getProperty ("amount", amount);
    }

    std::unique_ptr<juce::XmlElement> getUnitState (const juce::String& presetName) override
    {
        // Saving into an empty parent makes child 0 the unit's tree, so a preset carries the same
        // properties as a saved state, plus its name.
        juce::ValueTree parent ("parent");
        saveUnitState (parent);
        auto xml = parent.getChild (0).createXml();
        xml->setAttribute ("presetname", presetName);
        return xml;
    }

    juce::Component content;
    juce::String stateType { "MidiFX_Scale" };
    double amount = 0.0;
    int initialiseCalls = 0;
};

// A rack content panel that records what its units ask of it.
struct TestRackContent : public juce::Component,
                         public juce::DragAndDropContainer,
                         public VxRackContentHost
{
    explicit TestRackContent (bool audio) : audioRack (audio) {}

    bool holdsAudioUnits() const override { return audioRack; }
    juce::Array<VxMidiFxPanelBase*>& getPluggedUnits() override { return units; }
    void removeUnit (int id) override { removed.add (id); }
    void layoutUnits (juce::Rectangle<int>) override { ++layouts; }
    void storeUnitOrder() override { ++orderStores; }
    void storeScaleLabel (const juce::String& name, bool) override { scaleLabel = name; }
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file) const override
    {
        return InputFileReader::readXml (file);
    }

    bool audioRack;
    // The array does not own the units: whoever adds one keeps it alive and deletes it.
    juce::Array<VxMidiFxPanelBase*> units;
    juce::Array<int> removed;
    int layouts = 0;
    int orderStores = 0;
    juce::String scaleLabel;
};

struct TestRackMain : public juce::Component,
                      public VxRackMainHost
{
    void storeScrollPosition() override { ++scrollStores; }
    void resized() override { ++relayouts; }

    int scrollStores = 0;
    int relayouts = 0;
};
} // namespace torvin_test
