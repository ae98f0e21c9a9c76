/*
 * Shows the list of a combo box as a menu inside the editor and hands the chosen id back to the
 * box. showPopup prepares the root menu, finds the editor services among the parents and opens the
 * menu asynchronously, so the result may arrive after the box is gone. Without services no menu
 * opens.
 */
#include "gui/toolkit/VxComboBox.h"

#include "gui/toolkit/EditorServices.h"
#include "gui/toolkit/VxMidiLearnLauncher.h"

namespace
{
void tickSelected (juce::PopupMenu& menu, int selectedId)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        // Items with id 0, such as separators, keep their tick state.
        if (item.itemID != 0)
            item.isTicked = item.itemID == selectedId;
        if (item.subMenu != nullptr)
            tickSelected (*item.subMenu, selectedId);
    }
}
} // namespace

VxComboBox::VxComboBox (const juce::String& tooltip) : juce::ComboBox (juce::String())
{
    if (tooltip.isNotEmpty())
    {
        setTooltip (tooltip);
        // Tooltips are looked up for the component under the mouse, which may be the text label
        // inside the box, so the label carries the text too.
        for (auto* child : getChildren())
            if (auto* childLabel = dynamic_cast<juce::Label*> (child))
                childLabel->setTooltip (tooltip);
    }
}

VxComboBox::~VxComboBox() = default;

int VxComboBox::countItems()
{
    int n = 0;
    for (juce::PopupMenu::MenuItemIterator it (*getRootMenu()); it.next();)
        if (! it.getItem().isSeparator)
            ++n;
    return n;
}

void VxComboBox::prepareRootMenu()
{
    auto& menu = *getRootMenu();
    // The placeholder counts as an item from then on, so a second call does not add another.
    if (countItems() == 0)
        menu.addItem (placeholderId, "----", false, false);
    else
        tickSelected (menu, getSelectedId());
}

juce::PopupMenu::Options VxComboBox::popupOptions (juce::Component& editor, int numItems)
{
    // Up to 8 items need one column, 9 to 16 at least two, longer lists at least four.
    const int minColumns = numItems < 9 ? 1 : numItems < 17 ? 2 : 4;

    // An editor of 1100 by 600 gives a minimum width of 64 and an item height of 19.
    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withParentComponent (&editor)
        .withItemThatMustBeVisible (getSelectedId())
        .withMinimumWidth (juce::jmax (20, (int) ((float) editor.getWidth() * 0.059f)))
        .withMaximumNumColumns (16)
        .withMinimumNumColumns (minColumns)
        .withStandardItemHeight (juce::jmax (12, (int) ((float) editor.getHeight() * 0.033f)));
}

void VxComboBox::showPopup()
{
    prepareRootMenu();

    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;

    juce::Component::SafePointer<VxComboBox> safeThis (this);
    getRootMenu()->showMenuAsync (popupOptions (services->getEditorComponent(), countItems()),
                                  [safeThis] (int result)
                                  {
                                      if (safeThis == nullptr)
                                          return;
                                      // Runs for a dismissed menu (result 0) as well, so that the
                                      // base class knows the list is closed.
                                      safeThis->hidePopup();
                                      if (result != 0)
                                          safeThis->setSelectedId (result, juce::sendNotificationAsync);
                                  });
}

void VxComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (VxMidiLearnLauncher::isRightButtonDown())
    {
        VxMidiLearnLauncher::open (*this, parameterId);
        return;
    }
    juce::ComboBox::mouseDown (e);
}
