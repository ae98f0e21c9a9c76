/*
 * Turns a list of box specs into a single column of number boxes. The constructor creates, styles
 * and registers one box per spec, joining prefix and suffix into the parameter id, and the layout
 * then stacks the boxes in that same order.
 */
#include "gui/fxrack/VxRackFx_ColumnPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"

VxRackFx_ColumnPanel::VxRackFx_ColumnPanel (FxDataModelBase* modelIn, const juce::String& title,
                                            const juce::String& prefix, const std::vector<BoxSpec>& specs)
    : VxRackFx_UnitPanel (modelIn, title, prefix, 0.484444)
{
    for (const auto& spec : specs)
    {
        auto* box = boxes.add (new VxModulatableNumbBox2 (spec.label, true, 0.25f));
        VxRackFx_PanelHelpers::addStyledNumbBox (*this, *box, spec.tooltip, true, 0.65);
        registerNumbBox (*box, prefix + spec.suffix, spec.text, false, spec.initValue);
    }
}

juce::String VxRackFx_ColumnPanel::signedHundredToText (double x)
{
    // A value that is not finite reads as the centre, 0. Examples: 0.75 gives +50 and 0.25 gives
    // -50. Because of the floor, 0.502 shows as +0 while 0.498 shows as -1.
    x = std::isfinite (x) ? x : 0.5;
    return juce::String (x > 0.5 ? "+" : "") + juce::String ((int) std::floor (200.0 * x - 100.0));
}

void VxRackFx_ColumnPanel::layoutBody()
{
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto b = bodyArea.toNearestInt();
    const int mv = juce::jlimit (2, 10, (int) (0.022 * b.getHeight()));
    const int mh = juce::jlimit (2, 10, (int) (0.035 * b.getWidth()));
    juce::Rectangle<int> A (b.getX() + mh, b.getY() + mv, juce::jmax (0, b.getWidth() - 2 * mh),
                            juce::jmax (0, b.getHeight() - 2 * mv));
    A.removeFromLeft (juce::jmin (1, A.getWidth()));
    bodyShape.addRoundedRectangle ((float) A.getX() + 1.0f, (float) A.getY() + 1.0f, (float) juce::jmax (0, A.getWidth() - 2),
                                   (float) juce::jmax (0, A.getHeight() - 2), 2.0f);
    const int m = (int) (0.11 * A.getWidth());
    const int v = (int) (0.05 * A.getHeight());
    const int AH = juce::jmax (0, A.getHeight() - 2 * v);
    // Sizes are worked out for exactly three boxes; a fourth would run past the bottom. For a
    // height of 210: v = 10, AH = 190, BH = 60, G = 7. The two gaps exceed the spare 10, so the
    // column starts at 8 instead of 10, but it stays centred and ends at 202.
    const int BH = (int) (0.32 * AH);
    const int G = (int) (0.75 * (AH - 3 * BH));
    int y = A.getY() + v + (AH - 3 * BH - 2 * G) / 2;
    for (auto* box : boxes)
    {
        box->setBounds (A.getX() + m, y, A.getWidth() - 2 * m, BH);
        y += BH + G;
    }
}
