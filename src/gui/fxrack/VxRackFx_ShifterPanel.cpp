/*
 * Turns a list of box descriptions into owned, styled and registered number boxes, then arranges
 * them below a read-out. Boxes and grid places are matched by position in their lists, so both
 * must have the same order. Layout also records the display scale and the read-out's area, and the
 * read-out restarts when the panel comes into view.
 */
#include "gui/fxrack/VxRackFx_ShifterPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

VxRackFx_ShifterPanel::VxRackFx_ShifterPanel (FxDataModelBase* modelIn, const juce::String& title,
                                              const juce::String& readoutTitle, const juce::String& prefix,
                                              double factor, const std::vector<BoxSpec>& specs,
                                              std::vector<std::pair<int, int>> p, int c)
    : VxRackFx_UnitPanel (modelIn, title, prefix, factor), places (std::move (p)), columns (c)
{
    readoutStyle.title = readoutTitle;
    readoutStyle.titleFont = 0.7f;
    for (const auto& spec : specs)
    {
        // The array owns the box; its index later selects the entry in places.
        auto* box = boxes.add (new VxModulatableNumbBox2 (spec.label, true, 0.25f));
        VxRackFx_PanelHelpers::addStyledNumbBox (*this, *box, spec.tooltip, spec.styledBipolar, 0.65);
        if (spec.bipolar)
            VxStyleProperties::writeFlag (box->mainKnob, "bipolar", true);
        registerNumbBox (*box, prefix + spec.suffix, spec.text, spec.refreshesReadout, spec.initValue);
    }
}

// Also runs when the panel is removed from its parent, hence the check that it is showing and
// enabled.
void VxRackFx_ShifterPanel::parentHierarchyChanged()
{
    if (ShowingWatch::isShowing (*this) && isEnabled())
        restartReadout (20);
}

void VxRackFx_ShifterPanel::layoutBody()
{
    bodyShape.clear();
    // Falls back to 1 when there is no primary display, and is updated even while the unit is
    // minimised.
    displayScale = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                       ? (float) juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale
                       : 1.0f;
    if (minimiseButton.getToggleState())
        return;
    const auto b = bodyArea.toNearestInt();
    const int mv = juce::jlimit (2, 10, (int) (0.022 * b.getHeight()));
    const int mh = juce::jlimit (2, 10, (int) (0.031 * b.getWidth()));
    juce::Rectangle<int> A (b.getX() + mh, b.getY() + mv, juce::jmax (0, b.getWidth() - 2 * mh),
                            juce::jmax (0, b.getHeight() - 2 * mv));
    A.removeFromLeft (juce::jmin (1, A.getWidth()));
    // The truncated 70 % goes to the boxes, the rest to the read-out. With a body of 300 by 200 at
    // the origin, they get 134 and 58 pixels.
    auto lower = A.removeFromBottom ((int) (0.7 * A.getHeight()));
    auto upper = A;
    upper.removeFromLeft (juce::jmin (1, upper.getWidth()));
    upper.removeFromBottom (juce::jmin (1, upper.getHeight()));
    readoutArea = upper.toFloat();
    lower.removeFromTop ((int) (0.027 * lower.getHeight()));
    lower.removeFromBottom ((int) (0.007 * lower.getHeight()));
    bodyShape.addRoundedRectangle ((float) lower.getX() + 1.0f, (float) lower.getY() + 1.0f,
                                   (float) juce::jmax (0, lower.getWidth() - 2), (float) juce::jmax (0, lower.getHeight() - 2),
                                   2.0f);
    const int k = (int) (0.055 * lower.getHeight());
    const auto Q = lower.reduced (0, k);
    const int T = (int) (0.5 * Q.getHeight());
    const int Bh = Q.getHeight() - T;
    const int G = juce::jmax (1, (int) (0.05 * Bh));
    const int BH = Bh - juce::jmin (Bh, G);
    const int T1 = T - juce::jmin (T, G);
    // In that trace the rows start at 72 and 133, with boxes 57 high.
    const int rows[] = { Q.getY(), Q.getY() + Q.getHeight() - T1 + T1 / 2 - BH / 2 };
    // For a width of 281, two columns are 122 wide and start at 19 and 159; three are 81 wide and
    // start at 20, 110 and 200.
    const int CW = (int) ((columns == 2 ? 0.435 : 0.29) * Q.getWidth());
    const int R = Q.getWidth() - columns * CW;
    const int GX = (int) ((columns == 2 ? 0.5 : 0.25) * R);
    const int x1 = Q.getX() + (R - (columns - 1) * GX) / 2;
    // Stops at the shorter list, so a box without a place keeps its bounds. The row is used as an
    // index unchecked and must be 0 or 1.
    for (int i = 0; i < boxes.size() && i < (int) places.size(); ++i)
        boxes[i]->setBounds (x1 + places[(size_t) i].first * (CW + GX), rows[places[(size_t) i].second], CW, BH);
}
