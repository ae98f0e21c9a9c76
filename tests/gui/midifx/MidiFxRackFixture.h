/*
 * Puts the MIDI-effect rack panel on top of a real processor's state for tests, with helpers to
 * reach its parts and to wait for delayed work. The base fixture supplies the processor, so it is
 * set up before the panel and torn down after it. Messages the panel reports are gathered in a
 * list. A free function builds mouse events that tests can pass straight to components.
 */
#pragma once

#include "gui/arp/VxMidiFX_ArpSeq.h"
#include "gui/midifx/VxMidiFX_MainPanel.h"
#include "gui/support/MessagePump.h"
#include "gui/support/ProcessorStateFixture.h"

namespace torvin_test
{
// The MIDI-effect rack page on a processor's real state (without editor:
// menus and dialogs are not opened; messages are collected).
struct MidiFxRackFixture : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        makePanel();
    }

    void TearDown() override
    {
        // The panel holds a pointer to the processor's undo manager, so it has to go before the
        // base fixture is torn down.
        panel.reset();
        ProcessorStateFixture::TearDown();
    }

    void makePanel()
    {
        // The old panel is destroyed before the new one is built; the assignment alone would let
        // both exist on the same state for a moment. A repeated call gives a new panel on the
        // state as it stands.
        panel.reset();
        panel = std::make_unique<VxMidiFX_MainPanel> (
            processor->parameters, processor->midiFxModels, processor->midiFxTree,
            VxMidiFxUnitContext { &processor->undoManager, processor->scaleTree, processor->veloCurveTree,
                                  processor->arpTree });
        panel->messageSink = [this] (const juce::String& text) { messages.add (text); };
        panel->setSize (1200, 230);
    }

    VxMidiFX_RackContentPanel& content() { return *panel->content; }
    // Dereferences without a check, so it may be called only while the arpeggiator panel exists;
    // followUpsDone copes with its absence.
    VxMidiFX_ArpSeq& arp() { return *content().getArpPanel(); }
    ArpUnitPanel& arpUnit (int index) { return arp().unitPanel (index); }

    juce::String storedOrder() { return processor->midiFxTree.getProperty ("midifx_order").toString(); }

    // No follow-up of an edit left: the processor's, the arpeggiator's tab
    // choice and its grids' hand-over of their notes.
    bool followUpsDone()
    {
        if (! processorFollowUpsDone (*processor))
            return false;
        // Without an arpeggiator panel only the processor's work counts. Otherwise its timer 0 and
        // the grids of units 0 and 1 must be idle too.
        auto* arpPanel = content().getArpPanel();
        return arpPanel == nullptr
               || (! arpPanel->isTimerRunning (0) && ! arpPanel->unitPanel (0).grid.hasPendingWrites()
                   && ! arpPanel->unitPanel (1).grid.hasPendingWrites());
    }

    // The namespace is spelled out because this member hides the free function of the same name.
    bool settle() { return torvin_test::settle ([this] { return followUpsDone(); }); }

    std::unique_ptr<VxMidiFX_MainPanel> panel;
    juce::StringArray messages;
};

// The event counts as a drag exactly when the position differs from the press position. Both
// points are relative to the given component, which also serves as the originator.
inline juce::MouseEvent mouseAt (juce::Component& on, juce::Point<int> at, juce::Point<int> downAt, bool right = false)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto mods = right ? juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)
                            : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    return juce::MouseEvent (source, at.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on,
                             juce::Time::getCurrentTime(), downAt.toFloat(), juce::Time::getCurrentTime(), 1,
                             at != downAt);
}
} // namespace torvin_test
