#include "gui/presets/VxSaveAsNameWatcher.h"

namespace
{
juce::FileBrowserComponent* newestBrowserIn (juce::Component& parent)
{
    auto& children = parent.getChildren();
    for (int k = children.size(); --k >= 0;)
    {
        if (auto* found = dynamic_cast<juce::FileBrowserComponent*> (children[k]))
            return found;
        if (auto* deeper = newestBrowserIn (*children[k]))
            return deeper;
    }
    return nullptr;
}
} // namespace

VxSaveAsNameWatcher::VxSaveAsNameWatcher() = default;

VxSaveAsNameWatcher::~VxSaveAsNameWatcher() { stop(); }

void VxSaveAsNameWatcher::watch (juce::Component& dialogParent)
{
    stop();

    browser = newestBrowserIn (dialogParent);
    if (browser == nullptr)
        return;

    // The browser's own file-name box is its one direct text-editor child.
    for (auto* child : browser->getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*> (child))
            nameBox = box;

    if (nameBox == nullptr)
    {
        browser = nullptr;
        return;
    }

    browser->addListener (this);
    lastName = nameBox->getText();
}

void VxSaveAsNameWatcher::stop()
{
    if (browser != nullptr)
        browser->removeListener (this);
    browser = nullptr;
    nameBox = nullptr;
    lastName.reset();
}

void VxSaveAsNameWatcher::selectionChanged()
{
    // The browser reports every change of the box, typed or from a click in its list.
    if (nameBox != nullptr)
        lastName = nameBox->getText();
}
