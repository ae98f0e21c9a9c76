// The SVF and 3-band EQ units' response displays draw their curve from the
// first paint of the editor that shows them: with or without audio running,
// after a preset load and in an editor opened again.

#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/fxrack/VxRackFx_3BandEqPanel.h"
#include "gui/fxrack/VxRackFx_SvfPanel.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
using torvin_test::pumpUntil;

// The painted curve of one display: for each sampled column, the topmost row
// whose pixel is the curve's colour (-1 where the column has none), and the
// display's 0 dB row.
struct PaintedCurve
{
    std::vector<int> rows;
    int zeroDbRow = 0;

    bool drawnAcross() const
    {
        return std::all_of (rows.begin(), rows.end(), [] (int r) { return r >= 0; });
    }
};

struct RackResponseDisplays : public torvin_test::ProcessorStateFixture
{
    // Columns at these fractions of the display's width.
    static constexpr float columns[] = { 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f };

    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        // The rack of a stored state: an SVF then an EQ, on the shown audio-effect page.
        processor->fxRackTree.setProperty ("fx_order", "FxChain:150 170", nullptr);
        processor->fxRackOrder.setOrderText ("FxChain:150 170");
        setParameter ("bottomwndw_sel", 2.0f);
    }

    void TearDown() override
    {
        closeEditor();
        if (playing)
            processor->releaseResources();
    }

    // Opens the editor as a host does; in a window of its own when asked.
    void openEditor (bool inWindow)
    {
        editor = dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        if (inWindow)
        {
            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (0);
        }
        editor->setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return svf() != nullptr && eq() != nullptr
                                                && ! svf()->display.getBounds().isEmpty()
                                                && ! eq()->display.getBounds().isEmpty(); }));
        if (inWindow)
        {
            ASSERT_TRUE (pumpUntil ([this] { return svf()->display.isShowing() && eq()->display.isShowing(); }));
        }
    }

    void closeEditor()
    {
        delete editor;
        editor = nullptr;
        torvin_test::deliverPending();
    }

    VxRackFX_RackContentPanel& content() { return *editor->getMainPanel()->bottomPanel.audioFxRack.content; }
    VxRackFx_SvfPanel* svf() { return dynamic_cast<VxRackFx_SvfPanel*> (content().getUnit (15)); }
    VxRackFx_3BandEqPanel* eq() { return dynamic_cast<VxRackFx_3BandEqPanel*> (content().getUnit (17)); }

    // Paints the editor's area of the display offscreen and finds the curve.
    PaintedCurve paintedCurve (juce::Component& display, juce::Colour curve)
    {
        const auto area = editor->getLocalArea (&display, display.getLocalBounds());
        const auto image = editor->createComponentSnapshot (area, true, 1.0f);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const auto isCurve = [curve] (juce::Colour c)
        {
            return std::abs (c.getRed() - curve.getRed()) <= 0x40 && std::abs (c.getGreen() - curve.getGreen()) <= 0x40
                   && std::abs (c.getBlue() - curve.getBlue()) <= 0x40;
        };

        PaintedCurve painted;
        painted.zeroDbRow = (area.getHeight() - 2) / 2;
        for (float f : columns)
        {
            const int x = (int) (f * (float) image.getWidth());
            int row = -1;
            for (int y = 0; y < image.getHeight() && row < 0; ++y)
                if (isCurve (pixels.getPixelColour (x, y)))
                    row = y;
            painted.rows.push_back (row);
        }
        return painted;
    }

    PaintedCurve svfCurve() { return paintedCurve (svf()->display, svf()->display.curveColour); }
    PaintedCurve eqCurve() { return paintedCurve (eq()->display, eq()->display.curveColour); }

    // Both curves at the default settings: on the 0 dB line across the
    // display (the SVF's low-pass at its top cutoff bends down only past the
    // last column).
    void expectFlatCurves (const char* when)
    {
        for (const auto& [name, painted] : { std::pair { "SVF", svfCurve() }, std::pair { "EQ", eqCurve() } })
        {
            ASSERT_TRUE (painted.drawnAcross()) << name << " " << when;
            for (int row : painted.rows)
                EXPECT_NEAR (row, painted.zeroDbRow, 2) << name << " " << when;
        }
    }

    void startAudio()
    {
        processor->prepareToPlay (48000.0, 256);
        processor->timerCallback (TorvinAudioProcessor::timerReady);
        playing = true;
    }

    void play (int blocks = 8)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
        }
    }

    TorvinAudioProcessorEditor* editor = nullptr;
    bool playing = false;
};

// As the snapshot tool and a host that has not played yet open it: no
// engine has run, so nothing was published.
TEST_F (RackResponseDisplays, DrawnFromTheFirstPaintWithoutAudio)
{
    openEditor (false);
    expectFlatCurves ("at the first paint");
}

// A preset loaded as the browser loads it: the curves show its settings (a
// resonant band-pass, a raised low shelf) though no engine runs.
TEST_F (RackResponseDisplays, FollowAPresetLoad)
{
    struct Setting
    {
        const char* id;
        float inPreset, before;
    };
    const Setting settings[] = {
        { "fx_svf_ftype", 1.0f, 0.0f }, { "fx_svf_cf", 0.5f, 1.0f }, { "fx_svf_reso", 0.6f, 0.0f }, { "fx_eq3_logain", 0.5f, 0.0f },
    };
    for (const auto& s : settings)
        setParameter (s.id, s.inPreset);
    const juce::TemporaryFile preset (".torvin");
    ASSERT_TRUE (processor->createStateXml().writeTo (preset.getFile()));
    for (const auto& s : settings)
        setParameter (s.id, s.before);

    openEditor (false);
    expectFlatCurves ("before the load");

    editor->loadPresetFile (preset.getFile(), 15);
    ASSERT_TRUE (torvin_test::settle ([this]
    {
        return torvin_test::processorFollowUpsDone (*processor)
               && ! editor->isTimerRunning (TorvinAudioProcessorEditor::refreshAfterLoadTimer);
    }));
    ASSERT_EQ (value ("fx_eq3_logain"), 0.5f);

    const auto band = svfCurve();
    ASSERT_GE (band.rows[3], 0) << "the band-pass peak in the middle";
    EXPECT_LT (band.rows[3], band.zeroDbRow - 10) << "resonance lifts the peak above 0 dB";
    EXPECT_EQ (band.rows[0], -1) << "far below the peak the response lies under the display";

    const auto shelf = eqCurve();
    ASSERT_TRUE (shelf.drawnAcross());
    EXPECT_LT (shelf.rows[0], shelf.zeroDbRow - 10) << "+6 dB at the low end";
    EXPECT_NEAR (shelf.rows.back(), shelf.zeroDbRow, 2) << "0 dB at the high end";
}

// In a window with audio running, each editor's displays take what the
// engines published; the second editor finds it taken by the first.
TEST_F (RackResponseDisplays, DrawnAgainWhenTheEditorReopensWhileAudioRuns)
{
    startAudio();
    play();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "first editor" : "reopened editor");
        openEditor (true);
        play();
        // The window's polls take the engines' news.
        ASSERT_TRUE (pumpUntil ([this]
        {
            play (1);
            return ! processor->fxModels.svf.displayUpdated.load() && ! processor->fxModels.eq.responseUpdated.load()
                   && svfCurve().drawnAcross() && eqCurve().drawnAcross();
        }, 30000));
        expectFlatCurves ("in the window");
        closeEditor();
        play();
    }
}
} // namespace
