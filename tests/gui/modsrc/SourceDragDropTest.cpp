/*
 * Sends press, move and release events into a desktop window that holds a source strip and a knob,
 * then reads which source number the knob's slot parameter took. SetUp must have the window
 * showing before dragAndDrop can reach its peer, and sourceOfSlot reads the outcome back from the
 * processor. The event times, not real waiting, decide whether a press on a tile counts as a drag.
 * One test goes on to render audio and compares the dropped routing with the same number written
 * straight to the parameter.
 */
#include <gtest/gtest.h>

#include "dsp/kernels/RandomSeed.h"

#include "gui/modsrc/Torvin_ModSrcPanel.h"
#include "gui/support/MessagePump.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/toolkit/VxModulatableKnob.h"

// A source tile dragged onto a modulation slot with mouse events delivered
// through the window's peer, as the windowing system delivers them.
namespace
{
// JUCE finds the drag container by walking up from the dragged component, so the strip and the
// knob both sit under this one.
struct DropHost : public juce::Component,
                  public juce::DragAndDropContainer
{
    DropHost (TorvinAudioProcessor& p)
        : strip (p.parameters, p.lfoData, p.stepSeqData, p.sahData, p.mathData, p.synthGlobalData, p.mpeEnvTree,
                 p.uiStateTree)
    {
        addAndMakeVisible (strip);
        addAndMakeVisible (knob);
        knob.attachToParameters (p.parameters, "synth_filter1_cf");
        setSize (1194, 240);
        strip.setBounds (0, 0, 1194, 82);
        knob.setBounds (100, 120, 90, 110);
    }

    Torvin_ModSrcPanel strip;
    VxModulatableKnob knob { 2 };
};

// Filter 1 half closed with its first cutoff slot at full depth.
void setUpSound (TorvinAudioProcessor& p)
{
    // The slot's source is not set here: the caller supplies it, by a drop or by a direct write.
    const std::pair<const char*, float> values[] = {
        { "synth_filter1_type", 1.0f }, { "synth_filter1_cf", 0.35f }, { "synth_filter1_cf_moddep1", 0.9f },
        { "lfo1_rate", 0.6f },
    };
    for (const auto& [id, v] : values)
        p.setParameterValue (p.parameterTable.indexOf (id), v);
}

// A held chord, left channel.
std::vector<float> render (TorvinAudioProcessor& p)
{
    constexpr int blockSize = 256, blocks = 40;
    // Equal seeds before prepareToPlay let two renders match sample for sample; the exact
    // comparison in the sound test rests on this.
    vxdsp::restartRandomSeeds();
    p.setPlayConfigDetails (0, 2, 48000.0, blockSize);
    // Called by hand because render does not run the message loop, so no timer would fire here.
    p.timerCallback (TorvinAudioProcessor::timerReady);
    p.prepareToPlay (48000.0, blockSize);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        // The notes start at sample 0 of the first block and no note-off follows, so the chord is
        // held through 40 x 256 = 10240 samples, about 0.21 s.
        if (b == 0)
            for (int key : { 48, 55, 64 })
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
        buffer.clear();
        p.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return out;
}

struct SourceDragDropOnDesktop : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        vxdsp::restartRandomSeeds();
        ProcessorStateFixture::SetUp();
        host = std::make_unique<DropHost> (*processor);
        host->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        host->setVisible (true);
        ASSERT_TRUE (torvin_test::pumpUntil ([this] { return host->isShowing(); }, 10000));
        torvin_test::deliverPending();
    }

    void TearDown() override
    {
        // The current modifiers are static in JUCE, so a button left down would carry over into
        // the next test.
        juce::ModifierKeys::currentModifiers = {};
        host.reset();
        torvin_test::deliverPending();
        ProcessorStateFixture::TearDown();
    }

    juce::Point<float> centreOf (juce::Component& c) const
    {
        return host->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    void send (juce::Point<float> pos, juce::ModifierKeys mods, juce::int64 time)
    {
        auto* peer = host->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    // Press on `from`, move to `to` after `holdMs` and release there.
    void dragAndDrop (juce::Component& from, juce::Component& to, int holdMs)
    {
        const auto start = centreOf (from), end = centreOf (to);
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        // Times are counted from t0 instead of slept through. With holdMs 150 the press is at t0 +
        // 1, the first move at t0 + 151 and the release at t0 + 160, so the press has lasted 150
        // ms when the pointer first moves.
        const auto t0 = juce::Time::currentTimeMillis();
        send (start, {}, t0);
        send (start, left, t0 + 1);
        for (int i = 1; i <= 8; ++i)
            send (start + (end - start) * ((float) i / 8.0f), left, t0 + holdMs + i);
        send (end, {}, t0 + holdMs + 10);
        // The drag image fades out before the container takes a new drag; on
        // a loaded machine that can take far longer than the fade itself.
        EXPECT_TRUE (torvin_test::pumpUntil ([this] { return ! host->isDragAndDropActive(); }, 20000));
        torvin_test::deliverPending();
    }

    // The parameter ids count from 1 and knob.slots from 0, so slots[0] is read back with
    // sourceOfSlot (1).
    float sourceOfSlot (int n) { return value ("synth_filter1_cf_modsrc" + juce::String (n)); }

    std::unique_ptr<DropHost> host;
};

TEST_F (SourceDragDropOnDesktop, DroppingATileAssignsItsSource)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    const std::pair<const char*, float> cases[] = { { "LFO1", 8.0f }, { "SEQMENV2", 12.0f }, { "ENV3", 16.0f } };
    for (const auto& [name, source] : cases)
    {
        dragAndDrop (host->strip.findTile (name)->handle, host->knob.slots[0], 150);
        EXPECT_FLOAT_EQ (sourceOfSlot (1), source) << name;
        EXPECT_FALSE (host->isDragAndDropActive());
    }
    // A second slot takes its own source; slot 1 must keep the 16 from the loop's last drop.
    dragAndDrop (host->strip.findTile ("PB")->handle, host->knob.slots[1], 150);
    EXPECT_FLOAT_EQ (sourceOfSlot (2), 1.0f);
    EXPECT_FLOAT_EQ (sourceOfSlot (1), 16.0f);
}

TEST_F (SourceDragDropOnDesktop, ADroppedSourceModulatesTheSound)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    setUpSound (*processor);
    dragAndDrop (host->strip.findTile ("LFO1")->handle, host->knob.slots[0], 150);
    ASSERT_FLOAT_EQ (sourceOfSlot (1), 8.0f);
    const auto dropped = render (*processor);

    // Seeds restart before the processor is built, as SetUp restarts them before the fixture's own
    // SetUp, so that both processors start alike.
    auto renderWithSource = [] (float source)
    {
        vxdsp::restartRandomSeeds();
        TorvinAudioProcessor other;
        setUpSound (other);
        other.setParameterValue (other.parameterTable.indexOf ("synth_filter1_cf_modsrc1"), source);
        return render (other);
    };
    const auto unmodulated = renderWithSource (0.0f);
    const auto lfo = renderWithSource (8.0f);

    // power is a sum of squares and change a sum of absolute differences. Over 10240 samples
    // change must average above 1.0e-4, so its sum must exceed 1.024.
    double power = 0.0, change = 0.0;
    for (size_t i = 0; i < dropped.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (dropped[i])) << i;
        power += (double) dropped[i] * dropped[i];
        change += std::abs ((double) dropped[i] - unmodulated[i]);
    }
    EXPECT_GT (power, 1.0e-3) << "silent";
    EXPECT_GT (change / (double) dropped.size(), 1.0e-4) << "the LFO does not reach the filter";
    EXPECT_EQ (dropped, lfo) << "the drop sounds like LFO1 set on the slot directly";
}

TEST_F (SourceDragDropOnDesktop, MathAndMacroHandlesDragAtOnce)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // A hold of 5 ms is enough for these handles, while a tile held for 40 ms starts no drag.
    dragAndDrop (host->strip.mathPanel.units[1].handle, host->knob.slots[0], 5);
    EXPECT_FLOAT_EQ (sourceOfSlot (1), 19.0f); // MATH2
    dragAndDrop (host->strip.mathPanel.units[0].handle, host->knob.slots[1], 5);
    EXPECT_FLOAT_EQ (sourceOfSlot (2), 18.0f); // MATH1
    dragAndDrop (host->strip.macroPanel.buttonUnit3.handle, host->knob.slots[0], 5);
    EXPECT_FLOAT_EQ (sourceOfSlot (1), 22.0f); // MACRO3
}

TEST_F (SourceDragDropOnDesktop, AQuickFlickStartsNoDrag)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    dragAndDrop (host->strip.findTile ("LFO2")->handle, host->knob.slots[0], 40);
    EXPECT_FLOAT_EQ (sourceOfSlot (1), 0.0f);
}

TEST_F (SourceDragDropOnDesktop, DroppingOnADisabledSlotChangesNothing)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    host->knob.setEnabled (false);
    // The same gesture assigns 8 in the first test, so the disabled knob is what makes the
    // difference here.
    dragAndDrop (host->strip.findTile ("LFO1")->handle, host->knob.slots[0], 150);
    EXPECT_FLOAT_EQ (sourceOfSlot (1), 0.0f);
}
} // namespace
