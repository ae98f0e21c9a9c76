/*
 * Draws the names of the held notes from a list that the engine may change at any moment. One
 * timer takes over a flagged change and marks the display as dirty, and a second one turns that
 * mark into a repaint, so a burst of changes costs at most one repaint per tick. The watch tick
 * enters timerCallback() as id 2 and starts or stops both, so nothing is polled while the display
 * is hidden or disabled.
 */
#include "gui/arp/ArpMode2HoldNotesDisp.h"
#include "gui/toolkit/ShowingWatch.h"

#include "engine/midifx/models/MidiFxArpData.h"
#include "gui/arp/ArpColours.h"
#include "gui/arp/ArpValueTexts.h"

ArpMode2HoldNotesDisp::ArpMode2HoldNotesDisp (int unit, MidiFxArpData* data)
    : unitIndex (unit), octaveOffset (ArpValueTexts::hostOctaveOffset()), arpData (data)
{
    setInterceptsMouseClicks (false, false);
}

ArpMode2HoldNotesDisp::~ArpMode2HoldNotesDisp()
{
    stopTimer (0);
    stopTimer (1);
}

void ArpMode2HoldNotesDisp::resized()
{
    // The four rows fill 96% of the inner height, centred, with rows[0] at the bottom. At a height
    // of 102, H is 100, each row is 24 high, top is 3 and rows[0] starts at 3 + 3 * 24 = 75.
    const float H = (float) juce::jmax (getHeight() - 2, 0);
    const float r = juce::jmax (0.24f * H, 0.0f);
    const float w = (float) juce::jmax (getWidth() - 2, 0);
    const float top = 1.0f + (H - 4.0f * r) / 2.0f;
    for (int i = 0; i < 4; ++i)
        rows[(size_t) (3 - i)] = { 1.0f, top + (float) i * r, w, r };
    hasRows = true;
}

void ArpMode2HoldNotesDisp::setColourTheme (int theme)
{
    themeIndex = theme;
    repaint();
}

bool ArpMode2HoldNotesDisp::pollHeldNotes()
{
    if (arpData == nullptr || ! juce::isPositiveAndBelow (unitIndex, MidiFxArpData::numUnits))
        return false;
    auto& unit = arpData->units[(size_t) unitIndex];
    // The flag is cleared before the list is read, so a list published during the read raises it
    // again and is taken on a later tick.
    if (! unit.displayChanged.exchange (false))
        return false;
    std::array<int, ArpHeldNoteDisplay::maxNotes> notes {};
    const int count = unit.heldNoteDisplay.read (notes);
    if (count < 0)
    {
        // The engine kept publishing: look again on the next tick.
        unit.displayChanged.store (true);
        return false;
    }
    heldNotes.clearQuick();
    for (int i = 0; i < count; ++i)
        heldNotes.add (juce::jlimit (0, 127, notes[(size_t) i]));
    repaintNeeded = true;
    return true;
}

void ArpMode2HoldNotesDisp::timerCallback (int timerId)
{
    if (timerId == 2)
    {
        if (ShowingWatch::isShowing (*this) && isEnabled())
        {
            if (! isTimerRunning (0))
                startTimer (0, 60);
            if (! isTimerRunning (1))
                startTimer (1, 60);
        }
        else
        {
            stopTimer (0);
            stopTimer (1);
        }
    }
    else if (timerId == 0)
    {
        pollHeldNotes();
    }
    else if (timerId == 1 && repaintNeeded)
    {
        repaintNeeded = false;
        repaint();
    }
}

void ArpMode2HoldNotesDisp::paint (juce::Graphics& g)
{
    const auto b = palette->getColour (42, themeIndex);
    g.fillAll (b);
    if (! hasRows || ! isEnabled())
        return;
    g.setColour (ArpColours::brighter (b, 0.8f));
    g.setFont (juce::Font (rows[0].getHeight() * 0.7f, juce::Font::bold));
    for (int i = 0; i < juce::jmin (4, heldNotes.size()); ++i)
        g.drawFittedText (ArpValueTexts::noteName (heldNotes[i], octaveOffset), rows[(size_t) i].toNearestInt(),
                          juce::Justification::centred, 1, 0.5f);
}
