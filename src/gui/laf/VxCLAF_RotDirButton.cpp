/*
 * Paints one segment of a direction selector: a shared routine draws the plate, then the text pass
 * turns the caption into an arrow instead of writing it. A single path, built in the constructor,
 * serves both directions.
 */
#include "gui/laf/VxCLAF_RotDirButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/ModeIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"

VxCLAF_RotDirButton::VxCLAF_RotDirButton() : arrow (ModeIconPaths::clockwiseArrow()) {}
VxCLAF_RotDirButton::~VxCLAF_RotDirButton() = default;

void VxCLAF_RotDirButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool down)
{
    VxButtonDrawing::drawDirectionPlate (g, button, highlighted, down, 3.0f);
}

void VxCLAF_RotDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;

    const auto text = button.getButtonText();
    if (text != "1" && text != "2")
        return;

    const int w = button.getWidth(), h = button.getHeight();
    const int s = (int) (0.1f * (float) h);
    const auto target = juce::Rectangle<int> (s, s, juce::jmax (w - 2 * s, 0), juce::jmax (h - 2 * s, 0)).toFloat();

    auto icon = ControlIconPaths::fittedInto (arrow, target);
    if (icon.isEmpty())
        return;
    if (text == "1")
    {
        // The flip sends x to negative values and the shift ignores the target's own offset: with
        // s = 2 and a 20 px wide target, x 2..22 becomes -2..18. Fitting again puts the arrow back
        // in the target.
        icon.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (target.getWidth(), 0.0f));
        icon = ControlIconPaths::fittedInto (icon, target);
    }
    g.setColour (VxButtonDrawing::directionContentColour (button));
    g.fillPath (icon);
}
