/*
 * Paints a power switch in one of two styles, chosen by the "svgname" property. Without it the
 * button is an outlined disc with a smaller disc inside, whose brightness shows the state. With it
 * the power icon is drawn in the on or off colour, and hovering adds a frame. The background step
 * does all the painting.
 */
#include "gui/laf/VxCLAF_OnOffButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_OnOffButton::VxCLAF_OnOffButton() = default;
VxCLAF_OnOffButton::~VxCLAF_OnOffButton() = default;

void VxCLAF_OnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    const bool on = b.getToggleState();
    const auto r = VxButtonDrawing::clamped (1.0f, 1.0f, W - 2.0f, H - 2.0f);
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);
    const auto svg = VxStyleProperties::readText (b, "svgname", {});

    if (svg.isEmpty())
    {
        g.setColour (b.findColour (juce::TextButton::buttonColourId));
        g.fillEllipse (r);
        g.setColour (VxStyleProperties::readColour (b, "circleoutlinecolor", "0xff000000"));
        g.drawEllipse (r, 1.0f);
        // The rim is 9 percent of the inner width but at least 1 pixel: a width of 30 gives 0.09 *
        // 28 = 2.52.
        const float d = juce::jmax (0.09f * juce::jmax (0.0f, W - 2.0f), 1.0f);
        // Both states use the on colour; off is only darker and about half transparent.
        g.setColour (on ? onColour.withAlpha ((juce::uint8) 230).brighter (0.1f)
                        : onColour.withAlpha ((juce::uint8) 128).darker (0.3f));
        g.fillEllipse (VxButtonDrawing::clamped (r.getX() + d, r.getY() + d, r.getWidth() - 2.0f * d,
                                                 r.getHeight() - 2.0f * d));
        // The round switch ends here, so it has no hover effect.
        return;
    }

    // Whatever non-empty name is set, the same icon is drawn; "power2" only makes it one pixel
    // larger on each side and the hover frame slightly stronger.
    const bool full = svg == "power2";
    const auto area = full ? r : VxButtonDrawing::clamped (2.0f, 2.0f, W - 4.0f, H - 4.0f);
    VxButtonDrawing::fillIcon (g, ControlIconPaths::power(), area,
                               on ? onColour : b.findColour (juce::TextButton::buttonColourId));
    if (highlighted)
    {
        g.setColour (onColour.withAlpha ((juce::uint8) (full ? 153 : 128)));
        g.drawRect (r, 1.0f);
    }
}

// Empty so that no caption is painted over the switch.
void VxCLAF_OnOffButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
