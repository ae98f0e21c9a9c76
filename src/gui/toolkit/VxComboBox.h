#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The drop-down list of choice parameters: its popup opens inside the editor,
// sized from the editor (long lists in several columns), and a right click
// opens the MIDI-learn window for `parameterId` instead of the list.
class VxComboBox : public juce::ComboBox
{
public:
    static constexpr int placeholderId = 1;

    explicit VxComboBox (const juce::String& tooltip = {});
    ~VxComboBox() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void showPopup() override;

    void setParameterId (const juce::String& id) { parameterId = id; }
    const juce::String& getParameterId() const noexcept { return parameterId; }

    // Popup options inside `editor` for a list of `numItems` items.
    juce::PopupMenu::Options popupOptions (juce::Component& editor, int numItems);
    // Items of the root menu that are no separators.
    int countItems();
    // Adds the disabled "----" item to an empty list, or ticks the selected
    // id throughout the menu and its submenus.
    void prepareRootMenu();

    juce::String parameterId;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxComboBox)
};
