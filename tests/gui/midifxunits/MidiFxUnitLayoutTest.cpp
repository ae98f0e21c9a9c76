// Layouts of the unit panels at rack heights: controls inside the content
// area and apart from each other; minimised panels lay nothing out.

#include "gui/midifxunits/MidiFxUnitFixture.h"

namespace
{
using MidiFxUnitLayouts = torvin_test::MidiFxUnitFixture;

// The shown direct children other than the header's own.
std::vector<juce::Component*> contentChildren (VxMidiFX_UnitPanel& panel)
{
    // Hidden children are left out because a layout may not have placed them, and the header's
    // parts because they lie outside the content area.
    std::vector<juce::Component*> out;
    for (auto* c : panel.getChildren())
        if (c->isVisible() && c != &panel.titleLabel && c != &panel.powerButton && c != &panel.minimiseButton
            && c != &panel.menuButton)
            out.push_back (c);
    return out;
}
} // namespace

TEST_F (MidiFxUnitLayouts, ControlsStayInTheContentAreaWithoutOverlap)
{
    // Each panel gets the width it has in a rack of that height: the height times its own width
    // factor, cut to whole pixels.
    for (int height : { 150, 225, 300 })
        for (auto& [panel, prefix] : panels())
        {
            SCOPED_TRACE (prefix.toStdString() + " at height " + std::to_string (height));
            panel->setSize ((int) (height * panel->widthFactor), height);
            // The area has fractions, so it is rounded to whole pixels like the bounds compared
            // with it.
            const auto content = panel->bodyArea.toNearestInt();
            ASSERT_FALSE (content.isEmpty());
            if (panel != echo.get()) // the note echo paints its own box
            {
                EXPECT_FALSE (panel->wellPath.isEmpty());
            }
            const auto children = contentChildren (*panel);
            for (auto* c : children)
            {
                EXPECT_FALSE (c->getBounds().isEmpty()) << typeid (*c).name();
                EXPECT_TRUE (content.contains (c->getBounds())) << typeid (*c).name() << " " << c->getBounds().toString();
            }
            for (size_t i = 0; i < children.size(); ++i)
                for (size_t j = i + 1; j < children.size(); ++j)
                {
                    // Bounds that only touch have an empty intersection and pass.
                    const auto overlap = children[i]->getBounds().getIntersection (children[j]->getBounds());
                    EXPECT_TRUE (overlap.isEmpty()) << typeid (*children[i]).name() << " / " << typeid (*children[j]).name();
                }
        }
}

TEST_F (MidiFxUnitLayouts, MinimisedPanelsLayOutNothing)
{
    for (auto& [panel, prefix] : panels())
    {
        // A normal layout comes first, so there is a well that minimising has to clear.
        panel->setSize (300, 200);
        // The button is switched silently; the change of width that follows is what runs the
        // layout.
        panel->minimiseButton.setToggleState (true, juce::dontSendNotification);
        panel->setSize (30, 200);
        EXPECT_TRUE (panel->wellPath.isEmpty()) << prefix;
    }
    // The contents are hidden as well, not just left where they were.
    EXPECT_FALSE (transp->keys.isVisible());
    EXPECT_FALSE (velo->shapePanel.isVisible());

    transp->minimiseButton.setToggleState (false, juce::dontSendNotification);
    // Opening again needs a new layout too, and that layout has to show the keys again.
    transp->setSize (200, 200);
    EXPECT_TRUE (transp->keys.isVisible());
}

// At a height of 6 there is no room for rows. The layout then leaves the old bounds alone and does
// not give the rows empty or negative sizes.
TEST_F (MidiFxUnitLayouts, HarmonizerRowsKeepTheirBoundsWhenTooSmall)
{
    harm->setSize (250, 225);
    const auto before = harm->rows[2].getBounds();
    ASSERT_FALSE (before.isEmpty());
    harm->setSize (250, 6);
    EXPECT_EQ (harm->rows[2].getBounds(), before);
}
