/*
 * Implements a toggling piano key that stores its colours and leaves the drawing to
 * PianoKeyLayout.
 */
#include "gui/midifxunits/PianoKeyButton.h"

#include "gui/midifxunits/PianoKeyLayout.h"

PianoKeyButton::PianoKeyButton (juce::Colour off, juce::Colour on, bool highlight)
    : offColour (off), onColour (on), drawsHighlight (highlight)
{
    setClickingTogglesState (true);
}

void PianoKeyButton::paint (juce::Graphics& g)
{
    PianoKeyLayout::paintKey (g, *this, isWhite, offColour, onColour, backgroundColour, drawsHighlight);
}

void PianoKeyButton::setKeyColour (int kind, juce::Colour colour)
{
    // Another kind changes no colour and just repaints.
    if (kind == 0)
        offColour = colour;
    else if (kind == 1)
        onColour = colour;
    else if (kind == 2)
        backgroundColour = colour;
    repaint();
}

void PianoKeyButton::applyThemeColours (const juce::Colour* c)
{
    // Needs five entries in c. isWhite is read here, so it must be set before the theme is
    // applied.
    offColour = isWhite ? c[0] : c[2];
    backgroundColour = isWhite ? c[1] : c[3];
    onColour = c[4];
    repaint();
}
