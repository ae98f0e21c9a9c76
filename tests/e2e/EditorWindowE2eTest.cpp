// The built plug-in's editor in a real window, opened as a host opens it,
// clicked and dragged through the X server like a user's mouse would, and
// closed again.

#include "E2ePlugins.h"
#include "XPointer.h"
#include "params/ParameterTable.h"
#include "../support/EditorClickPoints.h"

#include <cmath>

using torvine2e::Format;
namespace points = torvin_test::editor_points;

namespace
{
// Generous: a loaded machine can take seconds to map a window or deliver a click.
constexpr int settleMs = 15000;

class EditorWindowE2e : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        host = torvine2e::loadFresh (GetParam());
        ASSERT_NE (host, nullptr);
        torvine2e::deliverPending();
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
        // Mapped and laid out, and the plug-in's own window (embedded into
        // it asynchronously) shown, before any pointer event is sent to it.
        EXPECT_TRUE (waitFor ([this] { return editor->isShowing() && editor->getPeer() != nullptr && editor->getWidth() > 0; }));
        // The plug-in's window is a child of the editor's window (VST2) or of
        // the framework's embedding window in it (VST3).
        const int depth = GetParam() == Format::vst3 ? 2 : 1;
        EXPECT_TRUE (waitFor ([&] { return xpointer::showsWindowBelow (window(), depth); })) << "no plug-in window";
        return editor;
    }

    unsigned long window() const { return (unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle(); }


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
        torvine2e::deliverPending();
    }

    // A point of the design-size layout on the screen.
    juce::Point<int> onScreen (points::Point p) const
    {
        const auto origin = editor->getScreenPosition();
        return { origin.x + juce::roundToInt ((float) p.x * (float) editor->getWidth() / (float) points::designWidth),
                 origin.y + juce::roundToInt ((float) p.y * (float) editor->getHeight() / (float) points::designHeight) };
    }

    // Clicks once nothing lies over the point, then waits until `done`
    // holds; false when it does not.
    template <typename Condition>
    bool click (points::Point at, Condition&& done)
    {
        const auto p = onScreen (at);
        if (! waitFor ([&] { return xpointer::reaches (window(), p.x, p.y); }))
            return false;
        xpointer::moveTo (p.x, p.y);
        xpointer::press (p.x, p.y);
        xpointer::release (p.x, p.y);
        return waitForPlugin (p, done);
    }

    template <typename Condition>
    bool drag (points::Point at, int dy, Condition&& done)
    {
        const auto p = onScreen (at);
        if (! waitFor ([&] { return xpointer::reaches (window(), p.x, p.y); }))
            return false;
        xpointer::moveTo (p.x, p.y);
        xpointer::press (p.x, p.y);
        for (int i = 1; i <= 10; ++i)
            xpointer::moveTo (p.x, p.y + dy * i / 10);
        xpointer::release (p.x, p.y + dy);
        return waitForPlugin (p + juce::Point<int> (0, dy), done);
    }

    // The embedded plug-in takes its input from its own connection, read when
    // data arrives on it: input it has read into its queue meanwhile (while
    // painting) waits for the next arrival, so the pointer keeps moving at
    // `p` until `done` holds.
    template <typename Condition>
    static bool waitForPlugin (juce::Point<int> p, Condition&& done)
    {
        return waitFor ([&]
        {
            if (done())
                return true;
            xpointer::nudge (p.x, p.y);
            return false;
        });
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
    ASSERT_TRUE (torvine2e::pumpUntilReady (GetParam()));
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
    ASSERT_TRUE (click (points::settingsPage, [&] { return value ("bottomwndw_sel") == 1.0f; })) << value ("bottomwndw_sel");
    EXPECT_TRUE (click (points::osc2Range36, [&] { return std::abs (value ("synth_osc2_tunerng") - 2.0f / 3.0f) <= 1.0e-4f; }))
        << value ("synth_osc2_tunerng");
    EXPECT_TRUE (click (points::velocityMonoPoly, [&] { return value ("settings_modsrcmpstate4") == 0.0f; })) << value ("settings_modsrcmpstate4");

    // Back to the keyboard page: drag the master knob up, then click Limit
    // (once the knob's value bubble, a window of its own, has left it free).
    ASSERT_TRUE (click (points::keyboardPage, [&] { return value ("bottomwndw_sel") == 0.0f; })) << value ("bottomwndw_sel");
    const float volume = value ("synth_mastervol");
    EXPECT_TRUE (drag (points::masterVolume, -40, [&] { return value ("synth_mastervol") > volume + 0.05f; }))
        << volume << " -> " << value ("synth_mastervol");
    EXPECT_TRUE (click (points::masterLimit, [&] { return value ("synth_masterlim") == 1.0f; })) << value ("synth_masterlim");
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorWindowE2e, ::testing::Values (Format::vst3, Format::vst2), torvine2e::FormatName());
