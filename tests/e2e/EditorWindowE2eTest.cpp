// The built plug-in's editor in a real window, opened as a host opens it,
// clicked and dragged through the X server like a user's mouse would, and
// closed again.

#include "E2ePlugins.h"
#include "XPointer.h"
#include "params/ParameterTable.h"

#include <cmath>

using torvine2e::Format;

namespace
{
constexpr int designWidth = 1204, designHeight = 750;
// Generous: a loaded machine can take seconds to map a window or deliver a click.
constexpr int settleMs = 15000;

class EditorWindowE2e : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        host = torvine2e::loadFresh (GetParam());
        ASSERT_NE (host, nullptr);
        torvinhost::OfflineHost::pumpMessages (300);
    }

    void TearDown() override
    {
        closeEditor();
        host.reset();
    }

    juce::AudioProcessorEditor* openEditor()
    {
        editor = host->getInstance()->createEditorIfNeeded();
        if (editor == nullptr)
            return nullptr;
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->toFront (true);
        // Mapped and laid out before any pointer event is sent to it.
        waitFor ([this] { return editor->isShowing() && editor->getPeer() != nullptr && editor->getWidth() > 0; });
        // The plug-in's own window is embedded into it asynchronously.
        torvinhost::OfflineHost::pumpMessages (1500);
        return editor;
    }

    // Runs the message loop until `met` holds or settleMs pass; returns whether it held.
    template <typename Condition>
    static bool waitFor (Condition&& met)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) settleMs;
        while (! met())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            torvinhost::OfflineHost::pumpMessages (20);
        }
        return true;
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;
        // As a host closes it: the editor goes with its window (taking the
        // window away first would leave the embedded plug-in window dangling).
        delete editor;
        editor = nullptr;
        torvinhost::OfflineHost::pumpMessages (200);
    }

    // A point of the design-size layout on the screen.
    juce::Point<int> onScreen (int x, int y) const
    {
        const auto origin = editor->getScreenPosition();
        return { origin.x + juce::roundToInt ((float) x * (float) editor->getWidth() / (float) designWidth),
                 origin.y + juce::roundToInt ((float) y * (float) editor->getHeight() / (float) designHeight) };
    }

    void click (int x, int y)
    {
        const auto p = onScreen (x, y);
        xpointer::moveTo (p.x, p.y);
        torvinhost::OfflineHost::pumpMessages (60);
        xpointer::press (p.x, p.y);
        torvinhost::OfflineHost::pumpMessages (60);
        xpointer::release (p.x, p.y);
        torvinhost::OfflineHost::pumpMessages (200);
    }

    void drag (int x, int y, int dy)
    {
        const auto p = onScreen (x, y);
        xpointer::moveTo (p.x, p.y);
        torvinhost::OfflineHost::pumpMessages (60);
        xpointer::press (p.x, p.y);
        torvinhost::OfflineHost::pumpMessages (60);
        for (int i = 1; i <= 10; ++i)
        {
            xpointer::moveTo (p.x, p.y + dy * i / 10);
            torvinhost::OfflineHost::pumpMessages (20);
        }
        xpointer::release (p.x, p.y + dy);
        torvinhost::OfflineHost::pumpMessages (200);
    }

    // A parameter by its string id (VST3) or, where the format carries no
    // string ids (VST2), by its display name.
    float value (const char* id) const
    {
        auto* p = host->findParameter (id);
        if (p == nullptr)
        {
            static const ParameterTable table = [] { ParameterTable t; t.build(); return t; }();
            p = host->findParameter (table.getName (table.indexOf (id)));
        }
        return p != nullptr ? p->getValue() : -1.0f;
    }

    std::unique_ptr<torvinhost::OfflineHost> host;
    juce::AudioProcessorEditor* editor = nullptr;
};
} // namespace

TEST_P (EditorWindowE2e, OpensAndClosesTwiceAndKeepsRendering)
{
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_NE (openEditor(), nullptr);
        EXPECT_TRUE (editor->isShowing());
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);
        closeEditor();
    }

    juce::MidiMessageSequence midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0.3);
    torvinhost::OfflineHost::pumpMessages (torvine2e::readyWaitMs);
    const auto out = host->render (midi, 0.5);
    EXPECT_TRUE (torvine2e::allFiniteBelow (out, 1.0f));
    EXPECT_TRUE (torvine2e::hasSignal (out));
}

TEST_P (EditorWindowE2e, ClicksAndDragsReachTheControls)
{
    ASSERT_TRUE (xpointer::available()) << "no XTest on this display";
    ASSERT_NE (openEditor(), nullptr);

    // Page selector: SETTINGS (the page changes with the value), then the
    // OSC2 "+/- 36" range and the Velocity mono/poly switch.
    click (45, 646);
    waitFor ([&] { return value ("bottomwndw_sel") == 1.0f; });
    EXPECT_FLOAT_EQ (value ("bottomwndw_sel"), 1.0f);
    click (674, 636);
    waitFor ([&] { return std::abs (value ("synth_osc2_tunerng") - 2.0f / 3.0f) <= 1.0e-4f; });
    EXPECT_NEAR (value ("synth_osc2_tunerng"), 2.0f / 3.0f, 1.0e-4f);
    click (318, 601);
    waitFor ([&] { return value ("settings_modsrcmpstate4") == 0.0f; });
    EXPECT_EQ (value ("settings_modsrcmpstate4"), 0.0f);

    // Back to the keyboard page: drag the master knob up, then click Limit.
    click (45, 553);
    waitFor ([&] { return value ("bottomwndw_sel") == 0.0f; });
    EXPECT_FLOAT_EQ (value ("bottomwndw_sel"), 0.0f);
    const float volume = value ("synth_mastervol");
    drag (684, 533, -40);
    waitFor ([&] { return value ("synth_mastervol") > volume + 0.05f; });
    EXPECT_GT (value ("synth_mastervol"), volume + 0.05f);
    // The knob's value bubble stays up for two seconds over its neighbours.
    torvinhost::OfflineHost::pumpMessages (2500);
    click (611, 525);
    waitFor ([&] { return value ("synth_masterlim") == 1.0f; });
    EXPECT_EQ (value ("synth_masterlim"), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorWindowE2e, ::testing::Values (Format::vst3, Format::vst2), torvine2e::FormatName());
