#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Follows the file name typed into the framework's save dialog. The dialog's
// result is a File, which no longer shows the name as typed ("Bass/" comes
// back as "Bass"), so the name checks read it here. Message thread only.
class VxSaveAsNameWatcher : private juce::FileBrowserListener
{
public:
    VxSaveAsNameWatcher();
    ~VxSaveAsNameWatcher() override;

    // Watches the newest file browser showing inside `dialogParent`, the
    // dialog just launched there; stops watching any earlier one.
    void watch (juce::Component& dialogParent);
    void stop();

    // The text last seen in the dialog's file-name box; nothing when no
    // dialog was found.
    std::optional<juce::String> typedName() const { return lastName; }

private:
    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}

    juce::Component::SafePointer<juce::FileBrowserComponent> browser;
    juce::Component::SafePointer<juce::TextEditor> nameBox;
    std::optional<juce::String> lastName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxSaveAsNameWatcher)
};
