/*
 * Implements the editor's service interface with fixed answers, except for the preset calls, which
 * it records. A browser under test loads files and shows messages through that interface, and the
 * test then reads the public fields. Records pile up until the test clears them.
 */
#pragma once

#include "gui/toolkit/EditorServices.h"

#include <atomic>

namespace torvin_test
{
// Stands in for the editor above a preset browser: records the preset files
// handed to it and the messages it was asked to show.
struct FakePresetEditor : public juce::Component, public EditorServices
{
    FakePresetEditor() { setSize (1204, 750); }

    juce::Component& getEditorComponent() noexcept override { return *this; }
    juce::String getMidiLearnCcText (const juce::String&) const override { return "--"; }
    void armMidiLearn (const juce::String&) override {}
    void clearMidiMapEntry (const juce::String&) override {}
    std::atomic<float>* getRawParameterValue (const juce::String&) const override { return nullptr; }
    bool isModSourceIndexBipolar (int) const override { return false; }
    juce::Value& getDisplayRefreshValue() const noexcept override { return value; }
    juce::Value& getSourceSwitchValue() const noexcept override { return value; }
    juce::String getScalerPresetFolder() const override { return {}; }
    juce::String getArpPresetFolder() const override { return {}; }
    void setScalerPresetFolder (const juce::String&) override {}
    void setArpPresetFolder (const juce::String&) override {}
    void showFolderPermissionMessage() override { messages.add ("Folder permission denied."); }

    // Nothing is read from the file. It only becomes the current one, so that a later edit or
    // trash request has a preset to act on.
    void loadPresetFile (const juce::File& file, int) override
    {
        loaded.add (file);
        currentFile = file.getFullPathName();
    }
    juce::String getCurrentPresetFile() const override { return currentFile; }
    void setCurrentPresetFile (const juce::String& path) override { currentFile = path; }
    juce::String getPresetLocation() const override { return location; }
    void applyPresetInfoName() override { ++nameUpdates; }
    // Keeps only the title, so tests compare titles and not the longer text.
    void showPresetMessage (const juce::String& title, const juce::String&) override { messages.add (title); }

    // Mutable because the const getters above hand out a non-const reference to it; both return
    // this same value.
    mutable juce::Value value;
    juce::Array<juce::File> loaded;
    juce::StringArray messages;
    juce::String currentFile, location;
    int nameUpdates = 0;
};
} // namespace torvin_test
