/*
 * Paints one segment of a mode selector: the background pass draws the fill and frames, and the
 * text pass replaces the caption with an icon. The three icon paths are built once in the
 * constructor and reused at every paint. A disabled segment shows its fill alone, because both
 * passes return early.
 */
#include "gui/laf/VxCLAF_PathModeButton.h"

#include "gui/laf/ModeIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_PathModeButton::VxCLAF_PathModeButton()
    : once (ModeIconPaths::pathOnce()), loop (ModeIconPaths::pathLoop()), backForth (ModeIconPaths::pathBackForth())
{
}

VxCLAF_PathModeButton::~VxCLAF_PathModeButton() = default;

void VxCLAF_PathModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool highlighted, bool down)
{
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));
    if (! button.isEnabled())
        return;

    const auto k = button.findColour (juce::TextButton::buttonOnColourId);
    const juce::Rectangle<float> frame (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight());
    if (button.getToggleState() || down)
    {
        g.setColour (k.withAlpha ((juce::uint8) 76));
        g.drawRect (frame, 1.0f);
    }
    // Uses the same rectangle as the frame above, so on a lit segment the 80 % frame is blended
    // over the 30 % one.
    if (highlighted)
    {
        g.setColour (k.withAlpha ((juce::uint8) 204));
        g.drawRect (frame, 1.0f);
    }
}

void VxCLAF_PathModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;

    // Hover brightening applies to the unlit colour alone; a lit segment keeps its on colour under
    // the pointer.
    const bool lit = button.getToggleState() || button.isDown();
    auto colour = VxButtonDrawing::textColour (button, lit);
    if (! lit && VxButtonDrawing::pointerOver (button))
        colour = colour.brighter (0.3f);

    const int w = button.getWidth(), h = button.getHeight();
    // Truncated to whole pixels: a 40 x 24 button gives a margin of 2 and an icon area of 36 x 20.
    const int u = (int) (0.1f * (float) h);
    const juce::Rectangle<float> area ((float) u, (float) u, (float) juce::jmax (w - 2 * u, 0),
                                       (float) juce::jmax (h - 2 * u, 0));

    const auto text = button.getButtonText();
    // The button text acts as a key and must match exactly, including case; changing a caption
    // here or at the button makes the icon vanish.
    const juce::Path* icon = text == "Once" ? &once : text == "Loop" ? &loop : text == "BackForce" ? &backForth : nullptr;
    if (icon != nullptr)
        VxButtonDrawing::fillIcon (g, *icon, area, colour);
}
