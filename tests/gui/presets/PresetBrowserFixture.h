/*
 * Gives preset tests a real folder of preset files and a browser that reads them. A test writes
 * its files first and then calls open(); after that the helpers read the browser's models, click
 * rows and look for call-out boxes inside the editor. The tree and the state belong to the
 * fixture, so a test can drop the browser and open another over the same selections.
 */
#pragma once

#include <gtest/gtest.h>

#include "gui/presets/VxPresetManager2.h"
#include "../support/FakePresetEditor.h"
#include "../support/MessagePump.h"
#include "../support/ProcessorStateFixture.h"

namespace torvin_test
{
// A preset root in a temporary folder, a "PresetInfo" tree, the processor's
// browser state and a browser over them, inside a stand-in editor.
// The metadata attributes of a test preset; 0 leaves the attribute out.
struct PresetMeta
{
    juce::String author;
    int category = 0;
    int rating = 0;
};

struct PresetBrowserFixture : public ::testing::Test
{
    using Meta = PresetMeta;

    void SetUp() override
    {
        root = temporary.getFile();
        ASSERT_TRUE (root.createDirectory().wasOk());
        editor.location = root.getFullPathName();
    }

    void TearDown() override
    {
        // The end of a modal state is handled through a posted message, so messages are delivered
        // while the browser that a box's content may point to still exists. The folder goes last.
        for (auto* box : callOutBoxes())
            box->exitModalState (0);
        deliverPending();
        browser.reset();
        root.deleteRecursively();
    }

    // A given text replaces the whole content, and meta is then ignored. The author goes in
    // unescaped, so it must be free of XML special characters; { "Bo" } adds preset_author="Bo" to
    // the root element.
    juce::File write (const juce::String& relativePath, const Meta& meta = {}, const juce::String& text = {})
    {
        auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        juce::String attributes;
        if (meta.author.isNotEmpty())
            attributes << " preset_author=\"" << meta.author << "\"";
        if (meta.category != 0)
            attributes << " preset_cate=\"" << meta.category << "\"";
        if (meta.rating != 0)
            attributes << " preset_rating=\"" << meta.rating << "\"";
        EXPECT_TRUE (file.replaceWithText (text.isNotEmpty() ? text : "<?xml version=\"1.0\"?>\n<TORVIN" + attributes + "/>\n"));
        return file;
    }

    // Builds the browser (which scans when the state holds nothing) and puts
    // it inside the stand-in editor.
    VxPresetManager2& open (bool insideEditor = true)
    {
        browser = std::make_unique<VxPresetManager2> (presetInfo, root.getFullPathName(), &state);
        browser->setBounds (0, 0, 1000, 500);
        if (insideEditor)
            editor.addAndMakeVisible (*browser);
        return *browser;
    }

    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& item : browser->getModel (VxPresetManager2::presetColumn).presetItems)
            result.add (item.name);
        return result;
    }

    juce::StringArray rows (int column) const { return browser->getModel (column).items; }

    // The file behind a row of the preset list.
    juce::File fileOfRow (int row) const
    {
        // The item holds an id, which leads to the entry with the file. Row -1, as when nothing is
        // selected, yields an empty File that tests can compare against.
        const auto& items = browser->getModel (VxPresetManager2::presetColumn).presetItems;
        if (! juce::isPositiveAndBelow (row, (int) items.size()))
            return {};
        const auto* entry = browser->findEntry (items[(size_t) row].id);
        return entry != nullptr ? entry->file : juce::File();
    }

    // Compares files and not names, since presets in different folders may share a name; -1 when
    // the list does not show the file.
    int rowOf (const juce::File& file) const
    {
        for (int row = 0; row < names().size(); ++row)
            if (fileOfRow (row) == file)
                return row;
        return -1;
    }

    // A click on a row: `add` keeps the rows selected so far (command-click).
    void click (int column, int row, bool add = false)
    {
        // Selecting a row does not send the model a click, so the handler is called by hand. The
        // event carries no modifiers even with `add`; keeping the other rows is left to selectRow.
        auto* list = browser->getList (column);
        list->selectRow (row, true, ! add);
        browser->getModel (column).listBoxItemClicked (row, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, list, list, juce::Time(), {}, juce::Time(), 1, false));
    }

    int selectedPresetRow() const { return browser->presetList.getSelectedRow (0); }

    juce::Array<juce::CallOutBox*> callOutBoxes()
    {
        juce::Array<juce::CallOutBox*> found;
        // A std::function, because the lambda has to call itself.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                    found.add (box);
                walk (*child);
            }
        };
        walk (editor);
        return found;
    }

    template <typename Content>
    Content* openWindow()
    {
        // Child 0 of a box is its content. The returned pointer is valid only as long as the box
        // lives.
        for (auto* box : callOutBoxes())
            if (auto* content = dynamic_cast<Content*> (box->getChildComponent (0)))
                if (box->isVisible())
                    return content;
        return nullptr;
    }

    juce::TemporaryFile temporary { "presets" };
    juce::File root;
    juce::ValueTree presetInfo { "PresetInfo" };
    PresetBrowserState state;
    FakePresetEditor editor;
    // Declared last, so that it would be destroyed before the editor, state and tree it works on.
    std::unique_ptr<VxPresetManager2> browser;
};
} // namespace torvin_test
