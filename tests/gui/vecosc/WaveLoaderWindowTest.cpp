/*
 * Exercises the wave browser in a desktop window, with click messages and asynchronous opening and
 * deletion. The fixture places the panel inside StubEditor; openBox clicks the second strip's Load
 * button and waits for a call-out box to appear among the editor's children. Since a box may
 * vanish on its own, the test follows it and its browser through SafePointers and polls instead of
 * sleeping. A second test uses a panel with no editor above it.
 */
#include <gtest/gtest.h>

#include "WaveFileMaker.h"
#include "gui/support/MessagePump.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"
#include "gui/vecosc/WaveLoader.h"

#include <cmath>

// The browser as the Load button opens it: in a call-out box over an editor
// on the desktop, loading by mouse and key, and gone with its thread after Close.
namespace
{
using torvin_test::deliverPending;
using torvin_test::pumpUntil;

// Generous: a loaded machine can take seconds to deliver a click or a call-out.
constexpr int settleMs = 10000;
using torvin_test::WaveFileMaker;

// Combines the component and the editor services in one object, with neutral answers: empty
// folders, no raw parameter pointers, no MIDI assignment. The setters do nothing.
struct StubEditor : public juce::Component,
                    public EditorServices
{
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
    void showFolderPermissionMessage() override {}

    // mutable because const getters hand out a non-const reference. Both getters return this one
    // object, so a change through either is seen through the other.
    mutable juce::Value value;
};

struct WaveLoaderWindowTest : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        settings.setProperty ("lastdir", maker.folder.getFullPathName(), nullptr);
        panel = std::make_unique<Torvin_VecOscPanel> (&processor->synthGlobalData, &processor->oscData, settings);
        panel->attachParameters (state());
        editor.setSize (1000, 640);
        editor.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 820, 440);
        editor.addToDesktop (0);
        editor.setVisible (true);
    }

    void TearDown() override
    {
        // The panel goes before the editor leaves the desktop and before the base class tears down
        // the processor whose data it points to.
        panel.reset();
        editor.removeFromDesktop();
        ProcessorStateFixture::TearDown();
    }

    // Looks at direct children, since the box is added to the editor rather than opened as a
    // desktop window of its own.
    juce::CallOutBox* findBox() const
    {
        for (int i = 0; i < editor.getNumChildComponents(); ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (editor.getChildComponent (i)))
                return box;
        return nullptr;
    }

    // The click and the box both arrive through the message loop.
    juce::CallOutBox* openBox()
    {
        // Strip index 1 feeds slot 1, the one the load test reads back. A timeout yields null, so
        // callers have to check the result.
        panel->waveStrips[1].loadButton.triggerClick();
        pumpUntil ([this] { return findBox() != nullptr; }, settleMs);
        return findBox();
    }

    static WaveLoader* loaderIn (juce::CallOutBox& box)
    {
        for (int i = 0; i < box.getNumChildComponents(); ++i)
            if (auto* w = dynamic_cast<WaveLoader*> (box.getChildComponent (i)))
                return w;
        return nullptr;
    }

    WaveFileMaker maker;
    juce::ValueTree settings { "VecBookmarks" };
    StubEditor editor;
    std::unique_ptr<Torvin_VecOscPanel> panel;
};

TEST_F (WaveLoaderWindowTest, OpensLoadsAndClosesCleanly)
{
    // A triangle from -0.5 at frame 0 up to 1.5 - 1024 / 1024 = 0.5 at frame 1024 and down again,
    // so the middle sample shows whether the wave has arrived.
    const auto file = maker.write ("tri.wav", 44100.0, 2048, 1, [] (int i, int) { return i < 1024 ? i / 1024.0f - 0.5f : 1.5f - i / 1024.0f; });
    auto* box = openBox();
    ASSERT_NE (box, nullptr) << "Load opens the browser";
    auto* browser = loaderIn (*box);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getWidth(), 500);
    EXPECT_EQ (browser->getHeight(), 352);
    EXPECT_EQ (browser->owner.getComponent(), &panel->waveStrips[1]);

    pumpUntil ([browser] { return ! browser->directoryList.isStillLoading(); }, settleMs);
    browser->highlightedFile = file;
    browser->updateFileInfo();
    EXPECT_TRUE (browser->loadButton.isVisible());
    // Watched from here on: the box may go away on its own once it loses focus.
    juce::Component::SafePointer<WaveLoader> watch (browser);
    juce::Component::SafePointer<juce::CallOutBox> watchBox (box);
    browser->loadButton.triggerClick();
    std::array<double, 2048> t {};
    // Polls the slot because the click is handled later. The tolerance of 1e-3 leaves ample room
    // for 16-bit rounding, about 3e-5.
    pumpUntil ([&]
    {
        processor->oscData.copyUserWavetable (t.data(), 1);
        return std::abs (t[1024] - 0.5) <= 1e-3;
    }, settleMs);
    EXPECT_NEAR (t[1024], 0.5, 1e-3) << "loaded into strip 2's slot";

    if (auto* stillOpen = watch.getComponent())
        stillOpen->closeButton.triggerClick();
    // SafePointers turn null when their component is deleted. If the wait times out, the two
    // checks below tell which one is still there.
    pumpUntil ([&] { return watch.getComponent() == nullptr && watchBox.getComponent() == nullptr; }, settleMs);
    EXPECT_EQ (watch.getComponent(), nullptr) << "Close deletes the browser";
    EXPECT_EQ (watchBox.getComponent(), nullptr);
}

TEST_F (WaveLoaderWindowTest, NothingOpensWithoutAnEditor)
{
    Torvin_VecOscPanel loose (&processor->synthGlobalData, &processor->oscData, settings);
    loose.setBounds (0, 0, 820, 440);
    // Called directly on a panel without a parent, so no editor can be found above the strip.
    loose.waveStrips[0].openWaveLoader();
    deliverPending();
    for (int i = 0; i < editor.getNumChildComponents(); ++i)
        EXPECT_EQ (dynamic_cast<juce::CallOutBox*> (editor.getChildComponent (i)), nullptr);
}
} // namespace
