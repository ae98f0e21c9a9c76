/*
 * Splits the page between a narrow left column for bend range and portamento and a keyboard panel
 * that takes the remaining width, and hands theme changes down to both.
 */
#include "gui/editor/KeyboardPbPortPanel.h"

KeyboardPbPortPanel::KeyboardPbPortPanel (juce::AudioProcessorValueTreeState& state, juce::MidiKeyboardState& keyboardState)
    : keyboardPanel (state, keyboardState)
{
    panelColour = themeColour (30).getARGB();
    addAndMakeVisible (keyboardPanel);
    addAndMakeVisible (pbRangePortPanel);
    pbRangePortPanel.attachParameters (state);
}

void KeyboardPbPortPanel::resized()
{
    const float iw = (float) juce::jmax (getWidth() - 4, 0), ih = (float) juce::jmax (getHeight() - 4, 0);
    // The column's width follows the height. At 804 by 204, iw is 800, ih 200 and sw 99.92, so the
    // keyboard starts at x 102 and is 700 wide.
    const float sw = juce::jmin (iw, 0.499624f * ih);
    keyboardPanel.setBounds (juce::roundToInt (sw + 2.0f), 2, juce::roundToInt (iw - sw), juce::roundToInt (ih));

    const float s2 = juce::jmax (sw - 4.0f, 0.0f);
    pbRangePortPanel.setBounds (juce::roundToInt (4.0f + 0.1f * s2), juce::roundToInt (2.0f + 0.1f * ih),
                                juce::roundToInt (0.9f * s2), juce::roundToInt (0.8f * ih));
}

void KeyboardPbPortPanel::applyColourTheme()
{
    panelColour = themeColour (30).getARGB();
    for (VxGuiBase* child : std::initializer_list<VxGuiBase*> { &keyboardPanel, &pbRangePortPanel })
    {
        // The index goes in first, so the child recolours with the new theme.
        child->themeIndex = themeIndex;
        child->applyColourTheme();
    }
    repaint();
}
