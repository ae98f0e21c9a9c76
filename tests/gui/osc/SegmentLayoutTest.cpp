/*
 * Sizes the selectors and sub strips without any section or processor and compares the bounds
 * their layout gives. The selectors are checked to the pixel; the strips only for collapsing at
 * size zero and coming back afterwards.
 */
#include <gtest/gtest.h>

#include "gui/osc/ModOscWaveButton.h"
#include "gui/osc/OscTypeButton.h"
#include "gui/osc/PdDispSelectButton.h"
#include "gui/osc/SubOscStripBase.h"
#include "gui/osc/TwoOscSubPanel.h"
#include "gui/osc/PlkOscSubPanel.h"

// Segment geometry of the selectors: adjoining segments of the inner width's
// fraction, centred, each placed on its own button.
namespace
{
// Collects the bounds in button order for a selector of any segment count, so a whole row is
// compared at once.
template <int N>
std::vector<juce::Rectangle<int>> boundsOf (IndexSelectorButtons<N>& s)
{
    std::vector<juce::Rectangle<int>> r;
    for (auto& b : s.buttons)
        r.push_back (b.getBounds());
    return r;
}

TEST (SegmentLayout, SelectorsPlaceEverySegment)
{
    OscTypeButton type;
    type.setSize (110, 22);
    ModOscWaveButton wave;
    wave.setSize (100, 20);
    PdDispSelectButton display;
    display.setSize (90, 18);

    using R = juce::Rectangle<int>;
    // At 110 by 22 the inset is 3, which leaves 104, or 26 for each of four segments. Three
    // segments of 31 fill 93 of the 94 inside the wave selector, and two of 42 leave 3 pixels on
    // either side of the 90 wide display selector.
    const std::vector<R> expectedType { R (3, 3, 26, 16), R (29, 3, 26, 16), R (55, 3, 26, 16), R (81, 3, 26, 16) };
    const std::vector<R> expectedWave { R (3, 3, 31, 14), R (34, 3, 31, 14), R (65, 3, 31, 14) };
    const std::vector<R> expectedDisplay { R (3, 2, 42, 14), R (45, 2, 42, 14) };
    EXPECT_EQ (boundsOf (type), expectedType);
    EXPECT_EQ (boundsOf (wave), expectedWave);
    EXPECT_EQ (boundsOf (display), expectedDisplay);
}

TEST (SegmentLayout, SubStripsCollapseAtZeroSize)
{
    TwoOscSubPanel vertical;
    PlkOscSubPanel horizontal;
    for (SubOscStripBase* strip : { (SubOscStripBase*) &vertical, (SubOscStripBase*) &horizontal })
    {
        strip->setSize (0, 0);
        for (juce::Component* c : { (juce::Component*) &strip->waveButton, (juce::Component*) &strip->titleLabel,
                                    (juce::Component*) &strip->octaveSelector, (juce::Component*) &strip->masterSelector })
            EXPECT_TRUE (c->getBounds().isEmpty());
        EXPECT_TRUE (strip->backgroundArea.isEmpty());
        // The same strip is enlarged after the collapse, so a layout that gave up for good at size
        // zero would fail here.
        strip->setSize (strip == &horizontal ? 420 : 120, strip == &horizontal ? 50 : 140);
        EXPECT_FALSE (strip->octaveSelector.getBounds().isEmpty());
        EXPECT_TRUE (strip->getLocalBounds().contains (strip->masterSelector.getBounds()));
    }
}
} // namespace
