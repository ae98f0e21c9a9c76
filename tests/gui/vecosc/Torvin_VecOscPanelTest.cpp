/*
 * Drives a Torvin_VecOscPanel against the processor it edits, in both directions: parameters set
 * from outside must show in the controls, and moved controls must reach the parameters. The four
 * wave strips load files into the processor's user wavetables, which the checks read back as
 * tables of 2048 values. Flags in those slots tell whether a table still needs a rebuild or a
 * redraw, so some checks clear or set them by hand before acting. A strip finds its folder through
 * the shared settings tree and its place in that folder through currentFile, and stepping starts
 * from both.
 */
#include <gtest/gtest.h>

#include "WaveFileMaker.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"
#include "gui/vecosc/UserWaveformReader.h"

#include <algorithm>
#include <cmath>

namespace
{
using torvin_test::WaveFileMaker;

// The panel holds pointers into processor, so order matters: the base fixture is set up before the
// panel is made, and the panel is destroyed before the base fixture is torn down.
struct VecOscPanelTest : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        panel = std::make_unique<Torvin_VecOscPanel> (&processor->synthGlobalData, &processor->oscData, settings);
        panel->attachParameters (state());
        panel->applyColourTheme();
        // Gives the children a real layout, but the panel is not put on the desktop, so
        // isShowing() stays false; the hidden-page check depends on that.
        panel->setBounds (0, 0, 900, 560);
    }

    void TearDown() override
    {
        panel.reset();
        ProcessorStateFixture::TearDown();
    }

    // Returns a copy, so a table taken before an action keeps its values when the slot is written
    // again. Slots count from 0, as the strips do.
    std::array<double, 2048> slotTable (int n)
    {
        std::array<double, 2048> t {};
        processor->oscData.copyUserWavetable (t.data(), n);
        return t;
    }

    // Clears the overall flag and the one in each slot, so that a flag found set afterwards was
    // raised by the action being checked and is not left over from building the panel or from an
    // earlier load.
    void clearRebuildFlags()
    {
        processor->oscData.rebuildPending.store (false);
        for (auto& s : processor->oscData.userWavetables)
            s.rebuildDirty.store (false);
    }

    // A ValueTree is a handle to shared data: a "lastdir" set here is seen by the strips, and one
    // they store can be read back here. Declared before panel, it is also destroyed after it.
    juce::ValueTree settings { "VecBookmarks" };
    std::unique_ptr<Torvin_VecOscPanel> panel;
};

// For each knob the parameter is set first and the knob read, then the knob is moved and the
// parameter read. The two values of a case differ, so the second comparison cannot pass on what
// the first step left behind.
TEST_F (VecOscPanelTest, KnobsFollowAndMoveTheirParameters)
{
    for (int unit = 0; unit < 4; ++unit)
    {
        auto& row = panel->knobRows[unit];
        // Parameter names count from 1 while the panel's rows count from 0: row 0 belongs to
        // "vec_osc1", row 3 to "vec_osc4".
        const auto p = "vec_osc" + juce::String (unit + 1);
        struct Case
        {
            VxModulatableKnob* knob;
            juce::String id;
            float hostValue, controlValue;
        };
        const Case cases[] = {
            { &row.tune, p + "_tune", 5.0f, -7.0f },
            { &row.fine, p + "_fine", 0.5f, -0.25f },
            { &row.pan, p + "_pan", 0.2f, 0.9f },
            { &row.vol, p + "_vol", 0.3f, 0.6f },
        };
        for (const auto& c : cases)
        {
            setParameter (c.id, c.hostValue);
            EXPECT_NEAR (c.knob->mainKnob.getValue(), c.hostValue, 1e-4) << c.id;
            c.knob->mainKnob.setValue (c.controlValue, juce::sendNotificationSync);
            EXPECT_NEAR (value (c.id), c.controlValue, 1e-4) << c.id;
            // The depth parameters are named after the knob's own parameter and also count from 1,
            // so slot 0 of the first tune knob is "vec_osc1_tune_moddep1".
            for (int slot = 0; slot < 2; ++slot)
            {
                c.knob->slots[slot].setDepth (0.5);
                EXPECT_NEAR (value (c.id + "_moddep" + juce::String (slot + 1)), 0.5f, 1e-4) << c.id << slot;
            }
        }
    }
}

TEST_F (VecOscPanelTest, OctavePhaseAndLinkFollowAndMoveTheirParameters)
{
    for (int unit = 0; unit < 4; ++unit)
    {
        const auto p = "vec_osc" + juce::String (unit + 1);
        auto& octave = panel->octaveRows[unit].octave;
        // triggerClick() only posts the click, so the parameter has not moved until the pending
        // messages are delivered. The button index is the parameter's value: button 4 gives 4.0.
        octave.buttons[4].triggerClick();
        torvin_test::deliverPending();
        EXPECT_EQ (value (p + "_oct"), 4.0f) << unit;
        setParameter (p + "_oct", 1.0f);
        // The way back from parameter to button is waited for instead of read at once, because the
        // toggle state may follow on a later message.
        EXPECT_TRUE (torvin_test::pumpUntil ([&] { return octave.buttons[1].getToggleState(); }, 10000)) << unit;

        auto& phase = panel->phaseRows[unit];
        // Sets the box on the linked units as well, where it is hidden at this point: a hidden box
        // still moves its parameter and follows it.
        phase.phaseBox.setValue (91.0, juce::sendNotificationSync);
        EXPECT_EQ (value (p + "_ph"), 91.0f);
        setParameter (p + "_ph", 200.0f);
        EXPECT_EQ (phase.phaseBox.getValue(), 200.0);

        // The first unit has no link to test, so the loop goes on to the next one before the link
        // checks below.
        if (unit == 0)
        {
            EXPECT_FALSE (phase.linkButton.isVisible()) << "oscillator 1 links to nothing";
            EXPECT_TRUE (phase.phaseBox.isVisible());
            continue;
        }
        EXPECT_TRUE (phase.linkButton.isVisible());
        EXPECT_TRUE (phase.linkButton.getToggleState()) << "linked by default";
        EXPECT_FALSE (phase.phaseBox.isVisible()) << "a linked unit hides its phase";
        // The link starts on, so one click turns it off: the parameter falls to 0 and the phase
        // box appears. Setting the parameter to 1 then has to switch the button back on.
        phase.linkButton.triggerClick();
        torvin_test::deliverPending();
        EXPECT_EQ (value (p + "_phlink"), 0.0f);
        EXPECT_TRUE (phase.phaseBox.isVisible());
        setParameter (p + "_phlink", 1.0f);
        EXPECT_TRUE (phase.linkButton.getToggleState());
    }
}

// Asks the sliders for the text of a value without moving them, so the cases do not depend on each
// other or on their order.
TEST_F (VecOscPanelTest, ValueTexts)
{
    auto& row = panel->knobRows[0];
    struct Case
    {
        juce::Slider* slider;
        double v;
        const char* text;
    };
    // The fine knob shows 50 cents per unit: 0.5 is +25 and -0.26 is -13. Volume is cut off, not
    // rounded, so 0.567 reads 56. Pan is not symmetric around C: 0.49 reads L: 3 but 0.51 reads R:
    // 2, and the smallest steps are L: 2 and R: 1. The phase text is one less than the value
    // because 0 is taken by Rnd: 1 reads 0 and 361 reads 360.
    const Case cases[] = {
        { &row.tune.mainKnob, 3.0, "+3 st" },  { &row.tune.mainKnob, 0.0, "0 st" },      { &row.tune.mainKnob, -5.0, "-5 st" },
        { &row.fine.mainKnob, 0.5, "+25 cent" }, { &row.fine.mainKnob, -0.26, "-13 cent" },
        { &row.pan.mainKnob, 0.5, "C" },       { &row.pan.mainKnob, 0.49, "L: 3" },      { &row.pan.mainKnob, 0.51, "R: 2" },
        { &row.pan.mainKnob, 0.4999, "L: 2" }, { &row.pan.mainKnob, 0.5001, "R: 1" },    { &row.pan.mainKnob, 0.0, "L: 64" },
        { &row.pan.mainKnob, 1.0, "R: 64" },   { &row.vol.mainKnob, 0.567, "56" },       { &row.vol.mainKnob, 1.0, "100" },
        { &panel->phaseRows[0].phaseBox, 0.0, "Rnd" }, { &panel->phaseRows[0].phaseBox, 1.0, "0" },
        { &panel->phaseRows[0].phaseBox, 361.0, "360" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.slider->getTextFromValue (c.v), c.text) << c.v;
}

TEST_F (VecOscPanelTest, PitchLabelsFollowTheKnobs)
{
    // Takes one unit of each layout, the plain unit 0 and the mirrored unit 3.
    for (int unit : { 0, 3 })
    {
        auto& row = panel->knobRows[unit];
        row.tune.mainKnob.setValue (3.0, juce::sendNotificationSync);
        // At 50 cents per unit, -0.3 must read -15. The label carries the bare number, without the
        // "cent" that the knob's own text has.
        row.fine.mainKnob.setValue (-0.3, juce::sendNotificationSync);
        EXPECT_EQ (panel->octaveRows[unit].tuneLabel.getText(), "+3");
        EXPECT_EQ (panel->octaveRows[unit].fineLabel.getText(), "-15");
        // The label has to follow a change that comes from the parameter too, not just a turn of
        // the knob.
        setParameter ("vec_osc" + juce::String (unit + 1) + "_tune", -5.0f);
        EXPECT_EQ (panel->octaveRows[unit].tuneLabel.getText(), "-5");
    }
}

TEST_F (VecOscPanelTest, CentreSnapsAndMirroredUnits)
{
    // snapValue() returns the value a drag would end on and leaves the slider alone. Pan snaps at
    // its low end, tune and fine around 0 from either side, while volume must hand even 0.0005
    // back unchanged.
    auto& row = panel->knobRows[0];
    EXPECT_EQ (row.pan.mainKnob.snapValue (0.015, juce::Slider::absoluteDrag), 0.0) << "pan values below 0.02 snap to 0";
    EXPECT_EQ (row.tune.mainKnob.snapValue (0.0005, juce::Slider::absoluteDrag), 0.0);
    EXPECT_EQ (row.fine.mainKnob.snapValue (-0.0009, juce::Slider::absoluteDrag), 0.0);
    EXPECT_EQ (row.vol.mainKnob.snapValue (0.0005, juce::Slider::absoluteDrag), 0.0005);

    for (int unit = 0; unit < 4; ++unit)
    {
        const auto& k = panel->knobRows[unit];
        // Units 1 and 3 run from right to left: tune stands to the right of volume and the tune
        // label to the right of the fine label. The comparisons below therefore flip with the
        // unit.
        const bool mirrored = unit == 1 || unit == 3;
        EXPECT_EQ (k.tune.getX() < k.vol.getX(), ! mirrored) << unit;
        EXPECT_LT (k.tune.getX() < k.fine.getX(), 2);
        const auto& o = panel->octaveRows[unit];
        EXPECT_EQ (o.tuneLabel.getX() < o.fineLabel.getX(), ! mirrored) << unit;
        EXPECT_GT (o.octave.getWidth(), 0);
        EXPECT_FALSE (panel->waveStrips[unit].getBounds().isEmpty());
        // The strips must stay clear of the centre area and of the phase rows, and the phase rows
        // of the octave rows, at the 900 by 560 size from SetUp().
        EXPECT_FALSE (panel->waveStrips[unit].getBounds().intersects (panel->centreBounds())) << unit;
        EXPECT_FALSE (panel->phaseRows[unit].getBounds().intersects (panel->octaveRows[unit].getBounds())) << unit;
        EXPECT_FALSE (panel->waveStrips[unit].getBounds().intersects (panel->phaseRows[unit].getBounds())) << unit;
    }
}

TEST_F (VecOscPanelTest, StripLoadsIntoItsOwnSlotAndBuildsIt)
{
    WaveFileMaker maker;
    // Slot 1 serves as the neighbour: it is compared again at the end to show that loading into
    // strip 2 writes no other table there.
    const auto before = slotTable (1);
    clearRebuildFlags();
    auto& slot2 = processor->oscData.userWavetables[2];
    // Copies the first 2048 values of the back block before the load, because the load builds into
    // that same memory; a pointer would compare the new values with themselves.
    const auto builtLevelBefore = std::vector<float> (slot2.backBlock.getChannelPointer (0),
                                                      slot2.backBlock.getChannelPointer (0) + 2048);

    auto& strip = panel->waveStrips[2];
    // The square wave fills exactly one table, so its first value is the high level, 0.8, and its
    // last the low one, -0.8. Swapped halves or a shifted start would show in these two.
    ASSERT_TRUE (strip.loadWaveFile (maker.write ("sq.wav", 44100.0, 2048, 1, [] (int i, int) { return WaveFileMaker::square (i, 2048); })));
    const auto t = slotTable (2);
    EXPECT_NEAR (t[0], 0.8, 1e-4);
    EXPECT_NEAR (t[2047], -0.8, 1e-4);
    // The load builds the new table's levels at once and hands them over.
    EXPECT_FALSE (processor->oscData.rebuildPending.load());
    EXPECT_EQ (slot2.handover.load(), UserWavetableSlot::handoverReady);
    EXPECT_GT (slot2.builtCount, 0);
    EXPECT_NE (std::vector<float> (slot2.backBlock.getChannelPointer (0), slot2.backBlock.getChannelPointer (0) + 2048),
               builtLevelBefore);
    EXPECT_EQ (slotTable (1), before);
    // A successful load also remembers the file's folder, which is where the next step looks for
    // files.
    EXPECT_EQ (settings["lastdir"].toString(), maker.folder.getFullPathName());
    EXPECT_TRUE (strip.getMessage().isEmpty());
}

TEST_F (VecOscPanelTest, RefusedFilesLeaveTheSlotAndSayWhy)
{
    WaveFileMaker maker;
    auto& strip = panel->waveStrips[0];
    // Puts a known table into the slot first; without it, a refusal that emptied the slot could go
    // unnoticed.
    ASSERT_TRUE (strip.loadWaveFile (maker.write ("good.wav", 44100.0, 2048)));
    const auto loaded = slotTable (0);
    clearRebuildFlags();

    const auto junk = maker.folder.getChildFile ("junk.wav");
    junk.replaceWithText ("not audio");
    const auto noExtension = maker.folder.getChildFile ("plain");
    noExtension.replaceWithText ("x");
    struct Case
    {
        juce::File file;
        bool updatesCurrentFile;
    };
    // The cases fail for different reasons: content that is not audio, 4096 samples where 2048 is
    // the most, 63 where 64 is the least, 64 samples at 384 kHz that shrink to about 7 at 44.1
    // kHz, and names without an audio extension. A refused file still becomes the current one,
    // except notes.txt, which does not exist.
    const Case cases[] = {
        { junk, true },
        { maker.write ("long.wav", 44100.0, 4096), true },
        { maker.write ("short.aif", 44100.0, 63), true },
        { maker.write ("fast.wav", 384000.0, 64), true },
        { noExtension, true },
        { maker.folder.getChildFile ("notes.txt"), false },
    };
    for (const auto& c : cases)
    {
        // Emptied before each case, so that the comparison below tells what this one call did to
        // it.
        strip.currentFile = juce::File();
        EXPECT_FALSE (strip.loadWaveFile (c.file)) << c.file.getFileName();
        EXPECT_TRUE (strip.getMessage().isNotEmpty()) << c.file.getFileName();
        EXPECT_TRUE (strip.messageLabel.isVisible());
        EXPECT_EQ (strip.currentFile == c.file, c.updatesCurrentFile) << c.file.getFileName();
        EXPECT_EQ (slotTable (0), loaded) << c.file.getFileName();
        EXPECT_FALSE (processor->oscData.userWavetables[0].rebuildDirty.load());
    }
}

// The folder holds two files that load, a.wav and c.WAV, and two that do not: b.wav is no audio
// and d.wav is too long.
TEST_F (VecOscPanelTest, StepsPassOverFilesThatDoNotLoadAndWrap)
{
    WaveFileMaker maker;
    maker.write ("a.wav", 44100.0, 2048);
    maker.folder.getChildFile ("b.wav").replaceWithText ("broken");
    maker.write ("c.WAV", 44100.0, 512);
    maker.write ("d.wav", 44100.0, 9000);
    auto& strip = panel->waveStrips[0];
    settings.setProperty ("lastdir", maker.folder.getFullPathName(), nullptr);

    // Starts with no current file. The first step takes a, the next passes over b to c, the third
    // passes over d and wraps to a, and the last repeats the second.
    const char* forward[] = { "a.wav", "c.WAV", "a.wav", "c.WAV" };
    for (const char* name : forward)
    {
        strip.stepWaveFile (true);
        EXPECT_EQ (strip.currentFile.getFileName(), name);
    }
    // Goes on from c, where the forward steps ended: back over b to a, then around the end and
    // over d to c, then to a again.
    const char* backward[] = { "a.wav", "c.WAV", "a.wav" };
    for (const char* name : backward)
    {
        strip.stepWaveFile (false);
        EXPECT_EQ (strip.currentFile.getFileName(), name);
    }

    strip.currentFile = juce::File();
    strip.stepWaveFile (false);
    EXPECT_EQ (strip.currentFile.getFileName(), "c.WAV") << "from outside the folder '<' starts at the end";
}

TEST_F (VecOscPanelTest, StepsDoNothingWithoutAudioFiles)
{
    WaveFileMaker maker;
    // With a single broken file, passing over what does not load comes back to where it began.
    // Both steps must give up there and not circle for ever, and the slot keeps its table.
    maker.folder.getChildFile ("x.wav").replaceWithText ("broken");
    auto& strip = panel->waveStrips[1];
    settings.setProperty ("lastdir", maker.folder.getFullPathName(), nullptr);
    const auto before = slotTable (1);
    strip.stepWaveFile (true);
    strip.stepWaveFile (false);
    EXPECT_EQ (slotTable (1), before);

    maker.folder.getChildFile ("x.wav").deleteFile();
    // The steps above may have left the broken file as the current one. Emptied here, it must stay
    // empty when the folder has nothing to offer.
    strip.currentFile = juce::File();
    strip.stepWaveFile (true);
    EXPECT_EQ (strip.currentFile, juce::File());
}

TEST_F (VecOscPanelTest, DropLoadsTheFirstFileOnly)
{
    WaveFileMaker maker;
    // Two constant waves of opposite sign, so a single table value tells which file was loaded.
    const auto first = maker.write ("one.wav", 44100.0, 2048, 1, [] (int, int) { return 0.5f; });
    const auto second = maker.write ("two.wav", 44100.0, 2048, 1, [] (int, int) { return -0.5f; });
    auto& strip = panel->waveStrips[3];
    EXPECT_TRUE (strip.isInterestedInFileDrag ({ first.getFullPathName() }));

    // The folder comes first in the list, and the good file behind it must not be tried in its
    // place.
    strip.filesDropped ({ maker.folder.getFullPathName(), first.getFullPathName() }, 0, 0);
    EXPECT_EQ (strip.currentFile, juce::File()) << "a folder is not loaded";

    strip.filesDropped ({ first.getFullPathName(), second.getFullPathName() }, 0, 0);
    EXPECT_EQ (strip.currentFile, first);
    EXPECT_DOUBLE_EQ (slotTable (3)[100], 0.5);
}

TEST_F (VecOscPanelTest, RefreshDrawsChangedTablesOnly)
{
    panel->refreshWaveDisplays();
    for (auto& s : panel->waveStrips)
        EXPECT_FALSE (s.wavePath.isEmpty()) << "the first refresh draws all four";

    // replaceUserWavetable() is given the slot directly, past the strip, and the redraw flag is
    // raised by hand to stand for a change made elsewhere.
    std::array<double, 2048> flat {};
    processor->oscData.replaceUserWavetable (flat.data(), 1);
    processor->oscData.userWavetables[1].displayDirty.store (true);
    const auto untouched = panel->waveStrips[0].wavePath;
    // An emptied path serves as the marker: had the refresh redrawn slot 0, the path would be
    // filled again.
    panel->waveStrips[0].wavePath.clear();
    panel->refreshWaveDisplays();
    EXPECT_TRUE (panel->waveStrips[0].wavePath.isEmpty()) << "slot 0 did not change";
    EXPECT_EQ (panel->waveStrips[1].waveTable, flat);
    EXPECT_FALSE (processor->oscData.userWavetables[1].displayDirty.load());
}

TEST_F (VecOscPanelTest, StripAndRowLayouts)
{
    auto& strip = panel->waveStrips[0];
    // The buttons form one group with gaps of 2: 27 to 49, 51 to 129 and 131 to 153. Its middle is
    // 90, half of the width of 180.
    strip.setBounds (0, 0, 180, 100);
    EXPECT_EQ (strip.prevButton.getBounds(), juce::Rectangle<int> (27, 76, 22, 17));
    EXPECT_EQ (strip.nextButton.getBounds(), juce::Rectangle<int> (131, 76, 22, 17));
    EXPECT_EQ (strip.loadButton.getBounds(), juce::Rectangle<int> (51, 76, 78, 17));
    EXPECT_NEAR (strip.displayArea.getCentreX(), 90.0f, 0.01f) << "centred over Load";
    EXPECT_NEAR (strip.displayArea.getWidth(), 1.1f * strip.displayArea.getHeight(), 0.01f);

    struct Case
    {
        int unit;
        juce::Rectangle<int> label, box, link;
    };
    // The empty link rectangle of unit 0 marks that there is no link button to place, and the loop
    // skips that comparison.
    const Case rows[] = {
        { 0, { 1, 1, 60, 18 }, { 62, 1, 62, 18 }, {} },
        { 1, { 1, 1, 60, 18 }, { 62, 1, 62, 18 }, { 135, 2, 60, 16 } },
    };
    for (const auto& c : rows)
    {
        auto& row = panel->phaseRows[c.unit];
        row.setBounds (0, 0, 202, 20);
        EXPECT_EQ (row.label.getBounds(), c.label) << c.unit;
        EXPECT_EQ (row.phaseBox.getBounds(), c.box) << c.unit;
        if (! c.link.isEmpty())
        {
            EXPECT_EQ (row.linkButton.getBounds(), c.link) << c.unit;
        }
    }
}

TEST_F (VecOscPanelTest, HiddenPageLeavesTheRedrawForLater)
{
    // Guards the premise: on a visible panel the timer would be free to redraw, and the checks
    // below would say nothing about hidden pages.
    ASSERT_FALSE (panel->isShowing());
    panel->timerCallback (0);
    for (auto& slot : processor->oscData.userWavetables)
        EXPECT_TRUE (slot.displayDirty.load()) << "the constructor asked for all four and nothing took them";
    for (auto& s : panel->waveStrips)
        EXPECT_TRUE (s.wavePath.isEmpty());
}

// A cycle of any other length than 2048 fills the whole table once: value k
// is the file's cycle at k / 2048, from the first value on and across the
// wrap, at 44.1 kHz as after a rate conversion. 2048 samples at 44.1 kHz are
// taken over as they are.
TEST_F (VecOscPanelTest, ShortCyclesStretchToTheWholeTable)
{
    WaveFileMaker maker;
    auto& strip = panel->waveStrips[0];
    struct Shape
    {
        const char* name;
        double (*at) (double);   // the cycle at 0..1
        bool jumpsAtWrap;
    };
    const Shape shapes[] = {
        { "sine", [] (double u) { return 0.8 * std::sin (juce::MathConstants<double>::twoPi * u); }, false },
        { "saw", [] (double u) { return 0.8 * (2.0 * u - 1.0); }, true },
    };

    // The rates cover a signal kept as it is, one made shorter and one made longer: 64 samples
    // stay 64, become 58 at 48 kHz and 128 at 22.05 kHz.
    for (double rate : { 44100.0, 48000.0, 22050.0 })
        for (int length : { 64, 100, 256, 1000 })
            for (const auto& shape : shapes)
            {
                const auto what = juce::String (shape.name) + " of " + juce::String (length) + " at " + juce::String (rate) + " Hz";
                // Written as 32-bit float, so that rounding to integer samples does not use up the
                // tolerance of 1.0e-4 below.
                const auto file = maker.write ("cycle.wav", rate, length, 1, [&] (int i, int) { return (float) shape.at ((double) i / length); }, 32);
                ASSERT_TRUE (strip.loadWaveFile (file)) << what << ": " << strip.getMessage();
                const auto t = slotTable (0);

                // The saw's jump rings over a few samples of the file and of
                // the 44.1 kHz signal on either side of the wrap.
                const int signalLength = rate == UserWaveformReader::targetRate ? length : (int) (length / (rate / UserWaveformReader::targetRate));
                // Leaves out four samples of each signal on both sides of the jump. For 64 samples
                // at 44.1 kHz that is 4/64 + 4/64 = 0.125, so the saw is compared from 0.125 to
                // 0.875; the sine is compared everywhere.
                const double nearWrap = shape.jumpsAtWrap ? 4.0 / length + 4.0 / signalLength : 0.0;
                double worst = 0.0, largestStep = 0.0;
                for (int k = 0; k < 2048; ++k)
                {
                    const double u = k / 2048.0;
                    if (u >= nearWrap && u <= 1.0 - nearWrap)
                        worst = std::max (worst, std::abs (t[(size_t) k] - shape.at (u)));
                    if (k > 0)
                        largestStep = std::max (largestStep, std::abs (t[(size_t) k] - t[(size_t) k - 1]));
                }
                EXPECT_LT (worst, 1.0e-4) << what;
                if (! shape.jumpsAtWrap)
                {
                    // The step from the last value back to the first may be no larger than the
                    // largest one inside the table, plus 1 % for rounding. A table that ended
                    // early or repeated its first value would break the cycle here.
                    EXPECT_LE (std::abs (t[0] - t[2047]), largestStep * 1.01) << what << ": no step where the table wraps";
                }
            }

    const auto sine = [] (int i, int) { return WaveFileMaker::sine (i, 2048); };
    ASSERT_TRUE (strip.loadWaveFile (maker.write ("full.wav", 44100.0, 2048, 1, sine, 32)));
    const auto t = slotTable (0);
    // Compares for equality, which holds because the samples pass through as 32-bit floats and a
    // double represents each of them exactly.
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ (t[(size_t) k], (double) sine (k, 0)) << k;
}

TEST_F (VecOscPanelTest, DisplayShowsTheFileSamples)
{
    WaveFileMaker maker;
    auto& strip = panel->waveStrips[0];
    ASSERT_TRUE (strip.loadWaveFile (maker.write ("s64.wav", 44100.0, 64)));
    int points = 0;
    for (juce::Path::Iterator it (strip.wavePath); it.next();)
        ++points;
    // Counts path elements, one for each sample of the file; drawing the stretched table instead
    // would give many more.
    EXPECT_EQ (points, 64);
    EXPECT_TRUE (strip.displayArea.expanded (0.5f).contains (strip.wavePath.getBounds()));
}
} // namespace
