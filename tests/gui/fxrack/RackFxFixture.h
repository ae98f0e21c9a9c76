/*
 * Gives the rack tests a real rack page wired to the processor of the base fixture. The base is
 * set up first and the panel is destroyed before it, because the panel works on the processor's
 * parameters, models and trees. Tests reach the units through content() and compare rack order
 * through the helpers.
 */
#pragma once

#include "gui/fxrack/VxRackFx_MainPanel.h"
#include "gui/support/ProcessorStateFixture.h"

namespace torvin_test
{
// The audio-effect rack page on a processor's real state, laid out at a rack
// height of 200 (without editor: menus and dialogs are not opened).
struct RackFxFixture : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        makePanel();
    }

    void TearDown() override
    {
        panel.reset();
        ProcessorStateFixture::TearDown();
    }

    void makePanel()
    {
        // The old panel goes first, so that two panels are not attached to the same state at once
        // when a test builds it again.
        panel.reset();
        panel = std::make_unique<VxRackFx_MainPanel> (processor->parameters, &processor->undoManager,
                                                      processor->fxRackOrder, processor->fxModels, &processor->scope, &processor->scopeThread,
                                                      processor->fxRackTree);
        // Messages are collected here, so a test can read them without a dialog.
        panel->messageSink = [this] (const juce::String& text) { messages.add (text); };
        panel->setSize (1200, 230);
    }

    VxRackFX_RackContentPanel& content() { return *panel->content; }

    juce::Array<int> pluggedTypes()
    {
        juce::Array<int> types;
        for (int i = 0; i < content().getNumPlugged(); ++i)
            types.add (content().getRackTypeAt (i));
        return types;
    }

    juce::String storedOrder() { return processor->fxRackTree.getProperty ("fx_order").toString(); }

    std::unique_ptr<VxRackFx_MainPanel> panel;
    juce::StringArray messages;
};
} // namespace torvin_test
