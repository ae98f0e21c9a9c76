/*
 * Runs a picker of twelve independent toggle keys, one for each pitch class. Each key carries its
 * semitone, and that number yields the parameter id used both for attaching and for restoring from
 * a saved tree. Restoring and selecting set the keys with notification, so attached parameters
 * follow.
 */
#include "gui/midifxunits/myMidiKeyComp.h"

#include "gui/midifxunits/PianoKeyLayout.h"

namespace
{
const int whitePitches[7] = { 0, 2, 4, 5, 7, 9, 11 };
const int blackPitches[5] = { 1, 3, 6, 8, 10 };
// For each black key, the index of the white key just below it: pitch 6 follows white key 3, which
// is pitch 5. Index 2 is absent because no black key lies between 4 and 5.
const int blackFollows[5] = { 0, 1, 3, 4, 5 };
} // namespace

myMidiKeyComp::myMidiKeyComp()
{
    for (int i = 0; i < 7; ++i)
    {
        whiteKeys[i].isWhite = true;
        whiteKeys[i].semitone = whitePitches[i];
        addAndMakeVisible (whiteKeys[i]);
    }
    // Added after the white keys, so that JUCE stacks the black ones on top where they overlap.
    for (int i = 0; i < 5; ++i)
    {
        blackKeys[i].isWhite = false;
        blackKeys[i].semitone = blackPitches[i];
        addAndMakeVisible (blackKeys[i]);
    }
    setKeyColours (0);
}

myMidiKeyComp::~myMidiKeyComp()
{
    // Each attachment refers to a key, so they go while the keys still exist.
    attachments.clear();
}

myMidiKeyComp::keyButton& myMidiKeyComp::keyForPitchClass (int pitchClass)
{
    // Clamped, not wrapped: 14 gives key 11, not key 2.
    pitchClass = juce::jlimit (0, 11, pitchClass);
    for (auto& k : whiteKeys)
        if (k.semitone == pitchClass)
            return k;
    for (auto& k : blackKeys)
        if (k.semitone == pitchClass)
            return k;
    return whiteKeys[0];
}

void myMidiKeyComp::attachTargetKeys (juce::AudioProcessorValueTreeState& state)
{
    // Dropping the old attachments first keeps a second call from tying a key twice.
    attachments.clear();
    auto attach = [&] (keyButton& key)
    {
        const auto id = parameterIdFor (key.semitone);
        if (state.getParameter (id) != nullptr)
            attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, key));
    };
    for (auto& k : whiteKeys)
        attach (k);
    for (auto& k : blackKeys)
        attach (k);
}

void myMidiKeyComp::restoreTargetKeys (const juce::ValueTree& tree)
{
    for (int pc = 0; pc < 12; ++pc)
    {
        const juce::Identifier id (parameterIdFor (pc));
        if (tree.hasProperty (id))
        {
            // Exactly 0.5 reads as off, and a key the tree does not name keeps its state.
            const double v = (double) (float) tree.getProperty (id).toString().getDoubleValue();
            keyForPitchClass (pc).setToggleState (v > 0.5, juce::sendNotification);
        }
    }
}

void myMidiKeyComp::selectAllKeys()
{
    for (auto& k : whiteKeys)
        k.setToggleState (true, juce::sendNotification);
    for (auto& k : blackKeys)
        k.setToggleState (true, juce::sendNotification);
}

void myMidiKeyComp::setKeyColours (int theme)
{
    PianoKeyLayout::colourKeys (palette->getColour (32, theme), palette->getColour (24, theme), theme, whiteKeys, blackKeys);
}

void myMidiKeyComp::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    repaint();
}

void myMidiKeyComp::paint (juce::Graphics& g)
{
    g.fillAll (fillColour);
}

void myMidiKeyComp::resized()
{
    PianoKeyLayout::placeKeys (getWidth(), getHeight(), 0.14f, 0.39f, blackFollows, whiteKeys, blackKeys);
}
