/*
 * Styles a unit's step pitch bars and lines them up in equal columns, leaving the bar layout
 * itself and the restoring of values to ArpMSlider.
 */
#include "gui/arp/Mode1MSlider.h"

#include "gui/arp/ArpColours.h"
#include "params/ParameterIds.h"

Mode1MSlider::Mode1MSlider (int unit) : ArpMSlider (unit, false)
{
    for (auto& s : sliders)
    {
        s.setLookAndFeel (&tuneLook.get());
        // The name is the bar's position in the array counted from 1.
        s.setName (juce::String (&s - sliders + 1));
    }
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    applyColourTheme();
}

Mode1MSlider::~Mode1MSlider()
{
    attachments.clear();
    // The inherited bars outlive this class's tuneLook member, so they let go of the look here.
    for (auto& s : sliders)
        s.setLookAndFeel (nullptr);
}

void Mode1MSlider::applyColourTheme()
{
    const auto u = ArpColours::unitColour (*palette, unitIndex, themeIndex);
    for (auto& s : sliders)
    {
        s.setColour (juce::Slider::backgroundColourId, themeColour (42));
        s.setColour (juce::Slider::thumbColourId, ArpColours::brighter (u, 0.833333f));
        s.setColour (juce::Slider::trackColourId, u);
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x68ffffff));
    }
    repaint();
}

void Mode1MSlider::restoreFromTree (const juce::ValueTree& tree, int sourceUnit)
{
    ArpMSlider::restoreFromTree (tree, ParameterIds::arpUnit (sourceUnit, "_pitch"), 12.0f);
}

void Mode1MSlider::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (42));
}

void Mode1MSlider::resized()
{
    // Keeps the present layout until there is one rectangle for each visible step.
    if (stepRects.size() != visibleSteps || stepRects.isEmpty())
        return;
    // Taken before the list is cleared, as the new columns derive from it: with x0 = 10 and w =
    // 20, index 3 starts at 70.
    const int x0 = stepRects[0].getX(), w = stepRects[0].getWidth();
    const int h = juce::jmax (0, getHeight() - 2);
    stepRects.clearQuick();
    for (int i = 0; i < visibleSteps; ++i)
        stepRects.add ({ x0 + i * w, 1, w, h });
    layoutFromRects();
    pointerOffset = 1;
}
