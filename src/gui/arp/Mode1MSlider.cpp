#include "gui/arp/Mode1MSlider.h"

#include "gui/arp/ArpColours.h"

Mode1MSlider::Mode1MSlider (int unit) : ArpMSlider (unit, false)
{
    for (auto& s : sliders)
    {
        s.setLookAndFeel (&tuneLook.get());
        s.setName ("Pitch");
    }
    applyColourTheme();
}

Mode1MSlider::~Mode1MSlider()
{
    attachments.clear();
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
    ArpMSlider::restoreFromTree (tree, "fx_arpunit" + juce::String (sourceUnit) + "_pitch", 12.0f);
}
