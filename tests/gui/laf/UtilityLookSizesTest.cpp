/*
 * Draws each utility button look headlessly at sizes from 0 x 0 up to 5 x 3, and passes when no
 * floating-point trap fires. A table pairs the shared looks with captions, and nested loops run
 * each pair through the sizes and sixteen button states. One button is reused and fully set up
 * again on each pass. The traps are armed only around the drawing calls, so a division by zero
 * ends the run with a signal instead of a failed expectation.
 */
#include <gtest/gtest.h>

#include <cfenv>

#include "ButtonLookChecks.h"
#include "gui/laf/VxCLAF_ArrowButton.h"
#include "gui/laf/VxCLAF_BookmarkMenuButton.h"
#include "gui/laf/VxCLAF_CloseButton.h"
#include "gui/laf/VxCLAF_LfoButton.h"
#include "gui/laf/VxCLAF_MacroButton.h"
#include "gui/laf/VxCLAF_PathIndivButton.h"
#include "gui/laf/VxCLAF_PathModeButton.h"
#include "gui/laf/VxCLAF_PhLinkButton.h"
#include "gui/laf/VxCLAF_PopupButton.h"
#include "gui/laf/VxCLAF_RotDirButton.h"
#include "gui/laf/VxCLAF_SeqDirButton.h"
#include "gui/laf/VxCLAF_VecArwButton.h"
#include "gui/laf/VxCLAF_VecCenterModeButton.h"
#include "gui/laf/VxCLAF_VecLoadButton.h"
#include "gui/laf/VxCLAF_WaveformButton.h"

namespace
{
// Floating-point division by zero and invalid operations (0/0, inf - inf)
// raise SIGFPE while this is alive.
struct FloatingPointTraps
{
    // feenableexcept is a glibc extension. Without it, a division by zero would quietly give
    // infinity or NaN and the drawing would carry on.
    FloatingPointTraps() { feenableexcept (FE_DIVBYZERO | FE_INVALID); }
    ~FloatingPointTraps()
    {
        // The traps go off first, then the sticky status flags are cleared, so the next pass arms
        // its traps with no flag left from this one.
        fedisableexcept (FE_DIVBYZERO | FE_INVALID);
        feclearexcept (FE_ALL_EXCEPT);
    }
};

// Holds the look by reference, so the shared pointers in the test must outlive the table; being
// declared before it, they do.
struct LookCase
{
    const char* name;
    juce::LookAndFeel& look;
    std::vector<const char*> texts;
};
} // namespace

// Every look, in every state, on buttons too small for their insets: the
// areas clamp at zero and nothing is divided by a zero width or height.
TEST (UtilityLookSizes, DegenerateButtonsDrawWithoutDividingByZero)
{
    juce::SharedResourcePointer<VxCLAF_WaveformButton> waveform;
    juce::SharedResourcePointer<VxCLAF_LfoButton> lfo;
    juce::SharedResourcePointer<VxCLAF_PathModeButton> pathMode;
    juce::SharedResourcePointer<VxCLAF_PhLinkButton> phLink;
    juce::SharedResourcePointer<VxCLAF_SeqDirButton> seqDir;
    juce::SharedResourcePointer<VxCLAF_RotDirButton> rotDir;
    juce::SharedResourcePointer<VxCLAF_VecLoadButton> load;
    juce::SharedResourcePointer<VxCLAF_VecCenterModeButton> centreMode;
    juce::SharedResourcePointer<VxCLAF_PathIndivButton> indiv;
    juce::SharedResourcePointer<VxCLAF_MacroButton> macro;
    juce::SharedResourcePointer<VxCLAF_PopupButton> popup;
    juce::SharedResourcePointer<VxCLAF_CloseButton> close;
    juce::SharedResourcePointer<VxCLAF_ArrowButton> arrow;
    juce::SharedResourcePointer<VxCLAF_BookmarkMenuButton> bookmark;
    juce::SharedResourcePointer<VxCLAF_VecArwButton> vecArrow;

    // A row needs at least one text, because the loops below draw nothing for a row whose list is
    // empty.
    const LookCase looks[] = {
        { "waveform", *waveform, { "Sin", "Rnd" } },
        { "lfo", *lfo, { "Sync", "Phi", "Exp", "Sat", "SC", "----" } },
        { "path mode", *pathMode, { "Once", "Loop", "BackForce" } },
        { "phase link", *phLink, { "" } },
        { "seq direction", *seqDir, { ">", "<", "R1" } },
        { "rotation", *rotDir, { "1", "2" } },
        { "load", *load, { "" } },
        { "centre mode", *centreMode, { "XY" } },
        { "indiv", *indiv, { "Indiv" } },
        { "macro", *macro, { "Macro 1" } },
        { "popup", *popup, { "" } },
        { "close", *close, { "" } },
        { "arrow", *arrow, { "<", "up" } },
        { "bookmark", *bookmark, { "" } },
        { "vec arrow", *vecArrow, { "<", ">" } },
    };
    // The sizes cover both sides tiny and one side tiny at a time, since insets in x and y can run
    // out separately.
    const juce::Point<int> sizes[] = { { 0, 0 }, { 1, 1 }, { 1, 30 }, { 30, 1 }, { 2, 2 }, { 3, 5 }, { 5, 3 } };

    juce::TextButton button;
    lookpaint::setButtonColours (button, juce::Colours::darkgrey, juce::Colours::orange, juce::Colours::white,
                                 juce::Colours::black);
    for (const auto& lc : looks)
        for (auto* text : lc.texts)
            for (auto size : sizes)
                for (int state = 0; state < 16; ++state)
                {
                    // Both the caption and the component name are set, so a look that goes by
                    // either one sees the text.
                    button.setButtonText (text);
                    button.setName (text);
                    button.setSize (size.x, size.y);
                    // The state number is read as bits: 1 toggled, 2 enabled, 4 pressed and joined
                    // on the left, 8 hovered. State 13 = 8 + 4 + 1 is thus a hovered, pressed,
                    // joined and toggled button that is disabled.
                    button.setToggleState ((state & 1) != 0, juce::dontSendNotification);
                    button.setEnabled ((state & 2) != 0);
                    button.setConnectedEdges ((state & 4) != 0 ? juce::Button::ConnectedOnLeft : 0);
                    // The image size is fixed instead of taken from the button, so the 0 x 0 case
                    // still has a surface to draw on.
                    juce::Image image (juce::Image::ARGB, 8, 32, true);
                    // Declared between the image and the Graphics, so the traps cover the
                    // context's whole life, including its destruction, but not the image
                    // allocation.
                    FloatingPointTraps traps;
                    juce::Graphics g (image);
                    lc.look.drawButtonBackground (g, button, {}, (state & 8) != 0, (state & 4) != 0);
                    lc.look.drawButtonText (g, button, (state & 8) != 0, (state & 4) != 0);
                }
}
