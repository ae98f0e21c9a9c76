/*
 * Checks the strip that shows the tip of the control under the pointer: its layout, which text it
 * picks for a component, and when its polling timer runs. The polling test puts a real window on
 * the desktop, feeds pointer moves through the window's peer and calls the timer callback by hand,
 * so each tick happens at a known point. Its steps build on each other: the timer state and tick
 * count left by one step are the starting point of the next.
 */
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
    // A component that is no tooltip client and a null pointer both give an empty text, just like
    // a client without a tip.
    EXPECT_EQ (tip.getTipFor (&plain), "");
    EXPECT_EQ (tip.getTipFor (nullptr), "");

    juce::Component blocker;
    // The blocker is neither parent nor child of the button, so while it is modal the button
    // counts as blocked and its tip is withheld.
    blocker.enterModalState (false);
    EXPECT_EQ (tip.getTipFor (&withTip), "");
    blocker.exitModalState (0);
    EXPECT_EQ (tip.getTipFor (&withTip), "Controls the portamento time");
}

// The poll runs while the pointer is over a component: off every window it
// empties the strip and stops; a move over its window starts it again.
TEST (TooltipPanel, PollsOnlyWhileThePointerIsOverAComponent)
{
    if (! juce::Desktop::getInstance().getMainMouseSource().canHover())
        GTEST_SKIP() << "no pointer that hovers";

    juce::Component window;
    window.setBounds (0, 0, 300, 100);
    juce::TextButton button;
    button.setTooltip ("Controls the portamento time");
    button.setBounds (0, 0, 100, 50);
    Torvin_TooltipPanel panel;
    panel.setBounds (0, 60, 300, 22);
    window.addAndMakeVisible (button);
    window.addAndMakeVisible (panel);
    // Needed before moveTo(): only a component on the desktop has a peer of its own, and moveTo()
    // uses the peer unchecked.
    window.addToDesktop (0);
    window.setVisible (true);
    auto& tip = panel.tooltip;
    ASSERT_TRUE (tip.isTimerRunning()) << "from construction";

    const auto moveTo = [&] (juce::Point<float> p)
    {
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {},
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };
    moveTo ({ 20.0f, 20.0f });
    tip.timerCallback();
    EXPECT_EQ (tip.getText(), "Controls the portamento time");
    EXPECT_TRUE (tip.isTimerRunning());

    moveTo ({ -40.0f, -40.0f });
    tip.timerCallback();
    EXPECT_EQ (tip.getText(), "") << "the strip empties off the window";
    EXPECT_FALSE (tip.isTimerRunning());

    moveTo ({ 20.0f, 20.0f });
    EXPECT_TRUE (tip.isTimerRunning()) << "a move over the window starts the poll";
    tip.timerCallback();
    EXPECT_EQ (tip.getText(), "Controls the portamento time");

    // Resting on the button, the poll ends after a second of the same tip; a
    // changed tip or a move starts the count again.
    for (int tick = 1; tick < TooltipComponent::quietTicksBeforeRest; ++tick)
        tip.timerCallback();
    button.setTooltip ("Sets the glide");
    tip.timerCallback();
    EXPECT_EQ (tip.getText(), "Sets the glide");
    // For a limit of N the loop runs N - 1 ticks, one short of rest. The tick that found the
    // changed tip set the count back, so the poll must still be running.
    for (int tick = 1; tick < TooltipComponent::quietTicksBeforeRest; ++tick)
        tip.timerCallback();
    ASSERT_TRUE (tip.isTimerRunning());
    moveTo ({ 21.0f, 20.0f });
    for (int tick = 1; tick < TooltipComponent::quietTicksBeforeRest; ++tick)
        tip.timerCallback();
    EXPECT_TRUE (tip.isTimerRunning()) << "the move counts as a change";
    tip.timerCallback();
    EXPECT_FALSE (tip.isTimerRunning()) << "at rest on one control";
    EXPECT_EQ (tip.getText(), "Sets the glide") << "the text stays";
    moveTo ({ 22.0f, 20.0f });
    EXPECT_TRUE (tip.isTimerRunning());

    // Out of its window, the label no longer listens to it.
    window.removeChildComponent (&panel);
    // The pointer leaves first so that the poll stops; only a stopped timer can show that the next
    // move over the window no longer starts it.
    moveTo ({ -40.0f, -40.0f });
    tip.timerCallback();
    ASSERT_FALSE (tip.isTimerRunning());
    moveTo ({ 20.0f, 20.0f });
    EXPECT_FALSE (tip.isTimerRunning());
}
} // namespace
