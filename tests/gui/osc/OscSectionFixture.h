/*
 * Gives each test a fully bound oscillator section on a fresh processor state, with helpers to
 * switch modes, change parameters and wait for delayed refreshes. Setup goes from state to look to
 * section, and teardown runs the other way.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"
#include "gui/osc/Torvin_MixerPanel.h"
#include "gui/osc/Torvin_OscillatorMainPanel.h"
#include "gui/support/LookPainting.h"
#include "gui/support/SelectorRows.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/support/SnapshotFile.h"

namespace torvin_test
{
// The oscillator section built and bound on a real processor, at its design
// size inside the editor.
struct OscSectionFixture : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        // Set before the section is built, so that its components find this look from the start.
        juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
        section = std::make_unique<Torvin_OscillatorMainPanel> (&processor->synthGlobalData, &processor->oscData,
                                                                processor->uiStateTree, juce::ValueTree ("VecBookmarks"));
        section->onOscillatorTypeChanged = [this] { ++typeChanges; };
        section->titleHeight = 26;
        section->setBounds (0, 0, 430, 346);
        section->attachParameters (state());
        section->applyColourTheme();
    }

    void TearDown() override
    {
        // The section goes first, while the look and the processor data it was given still exist.
        section.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        ProcessorStateFixture::TearDown();
    }

    void showMode (int mode)
    {
        setParameter ("oscmode", (float) mode);
        // Lays the section out again at once, so a test can use the newly shown panel without
        // waiting.
        section->resized();
    }

    // Moves a host parameter and waits until the selectors' 100 ms refresh
    // shows it (`shown` says when).
    void setAndSettle (const juce::String& id, float v, const std::function<bool()>& shown)
    {
        setParameter (id, v);
        deliverPending();
        // The wait ends as soon as the condition holds; 10000 is only the limit after which the
        // test fails.
        EXPECT_TRUE (pumpUntil (shown, 10000)) << id;
    }

    static void click (juce::Button& b) { b.triggerClick(); deliverPending(); }

    static void save (const juce::Image& image, const juce::String& name) { torvin_test::saveSnapshot (image, name); }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    std::unique_ptr<Torvin_OscillatorMainPanel> section;
    // Counts the section's reports of a changed oscillator type.
    int typeChanges = 0;
};
} // namespace torvin_test
