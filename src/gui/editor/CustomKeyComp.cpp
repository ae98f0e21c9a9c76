/*
 * Draws the keys of JUCE's on-screen keyboard and replaces the timer that polls its note state.
 * Both draw methods fill the key's area with the separator colour and lay a smaller body over it,
 * so the uncovered rim forms the gaps between keys.
 */
#include "gui/editor/CustomKeyComp.h"

namespace
{
// Each colour channel c becomes c x f; alpha kept.
juce::Colour darkenBy (juce::Colour c, float f)
{
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) ((float) v * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

CustomKeyComp::CustomKeyComp (juce::MidiKeyboardState& keyboardState)
    : juce::MidiKeyboardComponent (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    // The base constructor has started its own timer. Left running, it would poll alongside
    // keyTick, even while hidden.
    keyStateTimer().stopTimer();
    keyTick.setActive (showingWatch.isShown());
}

void CustomKeyComp::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                   bool, juce::Colour, juce::Colour)
{
    const auto separator = findColour (keySeparatorLineColourId);
    g.setColour (separator);
    g.fillRect (area);

    // The top inset is normally 2 px and the bottom 1 px: a key from y 0 to 100 gets a body from 2
    // to 99.
    const float top = area.getY() + 1.0f + juce::jmin (area.getHeight() - 2.0f, 1.0f);
    const juce::Rectangle<float> body (area.getX() + 1.0f, top, juce::jmax (area.getWidth() - 2.0f, 0.0f),
                                       juce::jmax (area.getBottom() - 1.0f - top, 0.0f));
    const auto fill = isDown ? findColour (keyDownOverlayColourId) : findColour (whiteNoteColourId);
    const float radius = juce::jmin (body.getWidth() * 0.5f, body.getHeight() * 0.5f, 1.0f);

    juce::Path shape;
    // Only the two bottom corners are rounded.
    shape.addRoundedRectangle (body.getX(), body.getY(), body.getWidth(), body.getHeight(), radius, radius, false, false,
                               true, true);
    g.setColour (fill);
    g.fillPath (shape);
    g.setColour (darkenBy (fill, 1.0f / 1.1f));
    g.drawRect (body, 0.5f);

    // No key follows the highest one, so its right edge gets a heavier closing line.
    if (midiNoteNumber == highestNote)
    {
        g.setColour (separator);
        g.drawLine (body.getRight(), body.getY(), body.getRight(), body.getBottom(), 2.8f);
    }
}

void CustomKeyComp::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool, juce::Colour)
{
    g.setColour (findColour (keySeparatorLineColourId));
    g.fillRect (area);

    const float fullHeight = juce::jmax (area.getHeight() - 4.0f, 0.0f);
    // A released key stops at 90% and shows a separator strip at its foot: for a height of 104 the
    // body is 90, or 100 when pressed.
    const float h = isDown ? fullHeight : 0.9f * fullHeight;
    g.setColour (isDown ? findColour (keyDownOverlayColourId) : findColour (blackNoteColourId));
    g.fillRect (area.getX() + 2.0f, area.getY() + 2.0f, juce::jmax (area.getWidth() - 4.0f, 0.0f), h);
}
