/*
 * Checks the texts and layouts of the frequency shifter and the grain shifter. The texts come from
 * static functions and need no rack. The layout test takes both units through their common base
 * class, gives them the same body rectangle and compares the boxes, which share rows and outer
 * edges but differ in width and number.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "gui/fxrack/VxRackFx_FreqShifterPanel.h"
#include "gui/fxrack/VxRackFx_GrainShifterPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

namespace
{
using Fs = VxRackFx_FreqShifterPanel;
using Gs = VxRackFx_GrainShifterPanel;

TEST (RackShifterTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // Exactly zero shift reads as dashes, while a tiny positive one still reads +0 Hz. Pitch text
    // adds semitones and cents, with a full cents knob worth half a semitone: (3, 0.5) gives 3 +
    // 0.5 * 0.5 = +3.25, and (-1, 0.5) gives -0.75. Whole sums keep two decimals, and zero has no
    // sign.
    const Case cases[] = {
        { Fs::shiftToText (0.0), "----" },          { Fs::shiftToText (1.0), "+1000 Hz" },
        { Fs::shiftToText (-1.0), "-1000 Hz" },     { Fs::shiftToText (0.25), "+29.04 Hz" },
        { Fs::shiftToText (-0.5), "-111.1 Hz" },    { Fs::shiftToText (1.0e-6), "+0 Hz" },
        { Fs::gainToText (0.5), "6 dB" },           { Fs::gainToText (-1.0), "-12 dB" },
        { Fs::hundredthsToText (0.5), "50" },       { VxRackFx_PanelHelpers::dryWetToText (0.25), "75 / 25" },
        { Gs::semitonesToText (3.0), "+3 st" },     { Gs::semitonesToText (0.0), "0 st" },
        { Gs::semitonesToText (-5.0), "-5 st" },    { Gs::centsToText (-1.0), "-50 cent" },
        { Gs::centsToText (1.0), "50 cent" },       { Gs::grainToText (0.0), "5 ms" },
        { Gs::grainToText (0.5), "52.5 ms" },       { Gs::grainToText (1.0), "100 ms" },
        { Gs::pitchText (3, 0.5), "+3.25 st" },     { Gs::pitchText (3, 0.2), "+3.1 st" },
        { Gs::pitchText (3, 0.0), "+3.00 st" },     { Gs::pitchText (0, 0.0), "0.00 st" },
        { Gs::pitchText (-2, -0.5), "-2.25 st" },   { Gs::pitchText (-1, 0.5), "-0.75 st" },
        { Gs::pitchText (12, 1.0), "+12.5 st" },    { Gs::pitchText (-12, -1.0), "-12.5 st" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

using RackShifterPanels = torvin_test::RackFxFixture;

// The worked example: a body of 200 x 300 at (30, 4).
TEST_F (RackShifterPanels, WorkedLayoutExamples)
{
    auto& fs = *dynamic_cast<VxRackFx_ShifterPanel*> (content().getUnit (24));
    fs.bodyArea = { 30.0f, 4.0f, 200.0f, 300.0f };
    fs.layoutBody();
    EXPECT_EQ (fs.readoutArea.toNearestInt(), juce::Rectangle<int> (38, 10, 186, 86));
    EXPECT_EQ (fs.bodyShape.getBounds().toNearestInt(), juce::Rectangle<int> (38, 103, 185, 193));
    // These four boxes run clockwise from the top left, so box 2 is at the bottom right and box 3
    // at the bottom left.
    const juce::Rectangle<int> fsBoxes[] = { { 43, 112, 81, 84 }, { 136, 112, 81, 84 }, { 136, 203, 81, 84 }, { 43, 203, 81, 84 } };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (fs.boxes[i]->getBounds(), fsBoxes[i]) << i;

    auto& gs = *dynamic_cast<VxRackFx_ShifterPanel*> (content().getUnit (25));
    gs.bodyArea = { 30.0f, 4.0f, 200.0f, 300.0f };
    gs.layoutBody();
    // Three columns of 54 with gaps of 6 fill the same width, from 43 to 217. The lower row uses
    // the outer columns and leaves the middle one free.
    const juce::Rectangle<int> gsBoxes[] = { { 43, 112, 54, 84 }, { 103, 112, 54, 84 }, { 163, 112, 54, 84 },
                                             { 43, 203, 54, 84 }, { 163, 203, 54, 84 } };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (gs.boxes[i]->getBounds(), gsBoxes[i]) << i;
}
} // namespace
