#include <gtest/gtest.h>

#include "gui/editor/Torvin_TooltipPanel.h"

namespace
{
TEST (TooltipPanel, LayoutAtDesignSize)
{
    Torvin_TooltipPanel panel;
    panel.setSize (1204, 22);
    EXPECT_EQ (panel.infoLabel.getBounds(), juce::Rectangle<int> (2, 2, 18, 18));
    EXPECT_EQ (panel.tooltip.getBounds(), juce::Rectangle<int> (32, 2, 818, 18));
    EXPECT_EQ (panel.tooltip.getName(), "tooltip");
    EXPECT_EQ (panel.tooltip.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (panel.tooltip.findColour (juce::Label::textColourId).getARGB(), 0xffafafafu);

    panel.setSize (0, 1);
    EXPECT_GE (panel.tooltip.getWidth(), 0);
    EXPECT_GE (panel.infoLabel.getWidth(), 0);
}

TEST (TooltipPanel, TipIsTheClientsOwnTextUnlessBlocked)
{
    juce::Component parent;
    juce::TextButton withTip, withoutTip;
    juce::Component plain;
    withTip.setTooltip ("Controls the portamento time");
    for (auto* c : { static_cast<juce::Component*> (&withTip), static_cast<juce::Component*> (&withoutTip), &plain })
        parent.addAndMakeVisible (c);

    TooltipComponent tip;
    EXPECT_EQ (tip.getTipFor (&withTip), "Controls the portamento time");
    EXPECT_EQ (tip.getTipFor (&withoutTip), "");
    EXPECT_EQ (tip.getTipFor (&plain), "");
    EXPECT_EQ (tip.getTipFor (nullptr), "");

    juce::Component blocker;
    blocker.enterModalState (false);
    EXPECT_EQ (tip.getTipFor (&withTip), "");
    blocker.exitModalState (0);
    EXPECT_EQ (tip.getTipFor (&withTip), "Controls the portamento time");
}
} // namespace
