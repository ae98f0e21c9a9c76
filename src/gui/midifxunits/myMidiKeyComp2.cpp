/*
 * Runs a picker of 25 keys in which one key at most is down. A click, by hand or through
 * selectKey, ends in onKeyClicked, which looks for the transposer panel above and gives it the
 * semitone. Key 12 stands for no shift, with key 0 at -12 and key 24 at +12.
 */
#include "gui/midifxunits/myMidiKeyComp2.h"

#include "gui/midifxunits/PianoKeyLayout.h"
#include "gui/midifxunits/VxMidiFX_Transp.h"

namespace
{
const int whiteSemitones[15] = { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24 };
const int blackSemitones[10] = { 1, 3, 6, 8, 10, 13, 15, 18, 20, 22 };
// Index of the white key just below each black one: semitone 18 follows white key 10, which is
// semitone 17.
const int blackFollows[10] = { 0, 1, 3, 4, 5, 7, 8, 10, 11, 12 };
} // namespace

myMidiKeyComp2::myMidiKeyComp2()
{
    auto setup = [this] (keyButton& key, bool white, int semitone)
    {
        key.isWhite = white;
        key.semitone = semitone;
        addAndMakeVisible (key);
        key.setClickingTogglesState (true);
        // A shared group id among siblings makes JUCE release the other keys when one goes down.
        key.setRadioGroupId (1000);
        key.onClick = [this, semitone] { onKeyClicked (semitone); };
    };
    for (int i = 0; i < 15; ++i)
        setup (whiteKeys[i], true, whiteSemitones[i]);
    for (int i = 0; i < 10; ++i)
        setup (blackKeys[i], false, blackSemitones[i]);
    setKeyColours (0);
}

myMidiKeyComp2::~myMidiKeyComp2() = default;

myMidiKeyComp2::keyButton& myMidiKeyComp2::keyForSemitone (int semitone)
{
    semitone = juce::jlimit (0, numKeys - 1, semitone);
    for (auto& k : whiteKeys)
        if (k.semitone == semitone)
            return k;
    for (auto& k : blackKeys)
        if (k.semitone == semitone)
            return k;
    return whiteKeys[0];
}

// Returns -1 while no key is down.
int myMidiKeyComp2::getPressedKey() const
{
    for (auto& k : whiteKeys)
        if (k.getToggleState())
            return k.semitone;
    for (auto& k : blackKeys)
        if (k.getToggleState())
            return k.semitone;
    return -1;
}

// Out-of-range input is clamped, so 30 selects key 24. triggerClick works asynchronously, so
// getPressedKey can still return the old key right after this call. A key already down is not
// clicked again and reports nothing.
void myMidiKeyComp2::selectKey (int semitone)
{
    auto& key = keyForSemitone (semitone);
    if (! key.getToggleState())
        key.triggerClick();
}

void myMidiKeyComp2::onKeyClicked (int semitone)
{
    // Searches upwards so the picker may sit inside other containers; with no transposer above it,
    // the click has no further effect.
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* transp = dynamic_cast<VxMidiFX_Transp*> (c))
        {
            transp->setTransposeFromKey (semitone);
            return;
        }
}

void myMidiKeyComp2::setKeyColours (int theme)
{
    PianoKeyLayout::colourKeys (palette->getColour (32, theme), palette->getColour (24, theme), theme, whiteKeys, blackKeys);
}

void myMidiKeyComp2::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    repaint();
}

void myMidiKeyComp2::paint (juce::Graphics& g)
{
    g.fillAll (fillColour);
}

void myMidiKeyComp2::resized()
{
    PianoKeyLayout::placeKeys (getWidth(), getHeight(), 0.06f, 0.33f, blackFollows, whiteKeys, blackKeys);
}
